/*
 * Cuts a command-17 reply into records and turns them into objects. SplitDownload walks the
 * records by their length fields and yields spans into the reply, so the reply must outlive them.
 * CountArrivingRecords and DownloadIsComplete both find the end of the last record from those
 * spans and measure it against the total or received bytes. MakeDownloadedObject copies one
 * record's block and samples into an object, and ParseDownload chains the two.
 */
#include "device/lab/DownloadParser.h"

#include <algorithm>

#include "base/ByteOrder.h"

namespace Device {
namespace {

// A record: two bytes not interpreted, L (24 bits), H (16 bits), the
// measurement block, L - H - 2 waveform bytes, two bytes not interpreted.
constexpr std::size_t kLeader = 2;
constexpr std::size_t kLengthOffset = 2;
constexpr std::size_t kHOffset = 5;
constexpr std::size_t kBlockOffset = 7;
constexpr std::int64_t kLengthBeyondWave = 2;   // what L counts besides H and the waveform
constexpr std::size_t kTrailer = 2;

}  // namespace

std::vector<SDownloadRecord> SplitDownload(std::span<const std::uint8_t> reply, std::size_t blockSize)
{
    std::vector<SDownloadRecord> records;
    const std::size_t size = reply.size();
    // A blockSize above the Lab+ block size yields no records.
    if (size <= kLeader || blockSize > kLabPlusBlockSize) return records;
    std::size_t start = 0;
    // Loops while the fixed part of a record (leader, lengths, block, trailer) still fits; the
    // waveform length is known only after L and H are read.
    while (start + kBlockOffset + blockSize + kTrailer <= size) {
        const std::uint8_t* p = reply.data() + start;
        const std::int64_t l = ByteOrder::Get24(p + kLengthOffset);
        const std::int64_t h = ByteOrder::Get16(p + kHOffset);
        // A negative L - H - 2 gives no waveform. Example: L = 100 and H = 20 give w = 78, and
        // with a 50-byte block the record spans 7 + 50 + 78 + 2 = 137 bytes.
        const auto w = static_cast<std::size_t>(std::max<std::int64_t>(l - h - kLengthBeyondWave, 0));
        const std::size_t end = start + kBlockOffset + blockSize + w + kTrailer;
        if (end > size) break;
        records.push_back(SDownloadRecord{reply.subspan(start + kBlockOffset, blockSize),
                                          reply.subspan(start + kBlockOffset + blockSize, w)});
        if (end + kLeader >= size) break;   // no room for another record's leader
        start = end;
    }
    return records;
}

SArrivingRecords CountArrivingRecords(std::span<const std::uint8_t> received, std::size_t total,
                                      std::size_t blockSize)
{
    const std::vector<SDownloadRecord> records = SplitDownload(received, blockSize);
    if (records.empty()) return {};
    const SDownloadRecord& last = records.back();
    // Offset just past the last complete record's trailer, that is, the bytes the complete records
    // take.
    const auto used = static_cast<std::size_t>(last.samples.data() - received.data()) + last.samples.size() + kTrailer;
    const auto complete = static_cast<std::size_t>(records.size());
    const std::size_t left = total > used ? total - used : 0;
    // The rest at the mean record size, rounded to the nearest record.
    const std::size_t more = (left * complete + used / 2) / used;
    // Example: three 137-byte records give used = 411; with total = 1370, left = 959 and more =
    // (2877 + 205) / 411 = 7, so expected = 10.
    return {static_cast<int>(complete), static_cast<int>(complete + more)};
}

bool DownloadIsComplete(std::span<const std::uint8_t> reply, std::span<const SDownloadRecord> records)
{
    // With no records next stays 0, so only a reply of two bytes or fewer counts as complete.
    std::size_t next = 0;
    if (!records.empty()) {
        const SDownloadRecord& last = records.back();
        next = static_cast<std::size_t>(last.samples.data() - reply.data()) + last.samples.size() + kTrailer;
    }
    // The parse goes on while the next record would start before the last two bytes.
    return next + 2 >= reply.size();
}

TSonarkObject MakeDownloadedObject(const SDownloadRecord& record, std::span<const std::uint8_t> settings,
                                   const TIdentity& identity)
{
    TSonarkObject object;
    std::copy_n(record.block.begin(), std::min(record.block.size(), object.block.size()), object.block.begin());
    // An odd last byte of the samples is dropped.
    const std::size_t count = record.samples.size() / 2;
    object.waveform.resize(count);
    const std::uint8_t* p = record.samples.data();
    for (std::size_t i = 0; i < count; ++i) object.waveform[i] = ByteOrder::Get16(p + 2 * i);
    std::copy_n(settings.begin(), std::min(settings.size(), object.settings.size()), object.settings.begin());
    object.texts = identity;
    return object;
}

std::vector<TSonarkObject> ParseDownload(std::span<const std::uint8_t> reply, std::size_t blockSize,
                                         std::span<const std::uint8_t> settings, const TIdentity& identity)
{
    const auto records = SplitDownload(reply, blockSize);
    std::vector<TSonarkObject> objects;
    objects.reserve(records.size());
    for (const auto& record : records) objects.push_back(MakeDownloadedObject(record, settings, identity));
    return objects;
}

}  // namespace Device
