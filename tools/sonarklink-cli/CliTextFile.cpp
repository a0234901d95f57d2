/*
 * Writes whole text files, returning the reason as text on failure. Output goes either to standard
 * output through a raw write loop, or to a path through StreamIO::WriteFileAtomically.
 * Utf16LeWithBom turns UTF-16 text into bytes for it.
 */
#include "CliTextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "CliFiles.h"
#include "base/Text.h"
#include "streamio/AtomicFile.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"

namespace cli {
namespace {

// All of it, or the reason why not.
std::optional<std::string> WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is retried, and a short write loops on the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return SystemText(errno);
        done += static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteTextFile(const std::string& path, const std::string& bytes)
{
    if (path == "-") {
        // Flushes stdio's buffer first, so earlier printf output comes before these bytes on the
        // same descriptor.
        std::fflush(stdout);
        return WriteAll(STDOUT_FILENO, bytes);
    }
    try {
        // The program's one rule for temporaries: named and cleaned up as
        // every file it writes.
        StreamIO::WriteFileAtomically(Text::FromUtf8(path), bytes);
    } catch (const StreamIO::CFileException& e) {
        return StreamIO::ErrorDescription(e.GetError());
    }
    return std::nullopt;
}

std::string Utf16LeWithBom(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    for (char16_t c : text) {
        // Low byte first, as UTF-16LE requires.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

}  // namespace cli
