// What the measurement archive reads back from a database, on arbitrary
// bytes: a packed waveform (the first byte 0), or a record and a waveform
// (the first byte 1, then the record's length in two bytes, little-endian,
// the record, the waveform). Another installation's archive, or a damaged
// one, may hold anything. Whatever unpacks packs again into bytes that
// unpack to the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "FuzzRam.h"
#include "archive/ObjectCodec.h"
#include "archive/WaveformCodec.h"
#include "base/ByteOrder.h"
#include "data/Object.h"
#include "data/ProjectFile.h"

namespace {

void Waveform(std::span<const std::uint8_t> bytes)
{
    const auto samples = Archive::UnpackWaveform(bytes);
    if (!samples) return;
    const auto again = Archive::UnpackWaveform(Archive::PackWaveform(*samples));
    if (!again || *again != *samples) std::abort();
}

void Object(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 2) return;
    const std::size_t length = std::min<std::size_t>(ByteOrder::Get16(bytes.data()), bytes.size() - 2);
    const auto record = bytes.subspan(2, length);
    const auto waveform = bytes.subspan(2 + length);
    const auto object = Archive::UnpackObject(ProgramVersion(), record, waveform);
    if (!object) return;
    const Archive::SPackedObject packed = Archive::PackObject(*object);
    const auto again = Archive::UnpackObject(ProgramVersion(), packed.record, packed.waveform);
    if (!again || Archive::PackObject(*again).content != packed.content) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartStreamsOnce();
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    if (data[0] == 0) Waveform(rest);
    else Object(rest);
    return 0;
}
