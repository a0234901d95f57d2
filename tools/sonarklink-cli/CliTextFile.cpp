#include "CliTextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "CliFiles.h"

namespace cli {
namespace {

// All of it, or the reason why not.
std::optional<std::string> WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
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
        std::fflush(stdout);
        return WriteAll(STDOUT_FILENO, bytes);
    }
    const std::string temporary = path + ".~" + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return SystemText(errno);
    auto problem = WriteAll(fd, bytes);
    if (!problem && ::fsync(fd) != 0) problem = SystemText(errno);
    if (::close(fd) != 0 && !problem) problem = SystemText(errno);
    if (!problem && ::rename(temporary.c_str(), path.c_str()) != 0) problem = SystemText(errno);
    if (problem) ::unlink(temporary.c_str());
    return problem;
}

std::string Utf16LeWithBom(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

}  // namespace cli
