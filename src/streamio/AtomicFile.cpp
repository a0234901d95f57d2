#include "streamio/AtomicFile.h"

#include "base/Text.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/FileStream.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace StreamIO {
namespace {

constexpr int kMaxAttempts = 100;

// Best effort: the rename survives a crash once the folder is on disk.
void SyncFolderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    static_cast<void>(::fsync(fd));
    ::close(fd);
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
    return target + Text::Format(u".~%d-%d.tmp", {static_cast<int>(::getpid()), attempt});
}

CAtomicFile::CAtomicFile(std::u16string target) : target_(std::move(target))
{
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
    struct stat st{};
    if (::stat(Text::ToUtf8(target_).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        static_cast<void>(::fchmod(stream_->Fd(), st.st_mode & 0777));
}

CAtomicFile::~CAtomicFile()
{
    stream_.reset();
    if (!committed_) ::unlink(Text::ToUtf8(temporary_).c_str());
}

std::uint32_t CAtomicFile::GetHandle() const
{
    return stream_->GetHandle();
}

void CAtomicFile::Commit()
{
    stream_->Close();  // syncs a written file; nothing when a writer closed it already
    const std::string target = Text::ToUtf8(target_);
    if (std::rename(Text::ToUtf8(temporary_).c_str(), target.c_str()) != 0)
        throw CFileException(ErrorFromErrno(errno), target_);
    committed_ = true;
    SyncFolderOf(target);
}

}  // namespace StreamIO
