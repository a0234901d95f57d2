#pragma once
// The command channel on one instrument stream: short binary commands whose
// replies may carry large CRC-checked blocks, and text commands answered by
// one line. Every exchange is request-then-reply; nothing arrives unasked.
// Stream failures (CFileException) never leave an exchange: they become its
// failure value. Nothing is retried here.
//
// One thread at a time: the device thread while searching, afterwards the
// thread of the instrument job that holds the driver. Every exchange checks
// this (a second thread entering while one is inside is a programming
// error and stops a debug build). A cancel token, when set, ends an
// exchange at its next step; its action should also end a read that is
// waiting right now (see CZvDevice::CCancelScope). The instrument goes on
// sending the reply of a cancelled exchange (or of one whose overall time
// ran out), so the next exchange first reads the line until it falls quiet.

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "device/protocol/Clock.h"
#include "device/protocol/ErrorCode.h"

class CCancelToken;

namespace StreamIO {
class CIoStream;
}

namespace Device {

class CCallback;
struct SExtendedHeader;

/// Results of Command (the values below 240 are reply bytes or lengths).
enum NCommandResult : int {
    crChecksum = 250,
    crCommunication = 252,
    crBadArgument = 254,
};

class CZvCommands {
public:
    /// The stream is not owned and must outlive the channel. Starts in LF mode.
    explicit CZvCommands(StreamIO::CIoStream& stream, const IClock& clock = SteadyClock());

    /// One binary exchange: request 0xC0+n, command, payload; the reply goes
    /// into `buffer` (data then checksum bytes for an extended reply).
    /// readTimeout t bounds each read; an overall budget T ≥ 2t (and T ≥ 0)
    /// ends a slow extended reply once no more than t is left of it.
    /// received = bytes of the reply read (or announced, for result 12).
    /// Results: 0; 1 payload over 47 bytes, t < 0 or no buffer; 6 no or short
    /// answer, write failure or refusal (status in buffer[0] when it has
    /// room); 12 reply larger than the buffer, rest drained; 13 checksum.
    /// Progress goes to `callback` (may be null) when it wants it.
    NError_code Transact(std::uint8_t command, std::span<const std::uint8_t> payload, int& received,
                         std::span<std::uint8_t> buffer, int readTimeout, int overallTimeout,
                         CCallback* callback);

    /// The same frame for callers that take a result below 240 as success.
    /// `buffer` holds the payload (first n bytes) and receives the reply.
    /// Returns 0 or the refusal status 0xF0-0xFF, the number of data bytes,
    /// or 250 checksum, 252 communication, 254 bad argument.
    int Command(std::uint8_t command, int payloadLength, std::span<std::uint8_t> buffer, int timeout);

    /// Text command; the answer (up to its first CR) is kept in GetAnswer().
    /// False when the exchange fails or the answer contains '?'.
    bool TextCommand(std::string_view text, int timeout);
    const std::string& GetAnswer() const { return answer_; }

    /// Text command for callers that judge the answer themselves. Copies at
    /// most out.size() - 1 characters and a terminating zero; returns the
    /// full answer length, -1 when the exchange failed, 0 on a stream failure
    /// or when out has fewer than 2 characters. An empty text answers "?".
    int Query(std::string_view text, std::span<char> out, int timeout);

    /// Writes the bytes; with expected ≠ 0 one reply byte must equal it.
    bool SendExpect(std::span<const std::uint8_t> bytes, std::uint8_t expected);

    /// A short system command: payload = first n bytes of `data` (n ≤ 30);
    /// the reply's count byte must equal replyLength when that is > 0, and
    /// the reply bytes go to `data`. replyLength 0: nothing is read.
    /// Returns the bytes received, or -1.
    int SysCommand(std::uint8_t command, int payloadLength, std::span<std::uint8_t> data, int replyLength,
                   int timeout);

    /// true: a reply line ends at LF; false: at CR. No exchange.
    void SetLineMode(bool lfMode) { lfMode_ = lfMode; }
    bool GetLineMode() const { return lfMode_; }

    /// Checksum bytes at the end of the last reply (0 unless extended with
    /// K = 1, 2 or 4): received minus this is the data length.
    int LastChecksumSize() const { return lastChecksumSize_; }
    /// Status byte of the last binary reply (0 when none came).
    std::uint8_t LastStatus() const { return lastStatus_; }

    StreamIO::CIoStream& Stream() { return stream_; }

    /// Plain transfers on the line, traced like the exchanges (Trace.h), for
    /// the driver's steps outside the frames: the settings record after
    /// command 13, the boot loader's reply. They fail as the stream does.
    int Send(const void* bytes, int count);
    void SendByte(int b);
    int Receive(void* buffer, int count);
    /// One byte, or -1 when none came.
    int ReceiveByte();

    /// Exchanges stop at their next step once `token` is cancelled (Transact
    /// then returns ecCancelled). Null: no token. Set and cleared by the
    /// thread that uses the channel.
    void SetCancelToken(const CCancelToken* token) { cancel_ = token; }
    bool IsCancelled() const;

    /// Marks the calling thread as the channel's user for its lifetime.
    /// Nested use by the same thread is fine; a second thread is not
    /// granted the channel (its exchange fails at once).
    class CUse {
    public:
        explicit CUse(CZvCommands& channel);
        ~CUse();
        CUse(const CUse&) = delete;
        CUse& operator=(const CUse&) = delete;
        bool Granted() const { return granted_; }

    private:
        CZvCommands& channel_;
        bool outer_;
        bool granted_;
    };
    /// How many exchanges were refused because another thread was inside
    /// the channel (a programming error, noticed in every build). Any thread.
    int RefusedUses() const { return refusedUses_; }

private:
    /// Opens an exchange: false when the cancel token is set. A line left
    /// unsettled by a cancelled exchange is settled first.
    bool Begin();
    void Settle();

    NError_code Exchange(std::uint8_t command, std::span<const std::uint8_t> payload, int& received,
                         std::span<std::uint8_t> buffer, int readTimeout, int overallTimeout, CCallback* callback);
    NError_code ReadExtended(SExtendedHeader& header, int& received, std::span<std::uint8_t> buffer,
                             int readTimeout, int overallTimeout, CCallback* callback);
    NError_code ReadBody(std::int64_t total, int& received, std::span<std::uint8_t> buffer, int readTimeout,
                         int overallTimeout, CCallback* callback);
    int ReadExact(std::uint8_t* buffer, std::int64_t count);
    void Drain(std::int64_t count);
    int CommandReply(std::span<std::uint8_t> buffer, int timeout);

    bool TextExchange(std::string_view text, int timeout, std::size_t lineSize, std::string& answer);
    bool ReadLine(std::size_t lineSize, std::string& line);

    StreamIO::CIoStream& stream_;
    const IClock& clock_;
    std::string answer_;
    const CCancelToken* cancel_ = nullptr;
    std::atomic<std::thread::id> user_{};
    std::atomic<int> refusedUses_{0};
    // An exchange was cancelled: the instrument may still be sending.
    bool unsettled_ = false;
    bool lfMode_ = true;
    int lastChecksumSize_ = 0;
    std::uint8_t lastStatus_ = 0;
};

}  // namespace Device
