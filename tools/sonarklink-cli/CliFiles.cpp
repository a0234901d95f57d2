/*
 * Answers, by looking only, whether a path is taken, whether two paths lead to one file, and why a
 * file cannot be read or written, returning strerror's text or nothing. The read check opens and
 * closes the file; the write check creates a temporary file in the target's folder and removes it.
 */
#include "CliFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace cli {

bool NameTaken(const std::string& path)
{
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    // An error from symlink_status counts as the name being free.
    return !ec && status.type() != std::filesystem::file_type::not_found;
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

std::string SystemText(int error)
{
    return std::strerror(error);
}

std::optional<std::string> ReadProblem(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO or device.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return SystemText(errno);
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    ::close(fd);
    if (folder) return SystemText(EISDIR);
    return std::nullopt;
}

std::optional<std::string> WriteProblem(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return SystemText(EISDIR);
        if (::access(path.c_str(), W_OK) != 0) return SystemText(errno);
    }
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // A file of our own in the folder tells what the system allows there.
    std::string probe = (folder / ".sonarklink-cli-XXXXXX").string();
    std::vector<char> name(probe.begin(), probe.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return SystemText(errno);
    ::close(fd);
    ::unlink(name.data());
    return std::nullopt;
}

}  // namespace cli
