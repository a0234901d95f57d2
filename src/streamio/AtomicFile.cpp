#include "streamio/AtomicFile.h"

#include "base/Text.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/FileStream.h"
#include "streamio/StreamRegistry.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace StreamIO {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxAttempts = 100;
constexpr std::string_view kTemporaryMark = ".~";

// Best effort: the rename survives a crash once the folder is on disk.
void SyncFolderOf(const std::string& path)
{
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    static_cast<void>(path);  // scratch files of a fuzzing build: no wait for the disk
#else
    const fs::path parent = fs::path(path).parent_path();
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    static_cast<void>(::fsync(fd));
    ::close(fd);
#endif
}

// A link is saved through: the file it names is replaced and the link stays.
std::u16string ResolveLink(const std::u16string& target)
{
    const std::string path = Text::ToUtf8(target);
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) throw CFileException(ErrorFromErrno(errno), target);
    return Text::FromUtf8(real.get());
}

struct STemporaryOwner {
    int pid = 0;
    int attempt = 0;
};

// "PID-N.tmp" exactly as TemporaryName writes it: no sign, no leading zero,
// a real process id and an attempt a save could have made.
std::optional<STemporaryOwner> ParseOwner(std::string_view rest)
{
    STemporaryOwner owner;
    const char* end = rest.data() + rest.size();
    const auto [afterPid, pidError] = std::from_chars(rest.data(), end, owner.pid);
    if (pidError != std::errc() || afterPid == end || *afterPid != '-') return std::nullopt;
    const auto [afterAttempt, attemptError] = std::from_chars(afterPid + 1, end, owner.attempt);
    if (attemptError != std::errc()) return std::nullopt;
    if (owner.pid <= 0 || owner.attempt < 0 || owner.attempt >= kMaxAttempts) return std::nullopt;
    if (std::string_view(afterAttempt, static_cast<std::size_t>(end - afterAttempt)) != ".tmp") return std::nullopt;
    const std::string canonical = std::to_string(owner.pid) + "-" + std::to_string(owner.attempt) + ".tmp";
    if (rest != canonical) return std::nullopt;
    return owner;
}

// Only a process that is gone for certain: a live one of another user
// answers EPERM and keeps its file, and this process never removes its own.
bool IsGone(int pid)
{
    if (pid == static_cast<int>(::getpid())) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes `folder/name` when `rest` (the part after the mark) names a
// temporary of a process that is gone and the file is a regular file.
bool RemoveIfStale(const fs::path& folder, const std::string& name, std::string_view rest)
{
    const auto owner = ParseOwner(rest);
    if (!owner || !IsGone(owner->pid)) return false;
    const fs::path path = folder / name;
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

fs::path FolderOf(const fs::path& file)
{
    const fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

// A file stream that lets the owner reach its descriptor for fchmod.
class CAtomicFile::CStream : public CFileStream {
public:
    using CFileStream::CFileStream;
    int Fd() const { return file_.Fd(); }
};

std::u16string CAtomicFile::TemporaryName(const std::u16string& target, int attempt)
{
    return TemporaryName(target, static_cast<int>(::getpid()), attempt);
}

std::u16string CAtomicFile::TemporaryName(const std::u16string& target, int pid, int attempt)
{
    return target + Text::Format(u".~%d-%d.tmp", {pid, attempt});
}

int CAtomicFile::RemoveStaleTemporaries(const std::u16string& target)
{
    const fs::path path = Text::ToUtf8(target);
    const std::string prefix = path.filename().string() + std::string(kTemporaryMark);
    if (prefix.size() == kTemporaryMark.size()) return 0;
    const fs::path folder = FolderOf(path);
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
            removed += RemoveIfStale(folder, name, std::string_view(name).substr(prefix.size())) ? 1 : 0;
    }
    return removed;
}

int CAtomicFile::RemoveStaleTemporariesIn(const fs::path& folder, std::string_view targetSuffix)
{
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t mark = name.rfind(kTemporaryMark);
        if (mark == std::string::npos || mark < targetSuffix.size()) continue;
        if (std::string_view(name).substr(mark - targetSuffix.size(), targetSuffix.size()) != targetSuffix) continue;
        removed += RemoveIfStale(folder, name, std::string_view(name).substr(mark + kTemporaryMark.size())) ? 1 : 0;
    }
    return removed;
}

CAtomicFile::CAtomicFile(std::u16string target) : target_(ResolveLink(target))
{
    struct stat st{};
    const bool exists = ::stat(Text::ToUtf8(target_).c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        // A device or a pipe (/dev/null, a terminal) is written to: renaming
        // a file over it would put a file in its place.
        direct_ = true;
        temporary_ = target_;
        stream_ = std::make_unique<CStream>(target_, ioWrite | ioCreateAlways);
        return;
    }
    RemoveStaleTemporaries(target_);
    for (int attempt = 0; !stream_; ++attempt) {
        temporary_ = TemporaryName(target_, attempt);
        try {
            stream_ = std::make_unique<CStream>(temporary_, ioRead | ioWrite | ioCreateNew);
        } catch (const CFileException& e) {
            if (e.GetError() != errFileExists || attempt + 1 == kMaxAttempts) throw;
        }
    }
    // The old file's permissions, before any of the new content is there to read.
    // Best effort: file systems without permissions refuse this.
    if (exists && S_ISREG(st.st_mode)) static_cast<void>(::fchmod(stream_->Fd(), st.st_mode & 0777));
}

CAtomicFile::~CAtomicFile()
{
    stream_.reset();
    if (!committed_ && !direct_) ::unlink(Text::ToUtf8(temporary_).c_str());
}

std::uint32_t CAtomicFile::GetHandle() const
{
    return stream_->GetHandle();
}

void WriteFileAtomically(const std::u16string& target, std::string_view bytes)
{
    constexpr std::size_t kMaxWrite = std::size_t{1} << 30;  // a stream takes an int count
    CAtomicFile file(target);
    CIoStream* stream = LookupStream(file.GetHandle());
    for (std::size_t done = 0; stream != nullptr && done < bytes.size();) {
        const int count = static_cast<int>(std::min(bytes.size() - done, kMaxWrite));
        if (stream->Write(bytes.data() + done, count) != count) throw CFileException(ErrorFromErrno(EIO), target);
        done += static_cast<std::size_t>(count);
    }
    file.Commit();
}

void CAtomicFile::Commit()
{
    stream_->Close();  // syncs a written file; nothing when a writer closed it already
    if (direct_) {
        committed_ = true;
        return;
    }
    const std::string target = Text::ToUtf8(target_);
    if (std::rename(Text::ToUtf8(temporary_).c_str(), target.c_str()) != 0)
        throw CFileException(ErrorFromErrno(errno), target_);
    committed_ = true;
    SyncFolderOf(target);
}

}  // namespace StreamIO
