#include "device/protocol/ZvCommands.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/CancelToken.h"
#include "device/Callback.h"
#include "device/protocol/ExtendedReply.h"
#include "device/protocol/Trace.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"

namespace Device {
namespace {

constexpr int kDrainChunk = 4096;
// The pieces a long reply is read in.
constexpr std::int64_t kMinPiece = 256;
constexpr std::int64_t kMaxPiece = 16384;
// A line is quiet when no byte came for this long.
constexpr int kQuietMs = 200;
// The longest an instrument goes on with a reply: the largest download at
// the slowest link, with room to spare.
constexpr std::int64_t kSettleLimitMs = 300000;
constexpr std::int64_t kSettleLimitUncancellableMs = 3000;
constexpr int kNoBudget = -1;   // overall time-out of replies read with the per-read time-out only

std::vector<std::uint8_t> Frame(std::uint8_t command, std::span<const std::uint8_t> payload)
{
    std::vector<std::uint8_t> frame;
    frame.reserve(payload.size() + 2);
    frame.push_back(static_cast<std::uint8_t>(kFrameBase + payload.size()));
    frame.push_back(command);
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

}  // namespace

CZvCommands::CZvCommands(StreamIO::CIoStream& stream, const IClock& clock) : stream_(stream), clock_(clock)
{
}

bool CZvCommands::IsCancelled() const
{
    return cancel_ != nullptr && cancel_->IsCancelled();
}

CZvCommands::CUse::CUse(CZvCommands& channel) : channel_(channel)
{
    std::thread::id none{};
    const std::thread::id me = std::this_thread::get_id();
    outer_ = channel_.user_.compare_exchange_strong(none, me);
    // The driver is used by one thread at a time; two at once would mix
    // their bytes on the line. The second one is refused, in every build:
    // its exchange fails without a byte sent.
    granted_ = outer_ || none == me;
    if (!granted_) ++channel_.refusedUses_;
}

CZvCommands::CUse::~CUse()
{
    if (!outer_) return;
    if (channel_.IsCancelled()) channel_.unsettled_ = true;
    channel_.user_ = std::thread::id{};
}

bool CZvCommands::Begin()
{
    if (IsCancelled()) return false;
    if (unsettled_) Settle();
    return !IsCancelled();
}

// The rest of a cancelled reply is read and thrown away until no byte comes
// for a while, so that it is never taken for the next answer. A job can
// cancel this too; without a cancel token (a disconnect, say) it gives up
// after a few seconds and the next exchange may fail.
void CZvCommands::Settle()
{
    const std::int64_t limit = cancel_ ? kSettleLimitMs : kSettleLimitUncancellableMs;
    const std::int64_t start = clock_.NowMs();
    std::array<std::uint8_t, kDrainChunk> sink;
    try {
        if (!stream_.SetTimeouts(kQuietMs, kQuietMs)) return;
        while (!IsCancelled() && clock_.NowMs() - start <= limit) {
            if (Receive(sink.data(), kDrainChunk) <= 0) {
                unsettled_ = false;
                return;
            }
        }
    } catch (const StreamIO::CFileException&) {
        // A port that fails now fails the exchange that follows as well.
    }
}

// Reads up to count bytes, as many reads as it takes; stops at the first
// read that brings nothing. Returns the bytes read.
int CZvCommands::ReadExact(std::uint8_t* buffer, std::int64_t count)
{
    std::int64_t done = 0;
    while (done < count && !IsCancelled()) {
        const int n = Receive(buffer + done, static_cast<int>(count - done));
        if (n <= 0) break;
        done += n;
    }
    return static_cast<int>(done);
}

// Reads and throws away the rest of an oversized reply, so that the next
// exchange starts on a clean line.
void CZvCommands::Drain(std::int64_t count)
{
    std::array<std::uint8_t, kDrainChunk> sink;
    while (count > 0 && !IsCancelled()) {
        const int n = Receive(sink.data(), static_cast<int>(std::min<std::int64_t>(count, kDrainChunk)));
        if (n <= 0) break;
        count -= n;
    }
}

NError_code CZvCommands::Transact(std::uint8_t command, std::span<const std::uint8_t> payload, int& received,
                                  std::span<std::uint8_t> buffer, int readTimeout, int overallTimeout,
                                  CCallback* callback)
{
    lastChecksumSize_ = 0;
    lastStatus_ = 0;
    if (payload.size() > kMaxPayload || readTimeout < 0 || buffer.data() == nullptr) return ecBadArgument;
    received = 0;
    CUse use(*this);
    if (!use.Granted()) return ecCommunication;
    if (!Begin()) return ecCancelled;
    try {
        return Exchange(command, payload, received, buffer, readTimeout, overallTimeout, callback);
    } catch (const StreamIO::CFileException&) {
        return IsCancelled() ? ecCancelled : ecCommunication;
    }
}

NError_code CZvCommands::Exchange(std::uint8_t command, std::span<const std::uint8_t> payload, int& received,
                                  std::span<std::uint8_t> buffer, int readTimeout, int overallTimeout,
                                  CCallback* callback)
{
    stream_.ClearInput();
    if (!stream_.SetTimeouts(readTimeout, readTimeout)) return ecCommunication;
    const auto frame = Frame(command, payload);
    if (Send(frame.data(), static_cast<int>(frame.size())) != static_cast<int>(frame.size())) {
        return ecCommunication;
    }
    const int status = ReceiveByte();
    if (status < 0) return ecCommunication;
    lastStatus_ = static_cast<std::uint8_t>(status);
    if (status == 0) return ecSuccess;
    if (status >= kFirstRefusal) {
        if (!buffer.empty()) buffer[0] = lastStatus_;
        return ecCommunication;
    }
    if (status != kExtendedStatus) return ReadBody(status, received, buffer, readTimeout, kNoBudget, nullptr);
    SExtendedHeader header;
    return ReadExtended(header, received, buffer, readTimeout, overallTimeout, callback);
}

// The rest of an extended reply: the header, then data and checksum into
// `buffer`, the checksum compared when everything fit.
NError_code CZvCommands::ReadExtended(SExtendedHeader& header, int& received, std::span<std::uint8_t> buffer,
                                      int readTimeout, int overallTimeout, CCallback* callback)
{
    std::array<std::uint8_t, kExtendedHeaderSize> bytes{};
    if (ReadExact(bytes.data(), kExtendedHeaderSize) != kExtendedHeaderSize) return ecCommunication;
    header = ParseExtendedHeader(bytes);
    lastChecksumSize_ = header.ChecksumBytes();
    const NError_code result = ReadBody(header.Total(), received, buffer, readTimeout, overallTimeout, callback);
    if (result != ecSuccess) return result;
    const auto data = std::span<const std::uint8_t>(buffer.data(), header.length);
    const auto checksum = std::span<const std::uint8_t>(buffer.data() + header.length, header.ChecksumBytes());
    return ChecksumMatches(header.kind, data, checksum) ? ecSuccess : ecChecksum;
}

// Reads the `total` bytes after the status byte (and header) in pieces of
// about a hundredth, so that progress and a cancel are seen while a long
// reply comes in. Each read waits at most readTimeout; the overall budget
// applies when overallTimeout >= 0 and >= 2 * readTimeout.
NError_code CZvCommands::ReadBody(std::int64_t total, int& received, std::span<std::uint8_t> buffer,
                                  int readTimeout, int overallTimeout, CCallback* callback)
{
    const auto capacity = static_cast<std::int64_t>(buffer.size());
    if (capacity < total) {
        received = ReadExact(buffer.data(), capacity);
        if (received < capacity) return ecCommunication;
        Drain(total - capacity);
        received = static_cast<int>(total);
        return ecBufferTooSmall;
    }
    const bool budget = overallTimeout >= 0 && overallTimeout >= 2 * static_cast<std::int64_t>(readTimeout);
    const std::int64_t start = clock_.NowMs();
    std::int64_t done = 0;
    bool overBudget = false;
    const std::int64_t piece = std::clamp<std::int64_t>(total / 100, kMinPiece, kMaxPiece);
    while (done < total && !IsCancelled()) {
        const int n = Receive(buffer.data() + done, static_cast<int>(std::min(total - done, piece)));
        done += std::max(n, 0);
        if (callback != nullptr && callback->WantsProgress()) {
            callback->OnProgress(static_cast<int>(done * 100 / total), kProgressTransfer, 0);
            callback->OnReplyBytes(buffer.first(static_cast<std::size_t>(done)), total);
        }
        if (n <= 0) break;
        overBudget = budget && overallTimeout - (clock_.NowMs() - start) <= readTimeout;
        if (overBudget) break;
    }
    received = static_cast<int>(done);
    if (done == total) return ecSuccess;
    // A reply cut off by the budget is still coming: the next exchange waits for its end.
    if (overBudget) unsettled_ = true;
    return IsCancelled() ? ecCancelled : ecCommunication;
}

// --- Command ---------------------------------------------------------------------

int CZvCommands::Command(std::uint8_t command, int payloadLength, std::span<std::uint8_t> buffer, int timeout)
{
    lastChecksumSize_ = 0;
    lastStatus_ = 0;
    if (payloadLength < 0 || payloadLength > kMaxPayload || timeout < 0 ||
        static_cast<std::size_t>(payloadLength) > buffer.size()) {
        return crBadArgument;
    }
    CUse use(*this);
    if (!use.Granted() || !Begin()) return crCommunication;
    try {
        if (!stream_.SetTimeouts(timeout, timeout)) return crCommunication;
        stream_.ClearInput();
        SendByte(kFrameBase + payloadLength);
        if (stream_.HasError()) return crCommunication;
        SendByte(command);
        if (stream_.HasError()) return crCommunication;
        if (payloadLength > 0 && Send(buffer.data(), payloadLength) != payloadLength) return crCommunication;
        return CommandReply(buffer, timeout);
    } catch (const StreamIO::CFileException&) {
        return crCommunication;
    }
}

// A reply that does not fit is drained and reported by its size (the
// announced count, or for an extended reply the buffer's size); one that
// does not arrive whole is a communication failure.
int CZvCommands::CommandReply(std::span<std::uint8_t> buffer, int timeout)
{
    const int status = ReceiveByte();
    if (status < 0) return crCommunication;
    lastStatus_ = static_cast<std::uint8_t>(status);
    if (status == 0 || status >= kFirstRefusal) return status;
    int received = 0;
    if (status != kExtendedStatus) {
        const NError_code result = ReadBody(status, received, buffer, timeout, kNoBudget, nullptr);
        return result == ecSuccess || result == ecBufferTooSmall ? status : crCommunication;
    }
    SExtendedHeader header;
    switch (ReadExtended(header, received, buffer, timeout, kNoBudget, nullptr)) {
    case ecSuccess: return static_cast<int>(header.length);
    case ecBufferTooSmall: return static_cast<int>(buffer.size());
    case ecChecksum: return crChecksum;
    default: return crCommunication;
    }
}

// --- plain writes and system commands ----------------------------------------------

bool CZvCommands::SendExpect(std::span<const std::uint8_t> bytes, std::uint8_t expected)
{
    CUse use(*this);
    if (!use.Granted() || !Begin()) return false;
    try {
        const int count = static_cast<int>(bytes.size());
        if (count > 0 && Send(bytes.data(), count) != count) return false;
        if (expected == 0) return true;
        return ReceiveByte() == expected;
    } catch (const StreamIO::CFileException&) {
        return false;
    }
}

int CZvCommands::SysCommand(std::uint8_t command, int payloadLength, std::span<std::uint8_t> data, int replyLength,
                            int timeout)
{
    constexpr int kMaxSysPayload = 30;
    constexpr int kMaxSysReply = 239;
    constexpr int kInnerTimeout = 50;
    if (payloadLength < 0 || payloadLength > kMaxSysPayload || replyLength > kMaxSysReply || timeout < 0 ||
        static_cast<std::size_t>(payloadLength) > data.size()) {
        return -1;
    }
    CUse use(*this);
    if (!use.Granted() || !Begin()) return -1;
    const auto frame = Frame(command, data.first(static_cast<std::size_t>(payloadLength)));
    bool lowered = false;
    try {
        stream_.ClearInput();
        if (Send(frame.data(), static_cast<int>(frame.size())) != static_cast<int>(frame.size())) return -1;
        if (replyLength == 0) return 0;
        stream_.SetTimeouts(timeout, timeout);
        const int count = ReceiveByte();
        if (count < 0 || count >= kFirstRefusal) return -1;
        // The reply must fit the caller's buffer whatever length it announces.
        if ((replyLength > 0 && count != replyLength) || static_cast<std::size_t>(count) > data.size()) return -1;
        int done = 0;
        while (done < count && !IsCancelled()) {
            const int b = ReceiveByte();
            if (b < 0) break;
            data[static_cast<std::size_t>(done++)] = static_cast<std::uint8_t>(b);
            if (done == 1 && timeout > kInnerTimeout) {
                // The rest of a short reply follows at once; do not wait long for it.
                stream_.SetTimeouts(kInnerTimeout, timeout);
                lowered = true;
            }
        }
        if (lowered) stream_.SetTimeouts(timeout, timeout);
        return done;
    } catch (const StreamIO::CFileException&) {
        if (lowered) {
            try {
                stream_.SetTimeouts(timeout, timeout);
            } catch (const StreamIO::CFileException&) {
            }
        }
        return -1;
    }
}

// --- traced transfers ---------------------------------------------------------------

int CZvCommands::Send(const void* bytes, int count)
{
    const int sent = stream_.Write(bytes, count);
    TraceBytes(stream_.GetName(), NTraceDirection::sent,
               std::span(static_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(std::max(sent, 0))));
    return sent;
}

void CZvCommands::SendByte(int b)
{
    stream_.WriteByte(b);
    if (stream_.HasError()) return;
    const auto byte = static_cast<std::uint8_t>(b);
    TraceBytes(stream_.GetName(), NTraceDirection::sent, std::span(&byte, 1));
}

int CZvCommands::Receive(void* buffer, int count)
{
    const int got = stream_.Read(buffer, count);
    TraceBytes(stream_.GetName(), NTraceDirection::received,
               std::span(static_cast<const std::uint8_t*>(buffer), static_cast<std::size_t>(std::max(got, 0))));
    return got;
}

int CZvCommands::ReceiveByte()
{
    const int b = stream_.ReadByte();
    if (b >= 0) {
        const auto byte = static_cast<std::uint8_t>(b);
        TraceBytes(stream_.GetName(), NTraceDirection::received, std::span(&byte, 1));
    }
    return b;
}

}  // namespace Device
