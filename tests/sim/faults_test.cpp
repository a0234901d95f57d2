// Injected faults change exactly the replies they are meant for.

#include <gtest/gtest.h>

#include "EngineHarness.h"

namespace {

using simtest::Bytes;
using simtest::EngineHarness;
using simtest::ParseExtended;
using sim::Model;

// The checksum is corrupted but the frame stays well formed: the kind is the configured one, and
// the data size still matches the announced length.
TEST(SimFaults, CorruptChecksumOfEveryExtendedReply)
{
    for (int kind : {1, 2, 4}) {
        SCOPED_TRACE(kind);
        sim::SimConfig c;
        c.checksum = kind;
        c.faults.crc = true;
        EngineHarness h(c, Model::LabPlus, 3);
        const auto e = ParseExtended(h.Command(17));
        ASSERT_EQ(e.kind, kind);
        EXPECT_FALSE(e.checksumOk);
        EXPECT_EQ(e.data.size(), e.length);
    }
}

// With onlyCommand set, command 12's reply keeps a correct checksum while command 17's is
// corrupted.
TEST(SimFaults, ChecksumFaultLimitedToOneCommand)
{
    sim::SimConfig c;
    c.faults.crc = true;
    c.faults.onlyCommand = 17;
    EngineHarness h(c, Model::LabPlus, 1);
    EXPECT_TRUE(ParseExtended(h.Command(12)).checksumOk);
    EXPECT_FALSE(ParseExtended(h.Command(17)).checksumOk);
}

TEST(SimFaults, SilenceCutsTheReplyAndTheNextRequestIsAnswered)
{
    sim::SimConfig c;
    c.faults.silenceAfter = 100;
    c.faults.onlyCommand = 17;
    EngineHarness h(c, Model::LabPlus, 3);
    // A second harness without faults, with the same model and object count, gives the reference
    // reply that the cut reply must be a prefix of.
    const Bytes whole = EngineHarness({}, Model::LabPlus, 3).Command(17);
    const Bytes cut = h.Command(17);
    ASSERT_EQ(cut.size(), 100u);
    EXPECT_EQ(cut, Bytes(whole.begin(), whole.begin() + 100));
    // After the cut, both a binary command and a text exchange are still answered, so the engine
    // does not stay stuck inside the lost reply.
    EXPECT_EQ(h.Command(23), (Bytes{2, 0x21, 0x21}));
    EXPECT_EQ(h.Text("ID").front(), 0x06);

    // With silenceAfter 0 the whole reply is lost, yet command 20 still runs and the engine is in
    // remote mode.
    sim::SimConfig mute;
    mute.faults.silenceAfter = 0;
    EngineHarness m(mute);
    EXPECT_TRUE(m.Command(20).empty());
    EXPECT_TRUE(m.Engine().RemoteMode());   // executed, only the answer is lost
}

TEST(SimFaults, RefusalStatusInsteadOfExecution)
{
    sim::SimConfig c;
    // The refuse map sends a chosen status byte, as the whole reply, in place of running that
    // command.
    c.faults.refuse[16] = 0xF5;
    c.faults.refuse[13] = 0xF0;
    EngineHarness h(c, Model::LabPlus, 2);
    EXPECT_EQ(h.Command(16, {0}), Bytes{0xF5});
    // Both objects remain, so the refused command 16 was not carried out.
    EXPECT_EQ(h.State().objects.size(), 2u);
    EXPECT_EQ(h.Command(13, {0x42, 0x01}), Bytes{0xF0});
    // Command 13 would otherwise leave the engine waiting for a following record. After the
    // refusal nothing is pending, and command 23 is answered normally.
    EXPECT_FALSE(h.Engine().HasPartial());   // no record is awaited after a refusal
    EXPECT_EQ(h.Command(23), (Bytes{2, 0x21, 0x21}));
}

TEST(SimFaults, OversizedReplies)
{
    sim::SimConfig c;
    // The oversized map appends that many 0xF7 bytes to the command's reply.
    c.faults.oversized[12] = 40;
    c.faults.oversized[20] = 5;
    c.faults.oversized[23] = 1;

    EngineHarness lab(c, Model::Lab);
    const Bytes settings = lab.Command(12);
    // The Lab short reply is a count byte followed by 59 settings bytes and 40 extra bytes. The
    // count is 99, which is 59 plus 40, so it includes the padding.
    ASSERT_EQ(settings.size(), 1 + 59 + 40u);
    EXPECT_EQ(settings[0], 99);
    EXPECT_EQ(Bytes(settings.begin() + 1, settings.begin() + 60), lab.State().settings);
    EXPECT_EQ(settings.back(), 0xF7);

    EngineHarness plus(c, Model::LabPlus);
    // On Lab+ the 40 extra bytes are counted in the extended length, and the checksum still covers
    // them.
    const auto e = ParseExtended(plus.Command(12));
    EXPECT_EQ(e.length, 362u);
    EXPECT_TRUE(e.checksumOk);
    // Command 20 normally answers with a zero count byte, so 5 extra bytes give a count of 5 and
    // five 0xF7 bytes. Command 23 grows from count 2 to count 3. Command 21, which has no entry in
    // the map, is unchanged.
    EXPECT_EQ(plus.Command(20), (Bytes{5, 0xF7, 0xF7, 0xF7, 0xF7, 0xF7}));
    EXPECT_EQ(plus.Command(23), (Bytes{3, 0x21, 0x21, 0xF7}));
    EXPECT_EQ(plus.Command(21), Bytes{0});
}

TEST(SimFaults, OversizedShortReplyTurnsExtendedPastItsLimit)
{
    sim::SimConfig c;
    // 59 settings bytes plus 200 extra bytes make 259, which no longer fits a one-byte count. The
    // Lab reply therefore switches to an extended frame of kind 2 with length 259.
    c.faults.oversized[12] = 200;
    EngineHarness lab(c, Model::Lab);
    const auto e = ParseExtended(lab.Command(12));
    EXPECT_EQ(e.kind, 2);
    EXPECT_EQ(e.length, 259u);
}

TEST(SimFaults, RequestSplitAcrossReadsGivesTheSameReply)
{
    EngineHarness whole({}, Model::Lab, 2);
    EngineHarness pieces({}, Model::Lab, 2);
    const Bytes expected = whole.Command(17);
    Bytes got;
    // Feeding bytes one at a time covers a text ID exchange followed by command 17. The engine
    // must keep partial input between calls and must not mix the two exchanges.
    for (std::uint8_t b : Bytes{0x10, 'I', 'D', '\r', 0xC0, 17}) {
        const Bytes out = pieces.Send(Bytes{b});
        got.insert(got.end(), out.begin(), out.end());
    }
    const Bytes idAnswer = simtest::ToBytes("\x06Sonark Lab;2.3.0;20417\r");
    ASSERT_GT(got.size(), idAnswer.size());
    EXPECT_EQ(Bytes(got.begin(), got.begin() + static_cast<long>(idAnswer.size())), idAnswer);
    EXPECT_EQ(Bytes(got.begin() + static_cast<long>(idAnswer.size()), got.end()), expected);
}

// The instrument takes the new rate, but the first bursts after it are lost
// (as when the port has not followed yet); later ones are served, and a
// request made before the switch is not affected.
TEST(SimFaults, DeafAfterTheRateChangeForNBursts)
{
    sim::SimConfig c;
    // A deafAfterSwitch of 2 drops the first two bursts after the rate change. Here those are the
    // lone 0x10 and the first command 23, so only the second command 23 and the following text
    // exchange are answered.
    c.faults.deafAfterSwitch = 2;
    EngineHarness h(c);
    const Bytes confirm = h.Send(simtest::ToBytes("\x10"));
    EXPECT_EQ(confirm, Bytes{0x06});
    // The rate line gets no answer until its second CR arrives. The confirmation then comes back,
    // and the new rate is taken.
    EXPECT_TRUE(h.Send(simtest::ToBytes("BR 200000\r")).empty());
    EXPECT_EQ(h.Send(simtest::ToBytes("\r")), simtest::ToBytes("BR 200000\r"));
    EXPECT_EQ(h.Engine().LinkRate(), 200000u);
    EXPECT_TRUE(h.Send(Bytes{0x10}).empty());
    EXPECT_TRUE(h.Command(23).empty());
    EXPECT_EQ(h.Command(23), (Bytes{2, 0x21, 0x21}));
    EXPECT_EQ(h.Text("BR ?"), simtest::ToBytes("\x06" "BR 200000\r"));
}

TEST(SimFaults, UnfinishedFrameIsDroppedAfterTheGap)
{
    EngineHarness h({});
    // The 0xC2 frame is left unfinished, so the engine holds it as partial input. AbortPartial
    // stands for the pause on the line and drops it, after which command 23 parses from a clean
    // start.
    EXPECT_TRUE(h.Send(Bytes{0xC2, 244, 16}).empty());
    EXPECT_TRUE(h.Engine().HasPartial());
    h.Engine().AbortPartial();
    EXPECT_EQ(h.Command(23), (Bytes{2, 0x21, 0x21}));
}

}  // namespace
