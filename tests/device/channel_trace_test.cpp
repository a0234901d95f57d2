// The command channel's trace for support: every byte that goes out or
// comes in reaches the installed sink, in order and with its direction,
// whichever kind of exchange moves it; without a sink nothing is traced.
#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "device/protocol/Trace.h"
#include "device/protocol/ZvCommands.h"
#include "support/ScriptedStream.h"

namespace {

using testsupport::Bytes;
using testsupport::ToBytes;

struct SChunk {
    std::u16string line;
    Device::NTraceDirection direction;
    Bytes bytes;
};

// Installs a sink that records what it is given, removed again at the end.
class CTraceLog {
public:
    CTraceLog()
    {
        Device::SetTraceSink([this](std::u16string_view line, Device::NTraceDirection direction,
                                    std::span<const std::uint8_t> bytes) {
            std::lock_guard guard(lock_);
            chunks.push_back({std::u16string(line), direction, Bytes(bytes.begin(), bytes.end())});
        });
    }
    ~CTraceLog() { Device::SetTraceSink(nullptr); }
    CTraceLog(const CTraceLog&) = delete;
    CTraceLog& operator=(const CTraceLog&) = delete;

    /// All bytes of one direction, in order.
    Bytes All(Device::NTraceDirection direction) const
    {
        Bytes all;
        for (const SChunk& c : chunks)
            if (c.direction == direction) all.insert(all.end(), c.bytes.begin(), c.bytes.end());
        return all;
    }

    std::vector<SChunk> chunks;

private:
    std::mutex lock_;
};

class ChannelTraceTest : public ::testing::Test {
protected:
    testsupport::ScriptedStream line;
    testsupport::FakeClock clock;
    Device::CZvCommands channel{line, clock};
    std::array<std::uint8_t, 64> buffer{};
    int received = 0;
};

TEST_F(ChannelTraceTest, EveryByteOfEveryKindOfExchangeIsTracedInOrder)
{
    CTraceLog log;
    const Bytes binaryReply{3, 7, 8, 9};
    const std::string textReply = "\x06" "Sonark Lab+;B;42;09020001;2.3.0\n";
    line.Reply(binaryReply);
    line.Reply(textReply);
    line.Reply(Bytes{'G'});
    line.Reply(Bytes{0});

    ASSERT_EQ(channel.Transact(23, Bytes{1, 2}, received, buffer, 1500, 80000, nullptr), Device::ecSuccess);
    ASSERT_TRUE(channel.TextCommand("@ID@", 2000));
    ASSERT_TRUE(channel.SendExpect(ToBytes("SC030202F8\r\n"), 'G'));
    // The driver's plain steps (a settings record after command 13).
    const Bytes record{0x11, 0x22, 0x33};
    ASSERT_EQ(channel.Send(record.data(), static_cast<int>(record.size())), 3);
    ASSERT_EQ(channel.ReceiveByte(), 0);

    EXPECT_EQ(log.All(Device::NTraceDirection::sent), line.written);
    Bytes expectedIn = binaryReply;
    expectedIn.insert(expectedIn.end(), textReply.begin(), textReply.end());
    expectedIn.push_back('G');
    expectedIn.push_back(0);
    EXPECT_EQ(log.All(Device::NTraceDirection::received), expectedIn);

    // The request comes before its reply, and the chunks name the line.
    ASSERT_FALSE(log.chunks.empty());
    EXPECT_EQ(log.chunks.front().direction, Device::NTraceDirection::sent);
    EXPECT_EQ(log.chunks.front().bytes, (Bytes{0xC2, 23, 1, 2}));
    for (const SChunk& c : log.chunks) {
        EXPECT_EQ(c.line, line.GetName());
        EXPECT_FALSE(c.bytes.empty());
    }
}

TEST_F(ChannelTraceTest, NothingIsTracedWithoutASinkOrAfterItWasRemoved)
{
    std::vector<SChunk> seen;
    {
        CTraceLog log;
        line.Reply(Bytes{0});
        ASSERT_EQ(channel.Transact(21, {}, received, buffer, 1500, 80000, nullptr), Device::ecSuccess);
        EXPECT_FALSE(log.chunks.empty());
    }
    line.Reply(Bytes{0});
    Device::SetTraceSink([&seen](std::u16string_view, Device::NTraceDirection, std::span<const std::uint8_t>) {
        seen.push_back({});
    });
    Device::SetTraceSink(nullptr);
    ASSERT_EQ(channel.Transact(21, {}, received, buffer, 1500, 80000, nullptr), Device::ecSuccess);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
