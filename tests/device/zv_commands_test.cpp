// The command channel byte by byte over a scripted line.
#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#include "device/Callback.h"
#include "device/protocol/ExtendedReply.h"
#include "device/protocol/ZvCommands.h"
#include "support/ScriptedStream.h"

namespace {

using testsupport::Bytes;
using testsupport::ToBytes;

// Builds an extended reply as the channel reads it: the 0xEF lead byte, the checksum kind, the
// data length in three bytes, the data, then as many checksum bytes as Device::ChecksumSize gives
// for the kind. Forty data bytes of kind 2 make 5 + 40 + 2 = 47 bytes.
Bytes Extended(std::uint8_t kind, const Bytes& data, bool corrupt = false)
{
    // The length goes low byte first over three bytes: 1000 becomes E8 03 00, the same header the
    // budget tests write by hand.
    Bytes out{0xEF, kind, static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(data.size() >> 8),
              static_cast<std::uint8_t>(data.size() >> 16)};
    // Reserved first: GCC 12 sees the insert below as past the end (-Warray-bounds) otherwise.
    out.reserve(out.size() + data.size() + 4);
    out.insert(out.end(), data.begin(), data.end());
    // Four bytes hold the largest checksum used here, kind 4. Only the first ChecksumSize(kind) of
    // them go out.
    std::uint8_t checksum[4] = {};
    Device::AppendChecksum(kind, data, checksum);
    out.insert(out.end(), checksum, checksum + Device::ChecksumSize(kind));
    // Flipping every bit of the last byte breaks the checksum whenever the kind has checksum
    // bytes. The mismatch tests get their bad replies this way.
    if (corrupt) out.back() ^= 0xFF;
    return out;
}

// Gives bytes 1, 2, ..., n, wrapping past 255. The distinct values let a test tell which part of a
// reply ended up where in the buffer.
Bytes Counting(std::size_t n)
{
    Bytes b(n);
    std::iota(b.begin(), b.end(), std::uint8_t{1});
    return b;
}

// Callback that records every reported percentage and checks that each report is for the transfer
// phase with no wait. The constructor's flag decides whether the channel may report to it at all.
class ProgressLog : public Device::CCallback {
public:
    explicit ProgressLog(bool wanted) { SetProgressWanted(wanted); }
    void OnProgress(int percent, int phase, int waitMs) override
    {
        percents.push_back(percent);
        EXPECT_EQ(phase, 1);   // kProgressTransfer
        EXPECT_EQ(waitMs, 0);
    }
    std::vector<int> percents;
};

// Each test gets a fresh scripted line and fake clock under one channel. received starts at -1 so
// a test can see whether Transact set it.
class ZvCommandsTest : public ::testing::Test {
protected:
    testsupport::ScriptedStream line;
    testsupport::FakeClock clock;
    Device::CZvCommands channel{line, clock};
    std::array<std::uint8_t, 64> buffer{};
    int received = -1;

    // t is the read timeout and T the overall budget, both in milliseconds. They are 1500 and
    // 80000 unless a test passes others.
    Device::NError_code Transact(std::uint8_t command, const Bytes& payload, std::span<std::uint8_t> into,
                                 int t = 1500, int T = 80000, Device::CCallback* cb = nullptr)
    {
        return channel.Transact(command, payload, received, into, t, T, cb);
    }
    // Most exchanges read into the 64-byte fixture buffer with the default times.
    Device::NError_code Transact(std::uint8_t command, const Bytes& payload = {})
    {
        return Transact(command, payload, buffer);
    }
};

// --- Transact ----------------------------------------------------------------------

TEST_F(ZvCommandsTest, RequestFrameAndEmptySuccess)
{
    // A lone status byte 0 is success with nothing received. The frames written in these tests
    // show the lead byte as 0xC0 plus the payload length, so 3 payload bytes give 0xC3 here.
    line.Reply(Bytes{0x00});
    EXPECT_EQ(Transact(22, {1, 2, 3}), Device::ecSuccess);
    EXPECT_EQ(line.written, (Bytes{0xC3, 22, 1, 2, 3}));
    EXPECT_EQ(received, 0);
    EXPECT_EQ(line.timeouts.back(), std::make_pair(1500, 1500));
}

TEST_F(ZvCommandsTest, FortySevenPayloadBytesGoOutFortyEightAreRefusedUnsent)
{
    line.Reply(Bytes{0x00});
    // 47 payload bytes give the lead byte 0xC0 + 47 = 0xEF. 48 bytes are refused before anything
    // is written.
    EXPECT_EQ(Transact(5, Bytes(47, 0xAA)), Device::ecSuccess);
    EXPECT_EQ(line.written.front(), 0xEF);
    line.written.clear();
    EXPECT_EQ(Transact(5, Bytes(48, 0xAA)), Device::ecBadArgument);
    EXPECT_TRUE(line.written.empty());
}

TEST_F(ZvCommandsTest, BadArgumentsSendNothing)
{
    // A negative read timeout and a default-constructed, empty destination are both refused before
    // the line is touched.
    EXPECT_EQ(Transact(12, {}, buffer, -1), Device::ecBadArgument);
    EXPECT_EQ(channel.Transact(12, {}, received, std::span<std::uint8_t>(), 1500, 80000, nullptr),
              Device::ecBadArgument);
    EXPECT_TRUE(line.written.empty());
}

TEST_F(ZvCommandsTest, ShortReplyIsReadIntoTheBuffer)
{
    // The first reply byte is the status, here a count of 5. Only the five bytes after it reach
    // the buffer.
    Bytes reply{5, 10, 20, 30, 40, 50};
    line.Reply(reply);
    EXPECT_EQ(Transact(23), Device::ecSuccess);
    EXPECT_EQ(received, 5);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 5), Bytes(reply.begin() + 1, reply.end()));
}

TEST_F(ZvCommandsTest, MissingOrIncompleteRepliesFail)
{
    line.Silence();
    EXPECT_EQ(Transact(23), Device::ecCommunication);   // no status byte
    // A count of 5 with only three bytes following fails, and received still reports the three
    // that came.
    line.Reply(Bytes{5, 1, 2, 3});
    EXPECT_EQ(Transact(23), Device::ecCommunication);
    EXPECT_EQ(received, 3);
    // 0xEF announces an extended reply, but only its kind byte and one of the three length bytes
    // arrive.
    line.Reply(Bytes{0xEF, 2, 10});
    EXPECT_EQ(Transact(17), Device::ecCommunication);   // header cut short
}

TEST_F(ZvCommandsTest, OversizedShortReplyIsDrainedAndTheNextExchangeWorks)
{
    // A count of 100 with 100 data bytes is read into 60 bytes of room. The first 60 are kept,
    // received reports the full 100, and the other 40 are read and dropped.
    Bytes reply{100};
    const Bytes data = Counting(100);
    reply.insert(reply.end(), data.begin(), data.end());
    std::array<std::uint8_t, 60> small{};
    line.Reply(reply);
    line.Reply(Bytes{2, 0x21, 0x22});
    EXPECT_EQ(Transact(12, {}, small), Device::ecBufferTooSmall);
    EXPECT_EQ(received, 100);
    EXPECT_EQ(Bytes(small.begin(), small.end()), Bytes(data.begin(), data.begin() + 60));
    // Nothing is left on the line. Otherwise the next exchange would take a leftover data byte as
    // its status instead of the 2 scripted after it.
    EXPECT_EQ(line.Unread(), 0u);
    EXPECT_EQ(Transact(23), Device::ecSuccess);
    EXPECT_EQ(buffer[0], 0x21);
}

TEST_F(ZvCommandsTest, OversizedExtendedReplyCountsItsChecksumAndIsDrained)
{
    std::array<std::uint8_t, 60> small{};
    line.Reply(Extended(2, Counting(100)));
    // 100 data bytes plus the two checksum bytes of kind 2 give received 102, although only 60
    // fit.
    EXPECT_EQ(Transact(17, {}, small), Device::ecBufferTooSmall);
    EXPECT_EQ(received, 102);
    EXPECT_EQ(line.Unread(), 0u);
}

TEST_F(ZvCommandsTest, RefusalStatusIsFailureWithTheStatusInTheBuffer)
{
    // 0xF5 is answered as a refusal. The exchange fails, and the status byte is both copied to the
    // buffer's first byte and kept for LastStatus.
    line.Reply(Bytes{0xF5});
    EXPECT_EQ(Transact(16, {0}), Device::ecCommunication);
    EXPECT_EQ(buffer[0], 0xF5);
    EXPECT_EQ(channel.LastStatus(), 0xF5);
}

TEST_F(ZvCommandsTest, RefusalWithoutRoomForTheStatusWritesNothing)
{
    // The zero-length view over guard is not refused as a bad argument, unlike the default span in
    // BadArgumentsSendNothing. The untouched guard byte shows that the status is not written past
    // the view.
    std::array<std::uint8_t, 2> guard{0x11, 0x22};
    line.Reply(Bytes{0xF0});
    EXPECT_EQ(Transact(20, {}, std::span(guard).first(0)), Device::ecCommunication);
    EXPECT_EQ(guard[0], 0x11);
    EXPECT_EQ(channel.LastStatus(), 0xF0);
}

TEST_F(ZvCommandsTest, ExtendedRepliesWithEachChecksumKind)
{
    const Bytes data = Counting(40);
    // Each kind adds its own number of checksum bytes, 1, 2 or 4, and received counts them. For 40
    // data bytes that gives 41, 42 and 44.
    for (const std::uint8_t kind : {1, 2, 4}) {
        line.Reply(Extended(kind, data));
        EXPECT_EQ(Transact(17), Device::ecSuccess) << int(kind);
        EXPECT_EQ(received, 40 + kind);
        EXPECT_EQ(channel.LastChecksumSize(), kind);
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 40), data);
    }
}

TEST_F(ZvCommandsTest, KindThreeIsReadWithoutChecksumBytes)
{
    // Were the 3 taken as checksum bytes, the read would wait for 3 more.
    line.Reply(Extended(3, Counting(10)));
    EXPECT_EQ(Transact(17), Device::ecSuccess);
    EXPECT_EQ(received, 10);
    EXPECT_EQ(channel.LastChecksumSize(), 0);
}

TEST_F(ZvCommandsTest, ChecksumMismatchKeepsAllBytes)
{
    const Bytes data = Counting(30);
    // The corrupted reply fails with ecChecksum, yet all 30 data bytes and 2 checksum bytes are
    // kept. reply.begin() + 5 skips the 0xEF, the kind byte and the three length bytes.
    const Bytes reply = Extended(2, data, true);
    line.Reply(reply);
    EXPECT_EQ(Transact(17), Device::ecChecksum);
    EXPECT_EQ(received, 32);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 32), Bytes(reply.begin() + 5, reply.end()));
}

TEST_F(ZvCommandsTest, StreamFailuresBecomeCommunicationFailures)
{
    // A thrown write, a thrown read and a short write all end as ecCommunication. In the short
    // write only one byte of the four-byte frame for command 12 with {1, 2} is accepted.
    line.Reply(Bytes{0});
    line.throwOnWrite = true;
    EXPECT_EQ(Transact(12), Device::ecCommunication);
    line.throwOnWrite = false;
    line.throwOnRead = true;
    EXPECT_EQ(Transact(12), Device::ecCommunication);
    line.throwOnRead = false;
    line.writeLimit = 1;
    EXPECT_EQ(Transact(12, {1, 2}), Device::ecCommunication);
}

// A reply that keeps trickling: each read brings 10 bytes and takes 1 s.
class BudgetTest : public ZvCommandsTest {
protected:
    // The line advances the shared fake clock by 1000 ms per read, so the channel's budget sees
    // time pass. The header announces kind 0 and 1000 data bytes, which then come as 100 chunks of
    // ten, chunk i filled with i.
    void SetUp() override
    {
        line.clock = &clock;
        line.readStepMs = 1000;
        std::vector<Bytes> chunks{Bytes{0xEF, 0, 0xE8, 0x03, 0}};   // K = 0, L = 1000
        for (int i = 0; i < 100; ++i) chunks.push_back(Bytes(10, static_cast<std::uint8_t>(i)));
        line.ReplyChunks(chunks);
    }
    // With 2000 bytes of room, only time ends these reads, never space.
    std::vector<std::uint8_t> big = std::vector<std::uint8_t>(2000);
};

TEST_F(BudgetTest, OverallBudgetEndsASlowReplyOnceNoMoreThanOneReadIsLeft)
{
    // Reads end at 1 s, 2 s, ...; after read k, 80 - k s are left, which is
    // at most 1.5 s from k = 79 on.
    EXPECT_EQ(Transact(17, {}, big, 1500, 80000), Device::ecCommunication);
    // 790 bytes are 79 chunks of ten, so the exchange ends as a failure before the 1000 announced
    // bytes arrive.
    EXPECT_EQ(received, 790);
}

TEST_F(BudgetTest, BudgetBelowTwiceTheReadTimeoutIsNotEnforced)
{
    // 2999 is below 2 * 1500, so the budget is ignored and all 1000 bytes arrive after 100 slow
    // reads.
    EXPECT_EQ(Transact(17, {}, big, 1500, 2999), Device::ecSuccess);
    EXPECT_EQ(received, 1000);
}

TEST_F(BudgetTest, NegativeBudgetIsNotEnforced)
{
    // A budget of -1 switches the budget off, and the whole reply is read.
    EXPECT_EQ(Transact(17, {}, big, 1500, -1), Device::ecSuccess);
    EXPECT_EQ(received, 1000);
}

TEST_F(BudgetTest, BudgetOfExactlyTwiceTheReadTimeoutIsEnforced)
{
    // 3000 - k * 1000 <= 1500 from the second read on.
    EXPECT_EQ(Transact(17, {}, big, 1500, 3000), Device::ecCommunication);
    // Only two chunks, 20 bytes, arrive before the exchange ends.
    EXPECT_EQ(received, 20);
}

TEST_F(ZvCommandsTest, ProgressIsReportedOnlyToCallbacksThatWantIt)
{
    // A 40-byte kind-0 reply in chunks of 10, 10 and 20 gives 10/40 = 25, 20/40 = 50 and 40/40 =
    // 100 percent.
    line.ReplyChunks({Bytes{0xEF, 0, 40, 0, 0}, Bytes(10, 1), Bytes(10, 2), Bytes(20, 3)});
    ProgressLog wanted(true);
    std::vector<std::uint8_t> big(100);
    EXPECT_EQ(Transact(17, {}, big, 1500, 80000, &wanted), Device::ecSuccess);
    EXPECT_EQ(wanted.percents, (std::vector<int>{25, 50, 100}));

    // The reply has the same size, but this callback did not ask for progress, so it hears
    // nothing.
    line.Reply(Extended(2, Counting(40)));
    ProgressLog quiet(false);
    EXPECT_EQ(Transact(17, {}, big, 1500, 80000, &quiet), Device::ecSuccess);
    EXPECT_TRUE(quiet.percents.empty());
}

// --- Command ------------------------------------------------------------------------------

TEST_F(ZvCommandsTest, CommandPassesStatusAndLengths)
{
    // Command takes its payload, here one byte, from the start of the same buffer that receives
    // the reply. So buffer[0] = 7 goes out after 0xC1 and 16.
    buffer[0] = 7;
    line.Reply(Bytes{0xF5});
    // A refusal status comes back as the return value itself.
    EXPECT_EQ(channel.Command(16, 1, buffer, 1000), 0xF5);
    EXPECT_EQ(line.written, (Bytes{0xC1, 16, 7}));

    line.Reply(Bytes{3, 9, 8, 7});
    // A short reply returns its count, and the three data bytes land at buffer[0] to buffer[2].
    EXPECT_EQ(channel.Command(23, 0, buffer, 1000), 3);
    EXPECT_EQ(buffer[2], 7);

    line.Reply(Extended(1, Counting(20)));
    // An extended reply returns its data length, 20, without the checksum byte. A checksum
    // mismatch returns crChecksum.
    EXPECT_EQ(channel.Command(17, 0, buffer, 1000), 20);
    line.Reply(Extended(1, Counting(20), true));
    EXPECT_EQ(channel.Command(17, 0, buffer, 1000), Device::crChecksum);
}

TEST_F(ZvCommandsTest, CommandDrainsOversizedReplies)
{
    std::array<std::uint8_t, 8> small{};
    Bytes reply{30};
    const Bytes data = Counting(30);
    reply.insert(reply.end(), data.begin(), data.end());
    line.Reply(reply);
    // The short reply announcing 30 returns 30 though only eight bytes fit, while the extended one
    // returns 8. In both cases the rest is drained off the line.
    EXPECT_EQ(channel.Command(23, 0, small, 1000), 30);
    EXPECT_EQ(line.Unread(), 0u);
    line.Reply(Extended(2, Counting(30)));
    EXPECT_EQ(channel.Command(17, 0, small, 1000), 8);
    EXPECT_EQ(line.Unread(), 0u);
}

// An oversized reply that stops before even the buffer is full did not
// arrive: it must not be reported by its size as if it had.
TEST_F(ZvCommandsTest, CommandReportsAnOversizedReplyCutShortAsFailure)
{
    std::array<std::uint8_t, 8> small{};
    Bytes shortReply{30};
    const Bytes few = Counting(5);
    shortReply.insert(shortReply.end(), few.begin(), few.end());
    line.Reply(shortReply);
    // Thirty bytes are announced and five sent, fewer than even the eight of room. The result is
    // crCommunication rather than a size.
    EXPECT_EQ(channel.Command(23, 0, small, 1000), Device::crCommunication);
    Bytes extended = Extended(2, Counting(30));
    extended.resize(5 + 5);   // status, header and five data bytes
    line.Reply(extended);
    EXPECT_EQ(channel.Command(17, 0, small, 1000), Device::crCommunication);
}

TEST_F(ZvCommandsTest, CommandFailures)
{
    // Three calls are refused before any write: a 48-byte payload, a negative timeout, and a
    // 3-byte payload in a 2-byte buffer. After that, silence and a thrown read each give
    // crCommunication.
    EXPECT_EQ(channel.Command(5, 48, buffer, 1000), Device::crBadArgument);
    EXPECT_EQ(channel.Command(5, 0, buffer, -1), Device::crBadArgument);
    std::array<std::uint8_t, 2> tiny{};
    EXPECT_EQ(channel.Command(5, 3, tiny, 1000), Device::crBadArgument);   // payload beyond the buffer
    EXPECT_TRUE(line.written.empty());
    line.Silence();
    EXPECT_EQ(channel.Command(12, 0, buffer, 1000), Device::crCommunication);
    line.throwOnRead = true;
    EXPECT_EQ(channel.Command(12, 0, buffer, 1000), Device::crCommunication);
}

// --- text exchanges ---------------------------------------------------------------------------

TEST_F(ZvCommandsTest, TextCommandFrame)
{
    // In CR mode the reply is 0x06 followed by a line ended by CR. The request is 0x10, the text
    // and CR, and GetAnswer gives the line without its CR.
    channel.SetLineMode(false);
    line.Reply("\x06" "Sonark Lab;HW1;S1;09000001;1.1.0\r");
    EXPECT_TRUE(channel.TextCommand("@ID@", 2000));
    EXPECT_EQ(line.written, ToBytes("\x10@ID@\r"));
    EXPECT_EQ(channel.GetAnswer(), "Sonark Lab;HW1;S1;09000001;1.1.0");
    EXPECT_EQ(line.timeouts.back(), std::make_pair(2000, 2000));
}

TEST_F(ZvCommandsTest, LineModesSplitTheSameBytesDifferently)
{
    // LF mode: the answer follows the first blank.
    channel.SetLineMode(true);
    line.Reply("\x06word 42\r\n");
    EXPECT_TRUE(channel.TextCommand("X", 1000));
    EXPECT_EQ(channel.GetAnswer(), "42");

    // CR mode: the whole line up to CR; the LF stays behind and the next
    // request's ClearInput discards it.
    channel.SetLineMode(false);
    line.Reply("\x06word 42\r\n");
    EXPECT_TRUE(channel.TextCommand("X", 1000));
    EXPECT_EQ(channel.GetAnswer(), "word 42");
    EXPECT_EQ(line.Unread(), 1u);
    line.Reply("\x06next\r");
    EXPECT_TRUE(channel.TextCommand("Y", 1000));
    EXPECT_EQ(channel.GetAnswer(), "next");
}

TEST_F(ZvCommandsTest, QuestionMarkFailsTextCommandButNotQuery)
{
    channel.SetLineMode(false);
    // A "?" answer makes TextCommand false, though GetAnswer still holds it. Query instead returns
    // its length 1 and copies it.
    line.Reply("\x06?\r");
    EXPECT_FALSE(channel.TextCommand("BR ?", 1000));
    EXPECT_EQ(channel.GetAnswer(), "?");
    std::array<char, 16> out{};
    line.Reply("\x06?\r");
    EXPECT_EQ(channel.Query("BR ?", out, 1000), 1);
    EXPECT_STREQ(out.data(), "?");
}

TEST_F(ZvCommandsTest, TextExchangeFailures)
{
    const struct {
        bool lfMode;
        const char* reply;   // nullptr: no acknowledge
    } cases[] = {
        {false, nullptr},
        {false, "\x06no end"},          // line never ends
        {true, "\x06" "abc\r"},         // LF mode: CR alone ends only at silence, and counts then
        {true, "\x06nospace\n"},        // LF line without blank
    };
    // expected[i] pairs with cases[i]. Only the LF-mode line ended by CR alone succeeds, once the
    // line falls silent.
    const bool expected[] = {false, false, true, false};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        channel.SetLineMode(cases[i].lfMode);
        if (cases[i].reply == nullptr) line.Silence();
        else line.Reply(cases[i].reply);
        EXPECT_EQ(channel.TextCommand("Q", 1000), expected[i]) << i;
    }
}

TEST_F(ZvCommandsTest, EmptyTextCommandIsTrueAfterAnyLine)
{
    channel.SetLineMode(false);
    // An empty command sends just 0x10 and CR. It succeeds even though the line holds a '?', and
    // leaves an empty answer.
    line.Reply("\x06whatever?\r");
    EXPECT_TRUE(channel.TextCommand("", 1000));
    EXPECT_EQ(line.written, ToBytes("\x10\r"));
    EXPECT_EQ(channel.GetAnswer(), "");
}

TEST_F(ZvCommandsTest, LongLinesEndAtTheLineBuffer)
{
    channel.SetLineMode(false);
    line.Reply("\x06" + std::string(2000, 'a') + "\r");
    // Of the 2000 characters sent, GetAnswer keeps 1022.
    EXPECT_TRUE(channel.TextCommand("Q", 1000));
    EXPECT_EQ(channel.GetAnswer().size(), 1022u);
}

TEST_F(ZvCommandsTest, QueryCopiesWhatFitsAndReturnsTheFullLength)
{
    channel.SetLineMode(false);
    std::array<char, 6> out{};
    line.Reply("\x06" "115200\r");
    // Query returns the full length 6 but copies only five characters and a terminator into six
    // chars of room.
    EXPECT_EQ(channel.Query("BR ?", out, 4000), 6);
    EXPECT_STREQ(out.data(), "11520");

    std::array<char, 1> tiny{'x'};
    // With room for one char there is no room for any text, so Query returns 0 and leaves the
    // array untouched.
    EXPECT_EQ(channel.Query("BR ?", tiny, 4000), 0);
    EXPECT_EQ(tiny[0], 'x');
    const std::size_t before = line.written.size();
    // An empty command answers "?" with length 1 without writing to the line.
    EXPECT_EQ(channel.Query("", out, 4000), 1);
    EXPECT_STREQ(out.data(), "?");
    EXPECT_EQ(line.written.size(), before);   // no exchange
}

TEST_F(ZvCommandsTest, QueryFailures)
{
    std::array<char, 32> out{};
    line.Silence();
    // Silence gives -1 and a thrown read gives 0. A thrown write makes TextCommand false.
    EXPECT_EQ(channel.Query("BR ?", out, 1000), -1);
    line.throwOnRead = true;
    EXPECT_EQ(channel.Query("BR ?", out, 1000), 0);
    line.throwOnRead = false;
    line.throwOnWrite = true;
    EXPECT_FALSE(channel.TextCommand("ID", 1000));
}

// --- SendExpect and SysCommand ------------------------------------------------------------------

TEST_F(ZvCommandsTest, SendExpect)
{
    // SendExpect writes the bytes and compares the byte read back with the expected one. Expecting
    // 0 needs no reply, so that call succeeds with nothing scripted, and only a short write fails
    // it.
    const Bytes probe = ToBytes("SC030202F8\r\n");
    line.Reply("G");
    EXPECT_TRUE(channel.SendExpect(probe, 'G'));
    line.Reply("N");
    EXPECT_FALSE(channel.SendExpect(probe, 'G'));
    EXPECT_TRUE(channel.SendExpect(probe, 0));
    line.writeLimit = 3;
    EXPECT_FALSE(channel.SendExpect(probe, 0));
}

TEST_F(ZvCommandsTest, SysCommandLowersTheReadTimeoutAfterTheFirstByte)
{
    // data holds the two payload bytes 16 and 2 and then receives the two reply bytes. The lead
    // byte 0xC2 matches the payload length.
    std::array<std::uint8_t, 8> data{16, 2};
    line.Reply(Bytes{2, 0xA1, 0xA2});
    EXPECT_EQ(channel.SysCommand(244, 2, data, 2, 4000), 2);
    EXPECT_EQ(line.written, (Bytes{0xC2, 244, 16, 2}));
    EXPECT_EQ(data[0], 0xA1);
    EXPECT_EQ(data[1], 0xA2);
    // The read timeout is 4000 ms for the status byte, 50 ms for the bytes after it, then 4000 ms
    // again.
    EXPECT_EQ(line.timeouts, (std::vector<std::pair<int, int>>{{4000, 4000}, {50, 4000}, {4000, 4000}}));
}

TEST_F(ZvCommandsTest, SysCommandFailures)
{
    std::array<std::uint8_t, 40> data{};
    // Three calls are refused before any write: 31 payload bytes, a wanted count of 240, and a
    // negative timeout.
    EXPECT_EQ(channel.SysCommand(244, 31, data, 1, 4000), -1);
    EXPECT_EQ(channel.SysCommand(244, 2, data, 240, 4000), -1);
    EXPECT_EQ(channel.SysCommand(244, 2, data, 1, -1), -1);
    EXPECT_TRUE(line.written.empty());
    // A wanted count of 0 returns 0 at once, with no reply read.
    EXPECT_EQ(channel.SysCommand(244, 2, data, 0, 4000), 0);   // no reply wanted
    line.Reply(Bytes{0xF3});
    // A refusal status and a count other than the one wanted both give -1.
    EXPECT_EQ(channel.SysCommand(244, 2, data, 1, 4000), -1);
    line.Reply(Bytes{2, 1, 2});
    EXPECT_EQ(channel.SysCommand(244, 2, data, 1, 4000), -1);   // count differs
    std::array<std::uint8_t, 4> small{};
    line.Reply(Bytes{9, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // With -1 as the wanted count, the 9-byte reply that would not fit the four-byte array gives
    // -1.
    EXPECT_EQ(channel.SysCommand(244, 0, small, -1, 4000), -1);   // would not fit
    line.throwOnRead = true;
    EXPECT_EQ(channel.SysCommand(244, 2, data, 1, 4000), -1);
}

}  // namespace

namespace {

// A line whose reads wait at a gate the test opens, so that one thread
// stays inside an exchange while another one tries its own.
class HeldLine : public testsupport::ScriptedStream {
public:
    // Marks that a read has begun, then blocks until Open. The lock is released before the
    // scripted read, so the test thread can still call WaitEntered and Open.
    int Read(void* buffer, int count) override
    {
        {
            std::unique_lock guard(lock_);
            entered_ = true;
            changed_.notify_all();
            changed_.wait(guard, [this] { return open_; });
        }
        return ScriptedStream::Read(buffer, count);
    }
    // Returns once any thread has entered Read and is held at the gate.
    void WaitEntered()
    {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [this] { return entered_; });
    }
    // Opens the gate for the held reader and for every later read. Nothing closes it again.
    void Open()
    {
        std::lock_guard guard(lock_);
        open_ = true;
        changed_.notify_all();
    }

private:
    // lock_ guards both flags, and changed_ wakes the waiters whenever either flag changes.
    std::mutex lock_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

// Two threads in the driver at once would mix their bytes on the line: the
// second is refused in every build (not only where asserts are compiled
// in), its exchange fails without a byte sent, and the first one goes on.
TEST(ZvCommandsThreads, ASecondThreadIsRefusedWithoutTouchingTheLine)
{
    HeldLine line;
    testsupport::FakeClock clock;
    Device::CZvCommands channel{line, clock};
    // The holder's exchange stays inside a read until Open, so the channel is in use while the
    // main thread tries its own exchanges.
    line.Reply(Bytes{0x00});
    std::array<std::uint8_t, 16> first{};
    int firstReceived = -1;
    // Starts as a failure so that a holder which never finishes cannot pass.
    Device::NError_code firstResult = Device::ecCommunication;
    std::thread holder([&] { firstResult = channel.Transact(0x11, {}, firstReceived, first, 1500, 80000, nullptr); });
    line.WaitEntered();
    // Holds whatever the holder had written by the time it was held. The refused calls must add
    // nothing to it.
    const Bytes before = line.written;
    std::array<std::uint8_t, 16> second{};
    int secondReceived = -1;
    EXPECT_EQ(channel.Transact(0x12, {}, secondReceived, second, 1500, 80000, nullptr), Device::ecCommunication);
    EXPECT_FALSE(channel.TextCommand("ID", 500));
    EXPECT_EQ(line.written, before) << "nothing of the second thread went out";
    // One refused Transact and one refused TextCommand make two.
    EXPECT_EQ(channel.RefusedUses(), 2);
    line.Open();
    // join also makes the holder's write of firstResult visible to the check below.
    holder.join();
    EXPECT_EQ(firstResult, Device::ecSuccess);
    // Once the first thread is out, another one may use the channel.
    line.Reply(Bytes{0x00});
    // A new exchange on this thread succeeds once the holder has left.
    EXPECT_EQ(channel.Transact(0x13, {}, secondReceived, second, 1500, 80000, nullptr), Device::ecSuccess);
}

}  // namespace
