/*
 * Keeps the disk's files in a map keyed by name without the disk prefix. A file is created on its
 * first Open and erased when the last Release drops its count to zero. CheckExisting decides
 * whether a further opener may use an existing file: by the share bits of the creating open, or,
 * for a pipe created without share bits, one reader and one writer at a time through marks. The
 * disk lock guards the map and each file's marks and count, and the process-wide instance sits
 * behind its own mutex.
 */
#include "streamio/RamDisk.h"

#include "base/Text.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"

namespace StreamIO {
namespace {

constexpr std::size_t kInitialBuckets = 17;
constexpr std::uint32_t kShareBits = ioShareRead | ioShareWrite;

struct SInstance {
    std::mutex lock;
    std::shared_ptr<CRamDisk> disk;
};

SInstance& Global()
{
    static SInstance instance;
    return instance;
}

}  // namespace

CRamDisk::CRamDisk(std::u16string_view name) : name_(name)
{
    // "RAM:" passes, while "RAM" and "R:A:" fail, since the first colon must also be the last
    // character.
    if (name_.empty() || name_.find(u':') != name_.size() - 1) throw CFileException(errInvalidName, name_);
    files_.reserve(kInitialBuckets);
}

void CRamDisk::CheckExisting(CRamFile& file, std::uint32_t flags)
{
    const std::uint32_t creation = flags & ioCreateMask;
    const bool read = (flags & ioRead) != 0;
    const bool write = (flags & ioWrite) != 0;
    if (creation == ioCreateNew) throw CFileException(errFileExists, file.GetName());
    if (creation == ioCreateAlways) {
        if ((file.flags_ & ioShareWrite) == 0) throw CFileException(errSharingViolation, file.GetName());
        if (file.IsPipe()) throw CFileException(errOpenFailed, file.GetName());
    }
    // Ordinary files, and pipes created with share bits, follow the creating open's share bits. A
    // pipe created without any share bits admits one reader and one writer at a time through the
    // marks.
    if (!file.IsPipe() || (file.flags_ & kShareBits) != 0) {
        if (read && (file.flags_ & ioShareRead) == 0) throw CFileException(errSharingViolation, file.GetName());
        if (write && (file.flags_ & ioShareWrite) == 0) throw CFileException(errSharingViolation, file.GetName());
        // Truncation happens only after every sharing check has passed.
        if (creation == ioCreateAlways) file.SetLength(0);
    } else {
        if (read && (file.marks_ & CRamFile::kReaderOpen) != 0) throw CFileException(errSharingViolation, file.GetName());
        if (write && (file.marks_ & CRamFile::kWriterOpen) != 0) throw CFileException(errSharingViolation, file.GetName());
    }
}

CRamFile* CRamDisk::Open(std::u16string_view name, std::uint32_t flags)
{
    // The prefix matches in any case ("ram:log" becomes "log"); a name without it is used as
    // given.
    if (name.size() >= name_.size() && Text::EqualsNoCase(name.substr(0, name_.size()), name_)) {
        name.remove_prefix(name_.size());
    }
    if (name.find(u':') != std::u16string_view::npos) throw CFileException(errInvalidName, name);

    std::lock_guard guard(lock_);
    const std::u16string key(name);
    CRamFile* file = nullptr;
    if (const auto it = files_.find(key); it != files_.end()) {
        file = it->second.get();
        CheckExisting(*file, flags);
    } else {
        if ((flags & ioCreateMask) == ioOpenExisting) throw CFileException(errFileNotFound, name);
        // Only the pipe and share bits of the creating open are kept, and later opens cannot
        // change them.
        auto created = std::make_unique<CRamFile>(key, flags & (ioPipe | kShareBits));
        file = created.get();
        files_.emplace(key, std::move(created));
    }
    ++file->refCount_;
    if (file->IsPipe() && (file->flags_ & kShareBits) == 0) {
        if ((flags & ioRead) != 0) file->marks_ |= CRamFile::kReaderOpen;
        if ((flags & ioWrite) != 0) file->marks_ |= CRamFile::kWriterOpen;
    }
    return file;
}

void CRamDisk::Release(CRamFile* file, std::uint32_t flags)
{
    if (file == nullptr) return;
    std::lock_guard guard(lock_);
    // Marks are cleared only while others still hold the file. At zero the file is erased and
    // destroyed, so the caller's pointer must not be used afterwards.
    if (--file->refCount_ > 0) {
        if (file->IsPipe() && (file->flags_ & kShareBits) == 0) {
            if ((flags & ioRead) != 0) file->marks_ &= ~CRamFile::kReaderOpen;
            if ((flags & ioWrite) != 0) file->marks_ &= ~CRamFile::kWriterOpen;
        }
        return;
    }
    files_.erase(file->GetName());
}

int CRamDisk::FileCount()
{
    std::lock_guard guard(lock_);
    return static_cast<int>(files_.size());
}

std::shared_ptr<CRamDisk> CRamDisk::Instance()
{
    SInstance& g = Global();
    std::lock_guard guard(g.lock);
    return g.disk;
}

void CRamDisk::CreateInstance(std::u16string_view name)
{
    SInstance& g = Global();
    std::lock_guard guard(g.lock);
    // An existing disk is kept, and the new name is ignored.
    if (!g.disk) g.disk = std::make_shared<CRamDisk>(name);
}

void CRamDisk::DestroyInstance()
{
    SInstance& g = Global();
    std::lock_guard guard(g.lock);
    // Streams holding their own shared_ptr keep the old disk alive until they close.
    g.disk.reset();
}

}  // namespace StreamIO
