#pragma once
// Windows share modes on Linux.
//
// Linux has no mandatory share modes, so they are kept as advisory locks that
// every Sonarklink stream (in this process and in any other process) honours;
// programs that do not look at them are not stopped. Each open file holds
// open-file-description (OFD) read locks on four marker bytes far beyond any
// real data:
//   base+0  "has read access"     base+2  "denies read"  (no ioShareRead)
//   base+1  "has write access"    base+3  "denies write" (no ioShareWrite)
// An open must find no "denies read" when it wants to read, no "denies write"
// when it wants to write, no "has read" when it denies reading and no "has
// write" when it denies writing - the Windows rule. The test and the taking
// of the markers run under flock(LOCK_EX) on the same file (a bounded wait,
// see ShareLock.cpp), so two opens cannot slip past each other. OFD locks
// belong to the open file, so two streams of the same process see each other
// exactly like two processes. The locks vanish with the file descriptor. File systems without OFD locks
// (or a descriptor that may not read, see CSystemFile) open without markers.
// base+4 "is being changed" is the change lock of ChangeLock.h.

namespace StreamIO {

/// Checks the share rules against every other open of the file behind fd and
/// takes this open's markers. fd must be readable. Returns 0 or 32.
int AcquireShareLocks(int fd, bool read, bool write, unsigned shareBits);

/// Takes the change lock of the file behind fd (open for writing): an OFD
/// write lock on a fifth marker byte that no open takes, held by a
/// read-modify-write of the file in any Sonarklink process (CChangeLock).
/// False when another open file holds it.
bool TryChangeLock(int fd);

}  // namespace StreamIO
