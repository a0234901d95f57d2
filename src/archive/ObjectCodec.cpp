#include "archive/ObjectCodec.h"

#include <zlib.h>

#include <algorithm>
#include <bit>

#include "archive/WaveformCodec.h"
#include "base/ByteOrder.h"
#include "base/Text.h"
#include "data/Object.h"
#include "data/ProjectFile.h"
#include "streamio/FileException.h"
#include "streamio/MemoryStream.h"
#include "streamio/ZVArchive.h"

namespace Archive {
namespace {

constexpr std::uint8_t kRecordLayout = 1;  // the record's bytes follow as the project file has them
constexpr int kArchiveBuffer = 1024;
// A record without samples is a few hundred bytes; texts of 65535 units at
// most keep any record far below this.
constexpr std::uint32_t kLargestRecord = 16u << 20;

TBytes RecordBytes(const TObject& object)
{
    TBytes bytes;
    bytes.reserve(512);  // a record without samples fits
    StreamIO::CMemoryStream stream(bytes);
    StreamIO::CZVArchive ar(stream.GetHandle(), StreamIO::CZVArchive::modeStore, kArchiveBuffer);
    WriteObjectRecord(ar, object, false);
    ar.Close();
    return bytes;
}

TBytes Wrapped(const TBytes& raw)
{
    TBytes out;
    out.reserve(1 + raw.size());
    out.push_back(kRecordLayout);
    out.insert(out.end(), raw.begin(), raw.end());
    return out;
}

std::optional<TBytes> Unwrapped(std::span<const std::uint8_t> packed)
{
    if (packed.empty() || packed[0] != kRecordLayout || packed.size() > kLargestRecord) return std::nullopt;
    return TBytes(packed.begin() + 1, packed.end());
}

}  // namespace

SPackedObject PackObject(const TObject& object)
{
    SPackedObject packed;
    const TBytes raw = RecordBytes(object);
    const std::size_t held = std::min<std::size_t>(object.sampleCount, object.waveform.size());
    const std::span<const std::uint16_t> samples(object.waveform.data(), held);
    packed.record = Wrapped(raw);
    packed.waveform = PackWaveform(samples);
    packed.sampleCount = static_cast<int>(held);

    // The record and the test point in full; the samples through their
    // CRC-32 and their count: the digest costs a fraction of hashing every
    // sample's bytes, and one changed sample always changes the CRC-32.
    CSha256 hash;  // fed only with bytes: it copies from what it is given
    hash.Update(raw.data(), raw.size());
    std::uint8_t sums[8];
    // The packed waveform ends with the samples' CRC-32.
    std::copy(packed.waveform.end() - 4, packed.waveform.end(), sums);
    ByteOrder::Put32(sums + 4, static_cast<std::uint32_t>(held));
    hash.Update(sums, sizeof sums);
    const std::string element = Text::ToUtf8(object.element);
    std::uint8_t point[13];
    ByteOrder::Put32(point, static_cast<std::uint32_t>(element.size()));
    ByteOrder::Put32(point + 4, static_cast<std::uint32_t>(object.pointX));
    ByteOrder::Put32(point + 8, static_cast<std::uint32_t>(object.pointY));
    point[12] = object.hasPoint ? 1 : 0;
    hash.Update(point, sizeof point);
    if (!element.empty()) hash.Update(element);
    packed.content = hash.Final();
    return packed;
}

std::unique_ptr<TObject> UnpackObject(const CVersion& recordVersion, std::span<const std::uint8_t> record,
                                      std::span<const std::uint8_t> waveform)
{
    auto raw = Unwrapped(record);
    auto samples = UnpackWaveform(waveform);
    if (!raw || !samples) return nullptr;
    auto object = std::make_unique<TObject>();
    try {
        StreamIO::CMemoryStream stream(*raw);
        StreamIO::CZVArchive ar(stream.GetHandle(), StreamIO::CZVArchive::modeLoad, kArchiveBuffer);
        ReadObjectRecord(ar, recordVersion, *object);
        if (!ar.AtEnd()) return nullptr;
        ar.Close();
    } catch (const StreamIO::CFileException&) {
        return nullptr;
    }
    object->waveform.assign(samples->begin(), samples->end());
    object->sampleCount = static_cast<std::uint16_t>(std::min<std::size_t>(samples->size(), 0xFFFF));
    return object;
}

}  // namespace Archive
