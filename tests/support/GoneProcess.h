#pragma once
// The id of a process that has ended: a child that exits at once and is
// waited for. Its id stays free long enough for a test to use it.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

inline int GonePid()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<int>(child);
}

}  // namespace testsupport
