#pragma once
// What a file is on disk, to tell whether it changed since it was last read
// or written: another file under the name (a save renames a new file over
// it) or new content in place. Any thread.

#include <filesystem>

#include <sys/types.h>

struct SFileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    bool operator==(const SFileStamp&) const = default;
};

/// The stamp of the file at `path` (exists false when there is none).
SFileStamp FileStampOf(const std::filesystem::path& path);
