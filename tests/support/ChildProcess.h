#pragma once
// Ending a helper process that a test started (simulator, FTP server).

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>

namespace testsupport {

inline void SleepMs(long ms)
{
    timespec t{ms / 1000, (ms % 1000) * 1000000};
    ::nanosleep(&t, nullptr);
}

/// SIGTERM, then SIGKILL when the process has not ended after 5 s. Returns
/// its exit code, or -signal number when a signal ended it.
inline int StopChild(pid_t pid)
{
    ::kill(pid, SIGTERM);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 500 && (done = ::waitpid(pid, &status, WNOHANG)) == 0; ++i) SleepMs(10);
    if (done == 0) {
        ::kill(pid, SIGKILL);
        done = ::waitpid(pid, &status, 0);
    }
    if (done != pid) return -SIGKILL;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace testsupport
