#pragma once
// The reply of command 17: every stored object as one record after the
// other. Pure functions over the received bytes.
//
// Record: 2 bytes, L (24-bit), H (16-bit), the measurement block (108 bytes
// for a Lab+, 50 for a Lab), w = L - H - 2 waveform bytes when positive,
// 2 bytes. A record is taken only when all of it lies inside the bytes;
// the first one that does not ends the parse.

#include <cstdint>
#include <span>
#include <vector>

#include "device/lab/Identification.h"
#include "device/lab/SonarkObject.h"

namespace Device {

struct SDownloadRecord {
    std::span<const std::uint8_t> block;     // the measurement block
    std::span<const std::uint8_t> samples;   // w bytes; w / 2 little-endian samples
};

/// The records of a command-17 reply; none when it has 2 bytes or fewer.
std::vector<SDownloadRecord> SplitDownload(std::span<const std::uint8_t> reply, std::size_t blockSize);

/// Whether `records` (SplitDownload's result for `reply`) hold the whole
/// reply: false when a record runs past the received bytes, so that at
/// least object records.size() + 1 could not be read.
bool DownloadIsComplete(std::span<const std::uint8_t> reply, std::span<const SDownloadRecord> records);

/// While a reply arrives: the records complete in the bytes received so far
/// and how many the whole reply of `total` bytes holds, estimated from their
/// mean size (exact when every record has the same size, as when the
/// instrument records one waveform length). expected is 0 until a record is
/// complete and never below complete.
struct SArrivingRecords {
    int complete = 0;
    int expected = 0;
};
SArrivingRecords CountArrivingRecords(std::span<const std::uint8_t> received, std::size_t total,
                                      std::size_t blockSize);

/// An object from one record, the settings record read before the download
/// (its first settings.size() bytes, at most 322) and the identity texts.
TSonarkObject MakeDownloadedObject(const SDownloadRecord& record, std::span<const std::uint8_t> settings,
                                   const TIdentity& identity);

/// SplitDownload and MakeDownloadedObject for every record.
std::vector<TSonarkObject> ParseDownload(std::span<const std::uint8_t> reply, std::size_t blockSize,
                                         std::span<const std::uint8_t> settings, const TIdentity& identity);

}  // namespace Device
