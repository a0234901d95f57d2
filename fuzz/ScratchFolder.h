#pragma once
// Shared by the fuzz targets that write curve files: one folder per process
// under the system's temporary folder ($TMPDIR; a RAM-backed one such as
// /dev/shm makes the many small writes fast), removed when the process ends.

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {

class CScratchFolder {
public:
    explicit CScratchFolder(const std::string& prefix)
        : path_(std::filesystem::temp_directory_path() / (prefix + std::to_string(static_cast<long>(::getpid()))))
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
    std::filesystem::path path_;
};

}  // namespace fuzz
