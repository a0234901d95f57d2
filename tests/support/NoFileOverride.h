#pragma once
// File permissions that hold for root too. Tests of "permission denied" run
// as root in CI, and root opens any file whatever its mode, because of two
// capabilities (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH). Capabilities belong
// to a thread on Linux:
//  - NoFileOverride drops them from the calling thread's effective set for
//    its lifetime and raises them again afterwards. Threads started
//    meanwhile keep the dropped set (and cannot raise it: they are the
//    device thread's workers, which never try).
//  - DropFileOverrideForChildren drops them from the calling thread's
//    bounding set for good, so that programs it starts run without them even
//    as root. Call it on a thread of its own.
// For a user without the capabilities both are no-ops. CheckedByPermissions
// tells a test whether a mode-0 file is refused now, so that it can fail
// loudly where the environment does not allow the drop.

#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

namespace testsupport {

inline constexpr unsigned kFileOverrideCaps = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

class NoFileOverride {
public:
    NoFileOverride()
    {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        if ((saved_[0].effective & kFileOverrideCaps) == 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~kFileOverrideCaps;
        dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~NoFileOverride()
    {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    NoFileOverride(const NoFileOverride&) = delete;
    NoFileOverride& operator=(const NoFileOverride&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool dropped_ = false;
};

/// Drops the two capabilities from this thread's bounding set (needs
/// CAP_SETPCAP, which root has); programs started from this thread then run
/// without them. False when a drop failed for another reason than the
/// capability being unknown.
inline bool DropFileOverrideForChildren()
{
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        if (::prctl(PR_CAPBSET_READ, cap, 0, 0, 0) != 1) continue;
        if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0 && errno != EPERM) return false;
    }
    return true;
}

/// True when opening `path` for reading and writing is refused with EACCES
/// on this thread.
inline bool CheckedByPermissions(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EACCES;
}

}  // namespace testsupport
