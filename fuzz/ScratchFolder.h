#pragma once
// Shared by the fuzz targets that write curve files: one folder per process,
// removed when the process ends, in RAM (/dev/shm) where the system has it,
// since a disk's file system work would bound the rate (a few hundred runs
// a second), else under the system's temporary folder ($TMPDIR).

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {

class CScratchFolder {
public:
    explicit CScratchFolder(const std::string& prefix)
        : path_(Base() / (prefix + std::to_string(static_cast<long>(::getpid()))))
    {
        std::error_code ec;
        std::filesystem::create_directories(path_, ec);
    }
    ~CScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    /// `name` inside the folder, emptied (created when missing).
    std::filesystem::path Fresh(const std::string& name) const
    {
        std::error_code ec;
        std::filesystem::remove_all(path_ / name, ec);
        std::filesystem::create_directories(path_ / name, ec);
        return path_ / name;
    }

private:
    static std::filesystem::path Base()
    {
        const std::filesystem::path ram("/dev/shm");
        if (::access(ram.c_str(), W_OK | X_OK) == 0) return ram;
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path path_;
};

}  // namespace fuzz
