#pragma once
// A fresh folder under the system's temporary folder, removed at the end.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "base/Text.h"

namespace testsupport {

class TempDir {
public:
    // A name no folder has yet (mkdtemp): process ids come round again, and a
    // folder a crashed or killed test left behind must not become another
    // test's.
    TempDir()
    {
        std::string name = (std::filesystem::temp_directory_path() /
                            ("sonark-test-" + std::to_string(getpid()) + "-XXXXXX")).string();
        if (::mkdtemp(name.data()) == nullptr)
            throw std::filesystem::filesystem_error("cannot make a temporary folder", name,
                                                    std::error_code(errno, std::generic_category()));
        path_ = name;
        // As a folder made under the usual umask: tests run programs as
        // another user in it.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                std::filesystem::perms::group_exec |
                                                std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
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
