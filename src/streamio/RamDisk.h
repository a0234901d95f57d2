#pragma once
// The RAM disk: named in-memory files behind names that begin with the disk
// name ("RAM:"). A file exists only while some stream has it open. File
// names are case-sensitive; the disk prefix is not.

#include "streamio/RamFile.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace StreamIO {

class CRamDisk {
public:
    using CFileMap = std::unordered_map<std::u16string, std::unique_ptr<CRamFile>>;

    /// name must be non-empty and end in its only colon, else CFileException 123.
    explicit CRamDisk(std::u16string_view name);
    CRamDisk(const CRamDisk&) = delete;
    CRamDisk& operator=(const CRamDisk&) = delete;

    const std::u16string& GetName() const { return name_; }

    /// Opens or creates a file for a stream (open flags of IoStream.h).
    /// Throws CFileException: 123 a colon in the file name, 80 create-new on
    /// an existing file, 32 share conflicts, 110 create-always on a pipe,
    /// 2 not found. Any thread.
    CRamFile* Open(std::u16string_view name, std::uint32_t flags);
    /// Ends one stream's use; the last one removes the file. Any thread.
    void Release(CRamFile* file, std::uint32_t flags);
    /// Number of files that exist now.
    int FileCount();

    /// The process-wide disk, null before InitStreams and after CloseAllStreams.
    static std::shared_ptr<CRamDisk> Instance();
    static void CreateInstance(std::u16string_view name);
    static void DestroyInstance();

private:
    void CheckExisting(CRamFile& file, std::uint32_t flags);

    const std::u16string name_;
    std::mutex lock_;
    CFileMap files_;
};

}  // namespace StreamIO
