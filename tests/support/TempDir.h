#pragma once
// A fresh folder under the system's temporary folder, removed at the end.

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/Text.h"

namespace testsupport {

class TempDir {
public:
    TempDir()
    {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("sonark-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::u16string File(const std::string& name) const { return Text::FromUtf8((path_ / name).string()); }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
