#include "LineWriter.h"

#include <algorithm>
#include <cerrno>
#include <time.h>

namespace sim {
namespace {

constexpr int kStallMs = 5000;         // a reader that takes nothing for this long is not reading
constexpr int kBitsPerByte = 10;
constexpr std::int64_t kNsPerSecond = 1000000000;

void SleepUntil(std::int64_t deadlineNs, const std::function<bool()>& stop)
{
    timespec t{static_cast<time_t>(deadlineNs / kNsPerSecond), static_cast<long>(deadlineNs % kNsPerSecond)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR && !stop()) {
    }
}

}  // namespace

std::int64_t MonotonicNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * kNsPerSecond + t.tv_nsec;
}

LineWriter::LineWriter(Pty& pty, bool pace, std::function<bool()> stop) : pty_(pty), pace_(pace), stop_(std::move(stop))
{
}

std::size_t LineWriter::Send(std::span<const std::uint8_t> bytes, std::uint32_t rate)
{
    if (!pace_ || rate == 0) return pty_.Write(bytes, kStallMs, stop_);
    return SendPaced(bytes, rate);
}

// Bytes go out in chunks of about one millisecond of wire time; each chunk
// is handed over when its last byte would have finished arriving.
std::size_t LineWriter::SendPaced(std::span<const std::uint8_t> bytes, std::uint32_t rate)
{
    const double nsPerByte = static_cast<double>(kBitsPerByte) * kNsPerSecond / rate;
    const std::size_t chunk = std::max<std::size_t>(1, rate / kBitsPerByte / 1000);
    const std::int64_t start = std::max(MonotonicNs(), lineFreeNs_);
    std::size_t done = 0;
    while (done < bytes.size() && !stop_()) {
        const std::size_t end = std::min(bytes.size(), done + chunk);
        SleepUntil(start + static_cast<std::int64_t>(static_cast<double>(end) * nsPerByte), stop_);
        const std::size_t want = end - done;
        const std::size_t n = pty_.Write(bytes.subspan(done, want), kStallMs, stop_);
        done += n;
        if (n < want) break;
    }
    lineFreeNs_ = start + static_cast<std::int64_t>(static_cast<double>(bytes.size()) * nsPerByte);
    return done;
}

}  // namespace sim
