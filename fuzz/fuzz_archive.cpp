// Reads arbitrary bytes with the typed archive. The input is both the
// program and the data: each step reads a byte that picks the next read
// (byte, word, double word, quad word, string, counted byte or word array,
// double), until the data runs out. Every way out must be a CFileException;
// anything else (a crash, a sanitizer report, another exception) is a bug.
// Each input runs once from a RAM pipe with the smallest buffer (the archive
// keeps small buffers on streams that are not seekable, so the chunked paths
// run) and once from an ordinary RAM file with the usual size.

#include "streamio/FileException.h"
#include "streamio/IoStream.h"
#include "streamio/RamStream.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void ReadAll(StreamIO::CZVArchive& ar)
{
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint16_t> words;
    for (;;) {
        switch (ar.ReadByte() % 8) {
        case 0: ar.ReadByte(); break;
        case 1: ar.ReadWord(); break;
        case 2: ar.ReadDWord(); break;
        case 3: ar.ReadQWord(); break;
        case 4: ar.ReadString(); break;
        case 5:
            bytes.resize(ar.ReadWord());
            ar.ReadBytes(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
            break;
        case 6:
            words.resize(ar.ReadWord());
            ar.ReadWords(words.data(), static_cast<std::uint16_t>(words.size()));
            break;
        default: ar.ReadDouble(); break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace StreamIO;
    static const bool started = [] {
        InitStreams();
        return true;
    }();
    static_cast<void>(started);
    if (size > 1 << 20) return 0;

    const struct { int bufferSize; std::uint32_t pipe; } runs[] = {{16, ioPipe}, {1024, 0}};
    for (const auto& run : runs) {
        CRamStream stream(u"RAM:fuzz", ioRead | ioWrite | ioCreateAlways | run.pipe);
        if (size > 0) stream.Write(data, static_cast<int>(size));
        try {
            CZVArchive ar(stream.GetHandle(), CZVArchive::modeLoad, run.bufferSize);
            ReadAll(ar);
        } catch (const CFileException&) {
            // The expected end: 38 when the data runs out.
        }
    }
    return 0;
}
