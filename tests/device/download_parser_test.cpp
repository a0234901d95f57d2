// The download reply: record layout, waveform length, and bounds.
#include <gtest/gtest.h>

#include <vector>

#include "base/ByteOrder.h"
#include "device/lab/DownloadParser.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// One record as the instrument lays it out: 2 bytes, L, H, block, w bytes
// of waveform, 2 bytes. `l` and `h` may be given to describe odd records.
void AppendRecord(Bytes& out, std::size_t blockSize, std::uint32_t id, const std::vector<std::uint16_t>& samples,
                  long l = -1, long h = -1)
{
    // The record this helper builds is 7 header bytes, the block, 2 bytes per sample, then 2
    // trailing bytes. For a 108-byte block with three samples that is 7 + 108 + 6 + 2 = 123 bytes.
    const std::size_t start = out.size();
    const std::size_t waveBytes = 2 * samples.size();
    // Bytes the helper never writes keep 0xEE: the two leading bytes and the two trailing bytes.
    out.resize(start + 7 + blockSize + waveBytes + 2, 0xEE);
    std::uint8_t* p = out.data() + start;
    // By default H is the block size and L is H + 2 + the waveform bytes, so the parser's waveform
    // length L - H - 2 gives back the samples. For example, 108 + 2 + 6 = 116 for three samples.
    // Passing l or h breaks that agreement on purpose.
    const std::uint16_t hv = static_cast<std::uint16_t>(h < 0 ? blockSize : static_cast<std::size_t>(h));
    const std::uint32_t lv = static_cast<std::uint32_t>(l < 0 ? hv + 2 + waveBytes : static_cast<std::size_t>(l));
    // L is written as a 24-bit value, low byte first, at bytes 2 to 4, and any higher bits are
    // dropped. With the default L the record spans L + 7 bytes.
    p[2] = static_cast<std::uint8_t>(lv);
    p[3] = static_cast<std::uint8_t>(lv >> 8);
    p[4] = static_cast<std::uint8_t>(lv >> 16);
    ByteOrder::Put16(p + 5, hv);
    // The block is zeroed before its first byte and the id at block offset 10 are set, so no 0xEE
    // filler remains inside it.
    std::fill(p + 7, p + 7 + blockSize, 0);
    p[7] = 0x21;
    ByteOrder::Put32(p + 7 + 10, id);
    // Samples follow the block directly, two bytes each.
    for (std::size_t i = 0; i < samples.size(); ++i) ByteOrder::Put16(p + 7 + blockSize + 2 * i, samples[i]);
}

// ParseDownload copies this identity into every object's texts, as the first test checks.
const Device::TIdentity kIdentity{u"Sonark Lab+", u"2.3.0", u"S9", u"HW", u"09000001", u"x"};

TEST(DownloadParser, RecordsBecomeObjectsWithSettingsAndIdentity)
{
    Bytes reply;
    // These three records cover a short waveform, an empty one and a long one, all with the
    // 108-byte blocks that the 322-byte settings go with.
    AppendRecord(reply, 108, 1, {2048, 2100, 1990});
    AppendRecord(reply, 108, 2, {});
    AppendRecord(reply, 108, 3, std::vector<std::uint16_t>(1000, 7));
    // Only the first and last settings bytes are marked, to show the whole record reaches each
    // object.
    Bytes settings(322);
    settings[2] = 42;
    settings[321] = 0x5A;

    const auto objects = Device::ParseDownload(reply, 108, settings, kIdentity);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].ObjectId(), 1u);
    EXPECT_EQ(objects[0].waveform, (std::vector<std::uint16_t>{2048, 2100, 1990}));
    EXPECT_TRUE(objects[1].waveform.empty());
    EXPECT_EQ(objects[2].ObjectId(), 3u);
    EXPECT_EQ(objects[2].waveform.size(), 1000u);
    EXPECT_EQ(objects[2].settings[2], 42);
    EXPECT_EQ(objects[2].settings[321], 0x5A);
    EXPECT_EQ(objects[2].texts, kIdentity);
}

// With 50-byte blocks, each object's block and settings are longer than the bytes given. Bytes
// past them, block[50] and settings[59], must read 0 and not 0xEE or 0x33.
TEST(DownloadParser, LabRecordsHaveFiftyByteBlocksAndTheRestZero)
{
    Bytes reply;
    AppendRecord(reply, 50, 11, {1, 2});
    AppendRecord(reply, 50, 12, {3});
    const Bytes settings(59, 0x33);
    const auto objects = Device::ParseDownload(reply, 50, settings, kIdentity);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1].ObjectId(), 12u);
    EXPECT_EQ(objects[1].waveform, (std::vector<std::uint16_t>{3}));
    EXPECT_EQ(objects[1].block[50], 0);
    EXPECT_EQ(objects[1].settings[58], 0x33);
    EXPECT_EQ(objects[1].settings[59], 0);
}

TEST(DownloadParser, TwoBytesOrFewerHoldNoObjects)
{
    // These are replies of zero, one and two bytes.
    for (const Bytes& reply : {Bytes{}, Bytes{1}, Bytes{0xAB, 0xCD}}) {
        EXPECT_TRUE(Device::SplitDownload(reply, 108).empty());
    }
}

TEST(DownloadParser, NonPositiveWaveformLengthMeansNoWaveform)
{
    Bytes reply;
    // Here L is 100 and H is 108, so 100 - 108 - 2 = -10. A negative length yields no samples and
    // does not stop the parse.
    AppendRecord(reply, 108, 5, {}, /*l=*/100, /*h=*/108);   // L - H - 2 < 0
    // Here 110 - 108 - 2 = 0.
    AppendRecord(reply, 108, 6, {}, /*l=*/110, /*h=*/108);   // = 0
    const auto records = Device::SplitDownload(reply, 108);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].samples.empty());
    EXPECT_TRUE(records[1].samples.empty());
}

TEST(DownloadParser, OddWaveformLengthDropsTheHalfSampleButKeepsTheRecordLength)
{
    Bytes reply;
    // With L = 55 the record spans 55 + 7 = 62 bytes, but 63 were written. Dropping the last byte
    // makes record 2 start exactly where L says, and the odd third waveform byte (half of sample
    // 20) is discarded.
    AppendRecord(reply, 50, 1, {10, 20}, /*l=*/50 + 2 + 3);   // w = 3 bytes
    reply.resize(reply.size() - 1);                            // the record is one byte shorter
    AppendRecord(reply, 50, 2, {30});
    const auto objects = Device::ParseDownload(reply, 50, {}, kIdentity);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].waveform, (std::vector<std::uint16_t>{10}));
    EXPECT_EQ(objects[1].ObjectId(), 2u);
}

TEST(DownloadParser, ARecordReachingPastTheBytesEndsTheParse)
{
    Bytes reply;
    AppendRecord(reply, 108, 1, {1, 2, 3});
    // Record 2's length reaches past the data, so the parse stops there. Record 3 is lost with it,
    // which leaves one record.
    AppendRecord(reply, 108, 2, {4, 5, 6}, /*l=*/0xFFFFFF);   // claims 16 MB
    AppendRecord(reply, 108, 3, {7});
    const auto records = Device::SplitDownload(reply, 108);
    ASSERT_EQ(records.size(), 1u);

    // Cut anywhere inside the last record: it is never taken.
    Bytes two;
    AppendRecord(two, 108, 1, {1});
    const std::size_t first = two.size();
    AppendRecord(two, 108, 2, {2, 3});
    // The cut runs from one byte into record 2 up to one byte short of its end.
    for (std::size_t cut = first + 1; cut < two.size(); ++cut) {
        EXPECT_EQ(Device::SplitDownload(std::span(two).first(cut), 108).size(), 1u) << cut;
    }
    EXPECT_EQ(Device::SplitDownload(two, 108).size(), 2u);
}

TEST(DownloadParser, ParsingStopsWhenTwoOrFewerBytesFollow)
{
    Bytes reply;
    AppendRecord(reply, 50, 1, {1});
    // Two trailing zero bytes are too few to begin another record.
    reply.push_back(0);
    reply.push_back(0);
    EXPECT_EQ(Device::SplitDownload(reply, 50).size(), 1u);
}

}  // namespace

// Whether the records hold the whole reply decides whether a download may
// count as complete: a record that runs past the data, or bytes too few to
// be one, leave an object that could not be read.
TEST(DownloadParser, CompletenessOfTheReply)
{
    Bytes two;
    AppendRecord(two, 108, 1, {1, 2, 3});
    AppendRecord(two, 108, 2, {4});
    Bytes cut = two;
    // Three bytes are removed from the end of record 2.
    cut.resize(cut.size() - 3);
    Bytes filler = two;
    // Forty 0xF7 bytes follow the last record. Read as a record header, bytes 2 to 4 give L =
    // 0xF7F7F7, which runs past the end.
    filler.insert(filler.end(), 40, 0xF7);
    Bytes runsPast;
    AppendRecord(runsPast, 50, 1, {1});
    // L = 5000 with no samples runs past the data.
    AppendRecord(runsPast, 50, 2, {}, 5000);
    const struct {
        const char* name;
        Bytes reply;
        std::size_t blockSize;
        std::size_t records;
        bool complete;
    } cases[] = {
        {"empty", {}, 108, 0, true},
        {"two bytes", {0, 0}, 108, 0, true},
        {"two records", two, 108, 2, true},
        {"two records and two trailing bytes", [&] { Bytes b = two; b.push_back(0); b.push_back(0); return b; }(), 108,
         2, true},
        {"second record cut", cut, 108, 1, false},
        {"filler after the last record", filler, 108, 2, false},
        {"length past the end", runsPast, 50, 1, false},
        {"three bytes, no record", {1, 2, 3}, 108, 0, false},
    };
    // Two leftover bytes still count as complete, but three do not, even with no record.
    for (const auto& c : cases) {
        const auto records = Device::SplitDownload(c.reply, c.blockSize);
        EXPECT_EQ(records.size(), c.records) << c.name;
        EXPECT_EQ(Device::DownloadIsComplete(c.reply, records), c.complete) << c.name;
    }
}

// The objects counted while the reply arrives: the records complete so far,
// and the whole reply's count from their mean size.
TEST(DownloadParser, ArrivingRecordsAreCountedFromThePrefix)
{
    // Each record is 7 + 50 + 200 + 2 = 259 bytes, so `record` is 259.
    Bytes same;
    for (std::uint32_t id = 1; id <= 10; ++id) AppendRecord(same, 50, id, std::vector<std::uint16_t>(100, 9));
    const std::size_t record = same.size() / 10;
    Bytes mixed;
    AppendRecord(mixed, 50, 1, std::vector<std::uint16_t>(100, 9));
    AppendRecord(mixed, 50, 2, std::vector<std::uint16_t>(300, 9));
    struct SCase {
        const char* name;
        const Bytes* reply;
        std::size_t received;
        Device::SArrivingRecords want;
    };
    // The expected count is the total size over the mean size of the whole records so far. In
    // mixed, records are 259 and 7 + 50 + 600 + 2 = 659 bytes, 918 in total. At 459 bytes only the
    // first is whole, so 918 / 259 ≈ 3.5 becomes 4. At the end, 2 records are counted.
    const SCase cases[] = {
        {"nothing yet", &same, 0, {0, 0}},
        {"the first record not yet whole", &same, record - 1, {0, 0}},
        {"the first record", &same, record, {1, 10}},
        {"half", &same, 5 * record + record / 2, {5, 10}},
        {"all", &same, same.size(), {10, 10}},
        {"a short record first: a guess that the end corrects", &mixed, mixed.size() / 2, {1, 4}},
        {"the end of mixed sizes", &mixed, mixed.size(), {2, 2}},
    };
    for (const SCase& c : cases) {
        // Only the received prefix is passed, together with the whole reply's size and the block
        // size.
        const auto got = Device::CountArrivingRecords(std::span(*c.reply).first(c.received), c.reply->size(), 50);
        EXPECT_EQ(got.complete, c.want.complete) << c.name;
        EXPECT_EQ(got.expected, c.want.expected) << c.name;
    }
}
