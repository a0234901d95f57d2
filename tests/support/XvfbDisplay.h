#pragma once
// A real X display for tests that need two programs to meet (the
// clipboard): Xvfb started on a free display number that it picks itself
// (-displayfd), ended with the test; and programs started on that display
// whose standard output is read line by line.

#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"

namespace testsupport {

/// Starts `argv` with `env` added; its standard output comes through the
/// returned descriptor, standard error goes to /dev/null. pid -1 on failure.
inline std::pair<pid_t, int> StartWithOutput(const std::vector<std::string>& argv,
                                             const std::vector<std::pair<std::string, std::string>>& env,
                                             int keepFd = -1)
{
    int out[2];
    if (::pipe(out) != 0) return {-1, -1};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) ::dup2(null, 2);
        if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return {-1, -1};
    }
    return {pid, out[0]};
}

/// One line from `fd` (without its end); empty when none came within `timeoutMs`.
inline std::string ReadLine(int fd, int timeoutMs)
{
    std::string line;
    for (int waited = 0; waited < timeoutMs;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            waited += 100;
            continue;
        }
        char c = 0;
        if (::read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return line;
}

/// Waits up to `timeoutMs` for the process to end by itself (then ends it);
/// its exit code, or -signal number.
inline int WaitChild(pid_t pid, int timeoutMs)
{
    int status = 0;
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        SleepMs(10);
    }
    return StopChild(pid);
}

class XvfbDisplay {
public:
    XvfbDisplay()
    {
        if (::access("/usr/bin/Xvfb", X_OK) != 0) return;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        const auto [pid, out] = StartWithOutput({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                                 "1280x1024x24", "-nolisten", "tcp"},
                                                {}, fds[1]);
        ::close(fds[1]);
        if (out >= 0) ::close(out);
        pid_ = pid;
        const std::string number = ReadLine(fds[0], 15000);
        ::close(fds[0]);
        if (!number.empty() && pid_ > 0) display_ = ":" + number;
    }
    ~XvfbDisplay()
    {
        if (pid_ > 0) StopChild(pid_);
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    /// ":N", or empty when Xvfb could not start.
    const std::string& Name() const { return display_; }
    /// The environment of a Qt program on this display.
    std::vector<std::pair<std::string, std::string>> Env() const
    {
        return {{"DISPLAY", display_},
                {"QT_QPA_PLATFORM", "xcb"},
                {"LSAN_OPTIONS", "suppressions=" SONARK_TEST_DATA "/../support/xcb_leaks.supp"}};
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace testsupport
