#pragma once
// Runs the virtual instrument sonark-sim for a test.
//
//   testsupport::SimProcess sim({"--model", "lab", "--objects", "20"});
//   open sim.PtyPath() like a serial port, talk to it ...
//   // the destructor stops the instrument (SIGTERM, then SIGKILL after 5 s)
//
// The constructor starts the program built with the tests (SONARK_SIM_PATH,
// set by tests/CMakeLists.txt), reads the terminal path it prints as its first
// line and throws std::runtime_error when it does not start or prints no path
// within 10 s. The instrument's log (--verbose) goes to the test's standard
// error. One thread uses an object at a time.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "support/ChildProcess.h"

#ifndef SONARK_SIM_PATH
#error "SONARK_SIM_PATH must name the sonark-sim program (see tests/CMakeLists.txt)"
#endif

extern char** environ;

namespace testsupport {

class SimProcess {
public:
    /// args: sonark-sim's options, without the program name.
    explicit SimProcess(const std::vector<std::string>& args, const std::string& program = SONARK_SIM_PATH)
    {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("SimProcess: pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        stdout_ = out[0];
        if (rc != 0) {
            pid_ = -1;
            ::close(stdout_);
            throw std::runtime_error("SimProcess: cannot start " + program + ": " + std::strerror(rc));
        }
        ptyPath_ = ReadFirstLine(10000);
        if (ptyPath_.empty()) {
            Stop();
            throw std::runtime_error("SimProcess: sonark-sim printed no terminal path");
        }
    }

    ~SimProcess() { Stop(); }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    /// The slave side of the instrument's pseudo-terminal, such as /dev/pts/7.
    const std::string& PtyPath() const { return ptyPath_; }
    pid_t Pid() const { return pid_; }

    /// Stops the instrument: SIGTERM, SIGKILL when it has not ended after 5 s.
    /// Returns its exit code (0 after a clean stop), or -signal number when a
    /// signal ended it. Later calls return the same value.
    int Stop()
    {
        if (pid_ > 0) {
            exitCode_ = StopChild(pid_);
            pid_ = -1;
        }
        if (stdout_ >= 0) {
            ::close(stdout_);
            stdout_ = -1;
        }
        return exitCode_;
    }

private:
    std::string ReadFirstLine(int timeoutMs)
    {
        std::string line;
        for (;;) {
            pollfd p{stdout_, POLLIN, 0};
            const int r = ::poll(&p, 1, timeoutMs);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return {};
            char c;
            const ssize_t n = ::read(stdout_, &c, 1);
            if (n <= 0) return {};
            if (c == '\n') return line;
            line += c;
        }
    }

    pid_t pid_ = -1;
    int stdout_ = -1;
    int exitCode_ = -1;
    std::string ptyPath_;
};

}  // namespace testsupport
