#pragma once
// A read-modify-write of a project by several programs at once: each holds
// the file's change lock from reading the file to writing it back, and
// reads it again when it changed since it last read or wrote it, so that no
// program writes over what another one added.
//
//   CChangeLock lock(path, wait);            // waits for the other writers
//   if (StampOf(path) != seen) reread;        // someone else wrote it
//   ...change...; save; seen = StampOf(path);
//
// The lock is advisory (ShareLock.h): programs that do not take it are not
// stopped. A save replaces the file by renaming, so the lock is taken on
// the file the name leads to once it is held. A file that does not exist is
// not locked: until its first save there is nothing to lose.

#include <chrono>
#include <string>

#include "base/FileStamp.h"

namespace StreamIO {

using ::SFileStamp;

/// The stamp of the file at path (exists false when there is none).
SFileStamp StampOf(const std::u16string& path);

class CChangeLock {
public:
    /// Waits up to `wait` for the change lock of the file at path.
    CChangeLock(const std::u16string& path, std::chrono::milliseconds wait);
    ~CChangeLock();
    CChangeLock(const CChangeLock&) = delete;
    CChangeLock& operator=(const CChangeLock&) = delete;

    /// False only when another program held the lock for all of `wait`.
    /// True also without a lock when there is no file yet, or one that
    /// cannot be opened for writing (whose save then fails by itself).
    bool Granted() const { return granted_; }

private:
    int fd_ = -1;
    bool granted_ = false;
};

}  // namespace StreamIO
