// Binary commands of the simulated instrument, checked on the reply bytes.

#include <gtest/gtest.h>

#include "Bytes.h"
#include "EngineHarness.h"

namespace {

using simtest::Bytes;
using simtest::EngineHarness;
using simtest::ParseExtended;
using sim::Model;

// One download record as ParseRecords cuts it: the field l comes from three bytes put together low
// byte first, and waveform holds the samples read two bytes at a time between the block and the
// trailer.
struct Record {
    std::uint16_t number;
    std::uint32_t l;
    std::uint16_t h;
    Bytes block;
    std::vector<std::uint16_t> waveform;
    bool trailerOk;
};

// Reads download records the way the layout defines them, with every length
// checked against the bytes present.
std::vector<Record> ParseRecords(const Bytes& data, std::size_t blockSize)
{
    // Each record is a 2-byte number, the 3-byte l, the 2-byte h, blockSize block bytes, l - h - 2
    // waveform bytes, then a 2-byte trailer. For example, a Lab+ record (108-byte block) with 100
    // samples has l = 310, so it carries 200 waveform bytes and spans 7 + 108 + 200 + 2 = 317
    // bytes.
    std::vector<Record> records;
    std::size_t p = 0;
    while (p < data.size()) {
        // The failed expectation names the offset, and the break that follows stops the loop
        // before it reads past the end.
        EXPECT_GE(data.size() - p, 7 + blockSize + 2) << "record header at " << p;
        if (data.size() - p < 7 + blockSize + 2) break;
        Record r;
        r.number = sim::Get16(&data[p]);
        r.l = data[p + 2] | (data[p + 3] << 8) | (data[p + 4] << 16);
        r.h = sim::Get16(&data[p + 5]);
        r.block.assign(data.begin() + static_cast<long>(p + 7), data.begin() + static_cast<long>(p + 7 + blockSize));
        // Comparing first keeps the unsigned subtraction from wrapping when l is no more than h +
        // 2, as for an object without a waveform.
        const std::size_t wave = r.l > r.h + 2u ? r.l - r.h - 2 : 0;
        const std::size_t end = p + 7 + blockSize + wave;
        EXPECT_LE(end + 2, data.size());
        if (end + 2 > data.size()) break;
        // Stepping while k + 1 < end reads only whole two-byte samples.
        for (std::size_t k = p + 7 + blockSize; k + 1 < end; k += 2) r.waveform.push_back(sim::Get16(&data[k]));
        const std::uint16_t trailer = sim::Get16(&data[end]);
        // The trailer covers the whole record from its number to the last waveform byte.
        r.trailerOk = trailer == sim::Crc16Arc(std::span(data).subspan(p, end - p));
        records.push_back(std::move(r));
        // The next record starts right after this record's trailer.
        p = end + 2;
    }
    return records;
}

// The Lab reply is one length byte, 59, followed by the 59 settings bytes, 60 bytes in all. Lab+
// answers with an extended reply whose kind follows settingsChecksum and whose 322 data bytes are
// the record.
TEST(SimSettings, LabSendsAShortReplyLabPlusAnExtendedOne)
{
    EngineHarness lab({}, Model::Lab);
    const Bytes reply = lab.Command(12);
    ASSERT_EQ(reply.size(), 60u);
    EXPECT_EQ(reply[0], 59);
    EXPECT_EQ(Bytes(reply.begin() + 1, reply.end()), lab.State().settings);

    for (int kind : {1, 2, 4}) {
        SCOPED_TRACE(kind);
        sim::SimConfig c;
        c.settingsChecksum = kind;
        EngineHarness plus(c, Model::LabPlus);
        const auto e = ParseExtended(plus.Command(12));
        EXPECT_EQ(e.kind, kind);
        EXPECT_EQ(e.length, 322u);
        EXPECT_TRUE(e.checksumOk);
        EXPECT_EQ(e.data, plus.State().settings);
    }
}

// Slots of 49 bytes start at offset 67, so slot 3's second byte sits at 67 + 147 + 1 = 215.
TEST(SimSettings, FreshLabPlusRecordHoldsCounterCurvesAndReboundValues)
{
    EngineHarness h({});
    const Bytes& s = h.State().settings;
    EXPECT_EQ(sim::Get32(&s[2]), 1u);
    EXPECT_EQ(s[67], 0x21);    // slot 0: float encoding
    EXPECT_EQ(s[68], 1);       // exponential
    EXPECT_EQ(s[67 + 3 * 49 + 1], 255);   // slot 3 empty
    EXPECT_EQ(sim::Get16(&s[312]), 400);
}

class SimWriteSettings : public ::testing::TestWithParam<Model> {};

// The size goes out low byte first. The engine answers 0 to the request, stays silent while the
// record arrives, and answers 0 again once the last byte completes it.
TEST_P(SimWriteSettings, StatusThenRawRecordThenZero)
{
    EngineHarness h({}, GetParam());
    const std::size_t size = sim::SettingsSize(GetParam());
    EXPECT_EQ(h.Command(13, {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8)}), Bytes{0});
    // The record is raw data even where it holds bytes that start requests.
    Bytes record(size);
    // The values wrap modulo 256. Setting the first two bytes to 0xC3 and 0x10 then puts a frame
    // head and a text request at the start of the record.
    for (std::size_t i = 0; i < size; ++i) record[i] = static_cast<std::uint8_t>(0x10 + i * 7);
    record[0] = 0xC3;
    record[1] = 0x10;
    const Bytes head(record.begin(), record.end() - 1);
    EXPECT_TRUE(h.Send(head).empty());
    EXPECT_EQ(h.Send(Bytes{record.back()}), Bytes{0});
    EXPECT_EQ(h.State().settings, record);
    EXPECT_TRUE(h.Engine().TakeStateChanged());
}

INSTANTIATE_TEST_SUITE_P(Models, SimWriteSettings, ::testing::Values(Model::Lab, Model::LabPlus));

// 59 is the Lab record size, which is wrong for Lab+, and a one-byte payload has the wrong shape.
// Both are refused and nothing is taken.
TEST(SimSettings, WrongRecordLengthIsRefusedAndTheBytesAreNotTaken)
{
    EngineHarness h({}, Model::LabPlus);
    const Bytes before = h.State().settings;
    EXPECT_EQ(h.Command(13, {59, 0}), Bytes{sim::refBadPayload});
    EXPECT_EQ(h.Command(13, {0x42}), Bytes{sim::refBadPayload});
    EXPECT_EQ(h.State().settings, before);
    EXPECT_EQ(h.Text("ID").front(), 0x06);   // back to reading requests
}

// 30 of the 59 bytes are sent before the abort. Command 23 then gets its normal reply, which shows
// the engine has left the record state.
TEST(SimSettings, IncompleteRecordChangesNothing)
{
    EngineHarness h({}, Model::Lab);
    const Bytes before = h.State().settings;
    h.Command(13, {59, 0});
    h.Send(Bytes(30, 0xAA));
    h.Engine().AbortPartial();
    EXPECT_EQ(h.State().settings, before);
    EXPECT_FALSE(h.Engine().TakeStateChanged());
    EXPECT_EQ(h.Command(23), (Bytes{2, 0x21, 0x21}));
}

// Command 17 answers with an extended reply of kind 2 holding one record per stored object. 100
// samples give l = 2 + n + 200, and the counter is one past the last id, 5 + 1 = 6.
TEST(SimDownload, RecordsCarryTheStoredObjects)
{
    for (const Model model : {Model::Lab, Model::LabPlus}) {
        SCOPED_TRACE(static_cast<int>(model));
        EngineHarness h({}, model, 5, 100);
        const auto e = ParseExtended(h.Command(17));
        ASSERT_EQ(e.kind, 2);
        EXPECT_TRUE(e.checksumOk);
        const std::size_t n = sim::BlockSize(model);
        const auto records = ParseRecords(e.data, n);
        ASSERT_EQ(records.size(), 5u);
        for (std::size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(records[i].number, i);
            EXPECT_EQ(records[i].h, n);
            EXPECT_EQ(records[i].l, 2 + n + 200);
            EXPECT_EQ(records[i].block, h.State().objects[i].block);
            EXPECT_EQ(records[i].waveform, h.State().objects[i].waveform);
            EXPECT_TRUE(records[i].trailerOk);
            EXPECT_EQ(sim::Get32(&records[i].block[10]), i + 1);   // object ids from 1
        }
        EXPECT_EQ(h.State().ObjectCounter(), 6u);
    }
}

// Without samples, l is 108 + 2 = 110 and no waveform bytes follow the block.
TEST(SimDownload, ObjectWithoutWaveformHasLEqualHPlusTwo)
{
    EngineHarness h({}, Model::LabPlus, 2, 0);
    const auto records = ParseRecords(ParseExtended(h.Command(17)).data, 108);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].l, 110u);
    EXPECT_TRUE(records[0].waveform.empty());
}

// The extended header carries kind 2 and a zero length, followed by only the two checksum bytes.
TEST(SimDownload, EmptyInstrumentSendsNoDataOnlyTheChecksum)
{
    EngineHarness h({});
    EXPECT_EQ(h.Command(17), (Bytes{0xEF, 2, 0, 0, 0, 0, 0}));
}

// Kinds 1, 2 and 4 carry that many checksum bytes, while kinds 0 and 3 carry none. With no bytes
// ParseExtended compares 0, so checksumOk holds only if ChecksumOfKind gives 0 for those kinds.
TEST(SimDownload, ChecksumKinds)
{
    struct Case {
        int kind;
        std::size_t width;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{4, 4}, Case{0, 0}, Case{3, 0}}) {
        SCOPED_TRACE(c.kind);
        sim::SimConfig config;
        config.checksum = c.kind;
        EngineHarness h(config, Model::Lab, 3, 10);
        const auto e = ParseExtended(h.Command(17));
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.checksum.size(), c.width);
        EXPECT_TRUE(e.checksumOk);
        EXPECT_EQ(ParseRecords(e.data, 50).size(), 3u);
    }
}

// Payload 0 removes every object, yet the counter stays at 5 after objects 1 to 4, and a download
// then sends the empty reply.
TEST(SimDelete, RemovesObjectsAndKeepsTheCounter)
{
    EngineHarness h({}, Model::LabPlus, 4);
    EXPECT_EQ(h.Command(16, {0}), Bytes{0});
    EXPECT_TRUE(h.State().objects.empty());
    EXPECT_EQ(h.State().ObjectCounter(), 5u);
    EXPECT_TRUE(h.Engine().TakeStateChanged());
    EXPECT_EQ(h.Command(17), (Bytes{0xEF, 2, 0, 0, 0, 0, 0}));
}

TEST(SimCommands, PayloadShapeIsChecked)
{
    struct Case {
        std::uint8_t command;
        Bytes payload;
    };
    // Each case pairs a command with a payload of the wrong length. Every one must be refused and
    // leave the single stored object in place.
    const Case cases[] = {{16, {}},   {16, {2}},       {12, {0}},    {17, {1}},     {20, {0}},
                          {23, {0}},  {22, {1, 2, 3}}, {244, {16}},  {244, {5, 0}}, {13, {1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        EngineHarness h({}, Model::LabPlus, 1);
        EXPECT_EQ(h.Command(c.command, c.payload), Bytes{sim::refBadPayload});
        EXPECT_EQ(h.State().objects.size(), 1u);
    }
    EngineHarness h({});
    EXPECT_EQ(h.Command(99), Bytes{sim::refUnknownCommand});
}

// Commands 23 and 24 answer with a length byte of 2 followed by the two configured bytes.
TEST(SimCommands, StructureVersions)
{
    sim::SimConfig c;
    c.structure23[0] = 0x21;
    c.structure23[1] = 0x20;
    c.structure24[0] = 0x13;
    c.structure24[1] = 0x13;
    EngineHarness h(c);
    EXPECT_EQ(h.Command(23), (Bytes{2, 0x21, 0x20}));
    EXPECT_EQ(h.Command(24), (Bytes{2, 0x13, 0x13}));
}

// Command 244 with {16, 5} sets the remote timeout to 5 seconds, and after {17, 0} it reads 0.
// Both times the reply is {1, 0}.
TEST(SimCommands, RemoteModeAndRemoteTimeout)
{
    EngineHarness h({});
    EXPECT_EQ(h.Command(20), Bytes{0});
    EXPECT_TRUE(h.Engine().RemoteMode());
    EXPECT_EQ(h.Command(244, {16, 5}), (Bytes{1, 0}));
    EXPECT_EQ(h.Engine().RemoteTimeoutSeconds(), 5);
    EXPECT_EQ(h.Command(244, {17, 0}), (Bytes{1, 0}));
    EXPECT_EQ(h.Engine().RemoteTimeoutSeconds(), 0);
    EXPECT_EQ(h.Command(21), Bytes{0});
    EXPECT_FALSE(h.Engine().RemoteMode());
}

// The instrument time is sent one hour past the host clock, so the offset is 3600. With the clock
// moved 100 s on, the reading taken in remote mode is stamped kHostClock + 100 + 3600 = kHostClock
// + 3700, read from data offset 4.
TEST(SimClock, LabPlusKeepsTheOffsetAndStampsReadingsWithIt)
{
    EngineHarness h({});
    Bytes payload(8);
    sim::Put64(payload.data(), simtest::kHostClock + 3600);
    EXPECT_EQ(h.Command(22, payload), Bytes{0});
    EXPECT_TRUE(h.State().clockSet);
    EXPECT_EQ(h.State().clockOffset, 3600);
    EXPECT_TRUE(h.Engine().TakeStateChanged());

    h.SetClock(simtest::kHostClock + 100);
    h.Command(20);
    const auto e = ParseExtended(h.Command(5, {1, 0xFF, 0xFF, 2, 0, 0, 1, 0}));
    ASSERT_GE(e.data.size(), 12u);
    EXPECT_EQ(static_cast<std::int64_t>(sim::Get64(&e.data[2 + 2])), simtest::kHostClock + 3700);
}

// Lab refuses command 22 as not for its model and leaves clockSet false.
TEST(SimClock, LabHasNoClockCommand)
{
    EngineHarness h({}, Model::Lab);
    Bytes payload(8);
    EXPECT_EQ(h.Command(22, payload), Bytes{sim::refNotThisModel});
    EXPECT_FALSE(h.State().clockSet);
}

}  // namespace
