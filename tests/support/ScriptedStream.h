#pragma once
// An in-memory instrument line for byte-level tests of the device layer.
// Replies are queued as batches before the exchanges; a batch arrives with
// the first write after a ClearInput (a new request) or with a write while
// nothing is left to read, so the ClearInput before a request cannot eat
// its reply. Everything written is recorded. Each Read returns bytes from
// one chunk at most, an empty chunk is a read that times out, and an empty
// input is silence. An optional fake clock advances on every Read.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "device/protocol/Clock.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"

namespace testsupport {

class FakeClock : public Device::IClock {
public:
    std::int64_t NowMs() const override { return now; }
    std::int64_t now = 1000;
};

using Bytes = std::vector<std::uint8_t>;

inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

class ScriptedStream : public StreamIO::CIoStream {
public:
    /// The answer to the next request, as one chunk.
    void Reply(const Bytes& bytes) { pending_.push_back({bytes}); }
    void Reply(const std::string& text) { Reply(ToBytes(text)); }
    /// The answer to the next request, one chunk per read.
    void ReplyChunks(std::vector<Bytes> chunks) { pending_.push_back(std::move(chunks)); }
    /// No answer to the next request.
    void Silence() { pending_.push_back({Bytes{}}); }
    std::size_t PendingReplies() const { return pending_.size(); }

    /// Everything written so far.
    Bytes written;
    /// Time-outs of every SetTimeouts call, in order.
    std::vector<std::pair<int, int>> timeouts;
    /// Advanced by readStepMs on every Read when set.
    FakeClock* clock = nullptr;
    std::int64_t readStepMs = 0;
    /// Fault injection.
    bool throwOnRead = false;
    bool throwOnWrite = false;
    int writeLimit = -1;   // bytes a Write moves at most; -1 = all

    std::size_t Unread() const
    {
        std::size_t n = 0;
        for (const auto& c : input_) n += c.size();
        return n;
    }

    bool Reopen() override { return true; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    void ClearInput() override
    {
        input_.clear();
        newRequest_ = true;
    }
    bool SetTimeouts(int read, int write) override
    {
        timeouts.emplace_back(read, write);
        return true;
    }
    int Read(void* buffer, int count) override
    {
        ClearError();
        if (clock != nullptr) clock->now += readStepMs;
        if (throwOnRead) throw StreamIO::CFileException(StreamIO::errIoDevice, u"scripted");
        if (count <= 0) return 0;
        if (input_.empty()) return Nothing();
        Bytes& chunk = input_.front();
        if (chunk.empty()) {
            input_.pop_front();
            return Nothing();
        }
        const int n = std::min<int>(count, static_cast<int>(chunk.size()));
        std::copy_n(chunk.begin(), n, static_cast<std::uint8_t*>(buffer));
        chunk.erase(chunk.begin(), chunk.begin() + n);
        if (chunk.empty()) input_.pop_front();
        return n;
    }
    int Write(const void* buffer, int count) override
    {
        ClearError();
        if (throwOnWrite) throw StreamIO::CFileException(StreamIO::errIoDevice, u"scripted");
        const int n = writeLimit < 0 ? count : std::min(count, writeLimit);
        const auto* p = static_cast<const std::uint8_t*>(buffer);
        written.insert(written.end(), p, p + n);
        if (n == 0 && count > 0) SetError(StreamIO::errTimeout);
        // The instrument answers once it has been asked.
        if ((newRequest_ || input_.empty()) && !pending_.empty()) {
            for (auto& chunk : pending_.front()) input_.push_back(std::move(chunk));
            pending_.pop_front();
        }
        newRequest_ = false;
        return n;
    }

private:
    int Nothing()
    {
        SetError(StreamIO::errHandleEof);
        return 0;
    }

    bool open_ = true;
    bool newRequest_ = false;
    std::deque<std::vector<Bytes>> pending_;
    std::deque<Bytes> input_;
};

}  // namespace testsupport
