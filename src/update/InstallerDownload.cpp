/*
 * Fetches an installer into a ".part" file while counting and hashing every byte, then checks the
 * hash against the published checksum before renaming the file into place. DownloadInstaller
 * drives the steps. CPartFile owns the partial file and deletes it on every path that does not
 * reach Finish. CAbortFlagScope lends the caller's stop flag to the connection for the length of
 * the call. CheckDigest reads the checksum file with error display turned off. Every early exit
 * goes through Ended, which closes the connection.
 */
#include "update/InstallerDownload.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Sha256.h"
#include "base/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "update/ChecksumFile.h"
#include "update/DownloadProgress.h"
#include "update/UpdateNames.h"

namespace Update {
namespace {

namespace fs = std::filesystem;

// libcurl's result codes for the two ways a transfer can disagree with the size.
constexpr int kCodePartialFile = 18;
constexpr int kCodeSizeExceeded = 63;
// Installers declared larger than 2^40 bytes are refused before any file is created.
constexpr std::int64_t kMaxInstallerSize = std::int64_t{1} << 40;

std::u16string DescribeErrno(int error)
{
    return Text::FromUtf8(std::strerror(error)) + u" " + Text::Format(Strings::Load(StringId::errorNumber), {error});
}

// The installer while it arrives: "<target>.part", removed unless it was
// completed and renamed to the target.
class CPartFile {
public:
    explicit CPartFile(fs::path target) : target_(std::move(target)), part_(target_.string() + ".part") {}
    ~CPartFile()
    {
        if (fd_ >= 0) ::close(fd_);
        // The partial file is removed on every exit except a successful Finish, so an abandoned
        // download leaves nothing behind.
        if (!finished_) ::unlink(part_.c_str());
    }
    CPartFile(const CPartFile&) = delete;
    CPartFile& operator=(const CPartFile&) = delete;

    bool Create()
    {
        ::unlink(part_.c_str());  // a stale piece, or a link someone left in the way
        // O_EXCL fails if anything took the name again after the unlink, and O_NOFOLLOW refuses a
        // symbolic link; the file starts owner-only at 0600.
        fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return fd_ >= 0;
    }

    bool Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            // A write interrupted by a signal is retried, and a short write loops with the rest. A
            // write of zero bytes is recorded as EIO, so the loop cannot spin.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : EIO;
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    /// Gives the file its mode, puts it on disk and only then renames it to
    /// the target: nobody can swap the file between the check and the mode.
    bool Finish(mode_t mode)
    {
        int error = 0;
        if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0) error = errno;
        // A close error is kept only when fchmod and fsync succeeded, so the first error is the
        // one reported.
        if (::close(fd_) != 0 && error == 0) error = errno;
        // fd_ is cleared even on failure, so the destructor does not close it twice; finished_
        // stays false, and the destructor then removes the part.
        fd_ = -1;
        if (error == 0 && ::rename(part_.c_str(), target_.c_str()) != 0) error = errno;
        error_ = error;
        if (error != 0) return false;
        finished_ = true;
        SyncFolder();
        return true;
    }

    const fs::path& Target() const { return target_; }
    int Error() const { return error_; }

private:
    // Best effort: the rename survives a crash once the folder is on disk.
    void SyncFolder() const
    {
        const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        static_cast<void>(::fsync(fd));
        ::close(fd);
    }

    fs::path target_;
    std::string part_;
    int fd_ = -1;
    int error_ = 0;
    bool finished_ = false;
};

// The download's stop flag holds only while it runs; the connection is the caller's.
class CAbortFlagScope {
public:
    CAbortFlagScope(CUpdateConnection& connection, const std::atomic<bool>* abort)
        : connection_(connection), previous_(connection.GetAbortFlag())
    {
        connection_.SetAbortFlag(abort);
    }
    ~CAbortFlagScope() { connection_.SetAbortFlag(previous_); }
    CAbortFlagScope(const CAbortFlagScope&) = delete;
    CAbortFlagScope& operator=(const CAbortFlagScope&) = delete;

private:
    CUpdateConnection& connection_;
    const std::atomic<bool>* previous_;
};

SDownloadResult Ended(CUpdateConnection& connection, NDownloadStatus status, std::u16string error = {})
{
    // Every result that saves no file closes the connection here and leaves path empty and
    // checksum none.
    connection.Close();
    SDownloadResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

std::unique_ptr<CPartFile> CreateTarget(const fs::path& folder, const std::u16string& name,
                                        const SDownloadCallbacks& callbacks, bool& cancelled)
{
    auto part = std::make_unique<CPartFile>(folder / fs::path(Text::ToUtf8(name)));
    if (part->Create()) return part;
    // Without a choosePlace callback the caller gets notWritable. A nullopt answer sets cancelled.
    // A chosen place that also fails is not asked for again.
    if (!callbacks.choosePlace) return nullptr;
    const auto place = callbacks.choosePlace(name);
    if (!place) {
        cancelled = true;
        return nullptr;
    }
    part = std::make_unique<CPartFile>(*place);
    if (part->Create()) return part;
    return nullptr;
}

NChecksumState CheckDigest(CUpdateConnection& connection, const std::u16string& name, const std::string& digest)
{
    std::string content;
    const std::function<bool(std::string_view)> sink = [&content](std::string_view piece) {
        // The sink refuses any piece that would take the text past kMaxChecksumFileBytes.
        if (content.size() + piece.size() > kMaxChecksumFileBytes) return false;
        content.append(piece);
        return true;
    };
    // A missing checksum is reported by the result, not as an FTP error.
    const bool showErrors = connection.GetShowErrors();
    connection.SetShowErrors(false);
    const bool read = connection.ReadFile(ChecksumFileName(name), sink);
    connection.SetShowErrors(showErrors);
    // Any read that does not succeed counts as a missing checksum.
    if (!read) return NChecksumState::missing;
    const auto published = ParseChecksumFile(content, name);
    // An unparseable file and a digest that differs both give mismatch; none means the published
    // digest equals the computed hex.
    return published && *published == digest ? NChecksumState::none : NChecksumState::mismatch;
}

}  // namespace

SDownloadResult DownloadInstaller(CUpdateConnection& connection, SInstallerFile file, const fs::path& folder,
                                  const SDownloadCallbacks& callbacks)
{
    const CAbortFlagScope abortScope(connection, callbacks.abort);
    const auto stopped = [&] { return callbacks.abort && callbacks.abort->load(); };
    if (!connection.OpenFolder())
        return Ended(connection, stopped() ? NDownloadStatus::cancelled : NDownloadStatus::failed, connection.GetError());
    // The name reaches a local path in CreateTarget only after passing this test.
    if (!IsSafeRemoteName(file.name)) {
        connection.ReadFile(file.name, [](std::string_view) { return false; });  // sets the error text
        return Ended(connection, NDownloadStatus::failed, connection.GetError());
    }
    if (file.size < 0) {
        // A size of -1 means the listing gave none, so the server is asked before the progress and
        // length checks rely on the size.
        const auto size = connection.FileSize(file.name);
        if (!size) return Ended(connection, NDownloadStatus::failed, connection.GetError());
        file.size = *size;
    }
    if (file.size > kMaxInstallerSize)
        return Ended(connection, NDownloadStatus::failed, CUpdateConnection::DescribeCode(kCodeSizeExceeded));

    bool cancelled = false;
    auto part = CreateTarget(folder, file.name, callbacks, cancelled);
    if (!part) return Ended(connection, cancelled ? NDownloadStatus::cancelled : NDownloadStatus::notWritable);

    CDownloadProgress progress(file.size, callbacks.percent, callbacks.text);
    progress.Begin();
    CSha256 hash;
    bool tooLong = false;
    bool writeFailed = false;
    const std::function<bool(std::string_view)> sink = [&](std::string_view piece) {
        tooLong = !progress.Add(static_cast<std::int64_t>(piece.size()));
        // Add refuses bytes beyond the declared size before they are written, so the file never
        // grows past it and the hash covers only written bytes.
        writeFailed = !tooLong && !part->Write(piece);
        if (tooLong || writeFailed) return false;
        hash.Update(piece);
        return true;
    };
    const bool transferred = connection.ReadFile(file.name, sink);
    if (stopped()) return Ended(connection, NDownloadStatus::cancelled);
    if (tooLong) return Ended(connection, NDownloadStatus::failed, CUpdateConnection::DescribeCode(kCodeSizeExceeded));
    if (writeFailed) return Ended(connection, NDownloadStatus::failed, DescribeErrno(part->Error()));
    if (!transferred) return Ended(connection, NDownloadStatus::failed, connection.GetError());
    // A transfer that ends early yet reports success still fails here. Example: size 1000 with 900
    // bytes received leaves Complete false and gives the partial-file code.
    if (!progress.Complete())
        return Ended(connection, NDownloadStatus::failed, CUpdateConnection::DescribeCode(kCodePartialFile));

    // Checked while the piece is still open under its ".part" name.
    SDownloadResult result;
    // A stop during the checksum read still cancels, and the part file is then removed by its
    // destructor.
    result.checksum = CheckDigest(connection, file.name, CSha256::ToHex(hash.Final()));
    if (stopped()) return Ended(connection, NDownloadStatus::cancelled);
    connection.Close();
    const bool verified = result.checksum == NChecksumState::none;
    if (!part->Finish(verified ? 0700 : 0600))
        return Ended(connection, NDownloadStatus::failed, DescribeErrno(part->Error()));
    result.path = part->Target();
    result.status = verified ? NDownloadStatus::verified : NDownloadStatus::notVerified;
    return result;
}

}  // namespace Update
