#pragma once
// Transfers on a terminal (serial port) descriptor with the time-out rules of
// Windows communication ports: a read returns when all bytes came or the
// total time-out ran out, with whatever arrived; a write likewise. A total of
// 0 means no limit. AbortTransfers from another thread ends a pending
// transfer early. Time-outs are measured on the steady clock.

#include <cstdint>

namespace StreamIO {

/// The port's time-out fields in milliseconds (the Windows layout, without
/// the read interval, which this program never uses).
struct SCommTimeouts {
    std::uint32_t readMultiplier = 0;
    std::uint32_t readConstant = 0;
    std::uint32_t writeMultiplier = 0;
    std::uint32_t writeConstant = 0;
};

class CTerminalIo {
public:
    /// fd stays owned by the caller and must be non-blocking.
    explicit CTerminalIo(int fd);
    ~CTerminalIo();
    CTerminalIo(const CTerminalIo&) = delete;
    CTerminalIo& operator=(const CTerminalIo&) = delete;

    void SetTimeouts(const SCommTimeouts& t) { timeouts_ = t; }
    const SCommTimeouts& GetTimeouts() const { return timeouts_; }

    /// Both return a Windows error code; done receives the bytes moved.
    int Read(void* buffer, int count, int& done);
    int Write(const void* buffer, int count, int& done);

    /// Discards received and/or unsent bytes.
    int Purge(bool input, bool output);
    /// Ends a pending Read or Write of another thread. Any thread. An abort
    /// while nothing waits ends the next wait.
    void AbortPending();
    /// Forgets an abort that no wait has taken yet.
    void ClearAbort() { DrainAbort(); }
    /// Bytes in the input queue.
    int InputCount(int& count);

private:
    enum class NWait { ready, hungUp, timeout, aborted, failed };
    NWait Wait(short events, std::int64_t deadlineMs, bool limited);
    void DrainAbort();
    bool HungUp() const;

    int fd_;
    int abortFd_ = -1;
    SCommTimeouts timeouts_;
};

}  // namespace StreamIO
