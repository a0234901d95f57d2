#pragma once
// Shared by the archive-reader fuzz targets: puts the input bytes into a RAM
// file, exactly as a clipboard block or a deep copy arrives, and hands an
// archive loading from it to the reader under test.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "streamio/IoStream.h"
#include "streamio/RamStream.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"

namespace fuzz {

inline void StartStreamsOnce()
{
    static const bool started = [] {
        StreamIO::InitStreams();
        return true;
    }();
    (void)started;
}

/// Calls read(archive) on an archive over a RAM file holding the bytes.
/// CFileException from the reader is the expected answer to damaged input
/// and passes through to the caller.
template <typename Read>
void WithLoadingArchive(const std::uint8_t* data, std::size_t size, Read&& read)
{
    StartStreamsOnce();
    constexpr std::uint32_t kFlags = StreamIO::ioRead | StreamIO::ioWrite | StreamIO::ioCreateAlways;
    StreamIO::CRamStream ram(u"RAM:FuzzInput", kFlags);
    // RAM streams take int counts; the fuzzer's inputs are far smaller.
    if (size > 0) ram.Write(data, static_cast<int>(size));
    StreamIO::CZVArchive ar(ram.GetHandle(), StreamIO::CZVArchive::modeLoad, 1024);
    read(ar);
}

/// The bytes that write(archive) stores. The archive closes its stream when
/// it ends and a RAM file vanishes with its last stream, so the bytes are
/// taken while it is still open.
template <typename Write>
std::vector<std::uint8_t> StoredBytes(Write&& write)
{
    StartStreamsOnce();
    constexpr std::uint32_t kFlags = StreamIO::ioRead | StreamIO::ioWrite | StreamIO::ioCreateAlways;
    StreamIO::CRamStream ram(u"RAM:FuzzOutput", kFlags);
    StreamIO::CZVArchive ar(ram.GetHandle(), StreamIO::CZVArchive::modeStore, 1024);
    write(ar);
    ar.Flush();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(ram.GetLength()));
    ram.SetPosition(0);
    if (!bytes.empty()) ram.Read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

}  // namespace fuzz
