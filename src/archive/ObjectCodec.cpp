#include "archive/ObjectCodec.h"

#include <zlib.h>

#include <algorithm>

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

constexpr std::uint8_t kRecordLayout = 1;
constexpr std::size_t kRecordHead = 5;  // layout byte and the record's length
constexpr int kRecordLevel = 6;
constexpr int kArchiveBuffer = 1024;
// A record without samples is a few hundred bytes; texts of 65535 units at
// most keep any record far below this.
constexpr std::uint32_t kLargestRecord = 16u << 20;

TBytes RecordBytes(const TObject& object)
{
    TBytes bytes;
    StreamIO::CMemoryStream stream(bytes);
    StreamIO::CZVArchive ar(stream.GetHandle(), StreamIO::CZVArchive::modeStore, kArchiveBuffer);
    WriteObjectRecord(ar, object, false);
    ar.Close();
    return bytes;
}

TBytes Deflated(const TBytes& raw)
{
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    TBytes out(kRecordHead + size);
    out[0] = kRecordLayout;
    ByteOrder::Put32(out.data() + 1, static_cast<std::uint32_t>(raw.size()));
    if (compress2(out.data() + kRecordHead, &size, raw.data(), static_cast<uLong>(raw.size()), kRecordLevel) != Z_OK)
        throw std::bad_alloc();
    out.resize(kRecordHead + size);
    return out;
}

std::optional<TBytes> Inflated(std::span<const std::uint8_t> packed)
{
    if (packed.size() < kRecordHead || packed[0] != kRecordLayout) return std::nullopt;
    const std::uint32_t length = ByteOrder::Get32(packed.data() + 1);
    if (length > kLargestRecord) return std::nullopt;
    TBytes raw(length);
    uLongf size = length;
    if (uncompress(raw.data(), &size, packed.data() + kRecordHead, static_cast<uLong>(packed.size() - kRecordHead)) !=
            Z_OK ||
        size != length)
        return std::nullopt;
    return raw;
}

}  // namespace

SPackedObject PackObject(const TObject& object)
{
    SPackedObject packed;
    const TBytes raw = RecordBytes(object);
    const std::size_t held = std::min<std::size_t>(object.sampleCount, object.waveform.size());
    const std::span<const std::uint16_t> samples(object.waveform.data(), held);
    packed.record = Deflated(raw);
    packed.waveform = PackWaveform(samples);
    packed.sampleCount = static_cast<int>(held);

    CSha256 hash;  // fed only with bytes: it copies from what it is given
    hash.Update(raw.data(), raw.size());
    TBytes words(2 * held);
    for (std::size_t i = 0; i < held; ++i) ByteOrder::Put16(words.data() + 2 * i, samples[i]);
    if (!words.empty()) hash.Update(words.data(), words.size());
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
    auto raw = Inflated(record);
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
