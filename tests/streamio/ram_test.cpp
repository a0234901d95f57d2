/*
 * Tests RAM-disk files through CRamStream. It covers name rules, that a file lives only while some
 * stream holds it, and the share rules for a second open. It also covers pipes, with one reader
 * and one writer and a store that wraps and grows, and ordinary files at their edges: gaps,
 * negative positions and the INT_MAX size limit. All streams reach one process-wide disk through
 * CRamDisk::Instance, so FileCount sees every file a test creates.
 */
#include "StreamTestSupport.h"

#include "streamio/ErrorCodes.h"
#include "streamio/RamDisk.h"
#include "streamio/RamStream.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <thread>

using namespace StreamIO;
using StreamTest::ErrorOf;

namespace {

constexpr std::uint32_t kRw = ioRead | ioWrite;
constexpr std::uint32_t kShareAll = ioShareRead | ioShareWrite;

class RamTest : public StreamTest::CStreamLayerTest {
protected:
    // Counts files on the shared disk, showing when a file with no open stream is dropped.
    int FileCount() { return CRamDisk::Instance()->FileCount(); }
};

// A disk name is accepted only when its single colon is its last character: empty, colonless,
// misplaced-colon and double-colon names are errInvalidName.
TEST(RamDiskName, MustEndInItsOnlyColon)
{
    EXPECT_NO_THROW(CRamDisk(u"RAM:"));
    for (std::u16string bad : {u"", u"RAM", u"R:AM:", u":RAM", u"RAM::"}) {
        EXPECT_EQ(ErrorOf([&] { CRamDisk d(bad); }), errInvalidName) << Text::ToUtf8(bad);
    }
}

// After the last stream holding RAM:temp is destroyed, file and data are gone, so opening it to
// read is errFileNotFound.
TEST_F(RamTest, FileLivesOnlyWhileAStreamHasItOpen)
{
    {
        CRamStream s(u"RAM:temp", kRw | ioCreateNew);
        s.Write("data", 4);
        EXPECT_EQ(FileCount(), 1);
    }
    EXPECT_EQ(FileCount(), 0);
    EXPECT_EQ(ErrorOf([] { CRamStream s(u"RAM:temp", ioRead); }), errFileNotFound);
}

// A bare name gets the RAM: prefix, and the prefix matches in any case, but the part after it is
// case-sensitive: Clip is not clip.
TEST_F(RamTest, NamesWithAndWithoutPrefixMeetCaseMatters)
{
    CRamStream a(u"clip", kRw | ioCreateAlways | kShareAll);
    EXPECT_EQ(a.GetName(), u"RAM:clip");
    a.Write("xyz", 3);
    CRamStream b(u"ram:clip", ioRead | kShareAll);
    EXPECT_EQ(b.GetLength(), 3);
    EXPECT_EQ(ErrorOf([] { CRamStream c(u"RAM:Clip", ioRead); }), errFileNotFound);
    EXPECT_EQ(ErrorOf([] { CRamStream c(u"RAM:a:b", kRw | ioCreateAlways); }), errInvalidName);
}

// Opening a file that one stream already holds.
TEST_F(RamTest, SecondOpenOfAnOrdinaryFile)
{
    // Without ioPipe, a second open needs the first's share bit for its access: share-write lets a
    // writer in but not a reader, and create-new on a held file is errFileExists even with all
    // shared.
    struct Case { std::uint32_t created; std::uint32_t second; int error; };
    const Case cases[] = {
        {kRw | ioCreateAlways, ioWrite, errSharingViolation},
        {kRw | ioCreateAlways, ioRead, errSharingViolation},
        {kRw | ioCreateAlways | ioShareWrite, ioWrite, 0},
        {kRw | ioCreateAlways | ioShareWrite, ioRead, errSharingViolation},
        {kRw | ioCreateAlways | ioShareRead, ioRead, 0},
        {kRw | ioCreateAlways | kShareAll, kRw, 0},
        {kRw | ioCreateAlways | kShareAll, kRw | ioCreateNew, errFileExists},
        {kRw | ioCreateAlways | ioShareRead, kRw | ioCreateAlways, errSharingViolation},
        {kRw | ioCreateAlways | kShareAll, kRw | ioCreateAlways, 0},
    };
    for (const Case& c : cases) {
        // first is destroyed at the end of each row, so RAM:f is created afresh for the next.
        CRamStream first(u"RAM:f", c.created);
        EXPECT_EQ(ErrorOf([&] { CRamStream second(u"RAM:f", c.second); }), c.error)
            << std::hex << c.created << " then " << c.second;
    }
}

// A create-always open on a file shared for writing empties it for both streams, so first sees
// length 0.
TEST_F(RamTest, CreateAlwaysEmptiesASharedFile)
{
    CRamStream first(u"RAM:f", kRw | ioCreateAlways | kShareAll);
    first.Write("old content", 11);
    CRamStream second(u"RAM:f", kRw | ioCreateAlways | kShareAll);
    EXPECT_EQ(first.GetLength(), 0);
}

// A pipe takes one writer and one reader without share bits; a second of either kind is a sharing
// violation, as is create-always on the unshared pipe.
TEST_F(RamTest, PipeAllowsOneReaderAndOneWriterWithoutShareBits)
{
    CRamStream writer(u"RAM:pipe", ioWrite | ioCreateNew | ioPipe);
    EXPECT_FALSE(writer.IsSeekable());
    EXPECT_EQ(ErrorOf([] { CRamStream w2(u"RAM:pipe", ioWrite); }), errSharingViolation);
    {
        CRamStream reader(u"RAM:pipe", ioRead);
        EXPECT_EQ(ErrorOf([] { CRamStream r2(u"RAM:pipe", ioRead); }), errSharingViolation);
    }
    CRamStream readerAgain(u"RAM:pipe", ioRead);   // the reader mark went with the first reader
    EXPECT_TRUE(readerAgain.IsOpen());
    EXPECT_EQ(ErrorOf([] { CRamStream c(u"RAM:pipe", kRw | ioCreateAlways); }), errSharingViolation);
}

// With all share bits, a pipe still refuses create-always, here as errOpenFailed, but lets a plain
// read-write open in.
TEST_F(RamTest, SharedPipeRefusesCreateAlways)
{
    CRamStream p(u"RAM:pipe", kRw | ioCreateNew | ioPipe | kShareAll);
    EXPECT_EQ(ErrorOf([] { CRamStream c(u"RAM:pipe", kRw | ioCreateAlways); }), errOpenFailed);
    CRamStream second(u"RAM:pipe", kRw);
    EXPECT_TRUE(second.IsOpen());
}

TEST_F(RamTest, PipeKeepsOrderWhenItGrowsWhileWrapped)
{
    CRamStream p(u"RAM:pipe", kRw | ioCreateNew | ioPipe);
    // 400 in, 300 out, then 100 more wrap round the end of the 512-byte
    // store, and 200 more force growth while the data is wrapped.
    std::vector<unsigned char> sent(700);
    std::iota(sent.begin(), sent.end(), 0);
    std::vector<unsigned char> got;
    unsigned char buf[1000];
    p.Write(sent.data(), 400);
    ASSERT_EQ(p.Read(buf, 300), 300);
    got.insert(got.end(), buf, buf + 300);
    p.Write(sent.data() + 400, 100);
    p.Write(sent.data() + 500, 200);
    // 400 written, 300 read, then 300 more: 400 bytes wait, and GetLength of a pipe counts only
    // unread data.
    EXPECT_EQ(p.GetLength(), 400);
    const int n = p.Read(buf, 1000);
    got.insert(got.end(), buf, buf + n);
    EXPECT_EQ(got, sent);
    EXPECT_EQ(p.Read(buf, 1), 0);
    EXPECT_EQ(p.GetLastError(), errHandleEof);
    // After everything was read the position still reports 0.
    EXPECT_EQ(p.GetPosition(), 0);
}

// Seeking a pipe is errSeekOnDevice; ClearInput drops the unread "abc", so the next read returns
// only "de".
TEST_F(RamTest, PipeSeekFailsAndClearInputEmptiesIt)
{
    CRamStream p(u"RAM:pipe", kRw | ioCreateNew | ioPipe);
    p.Write("abc", 3);
    EXPECT_EQ(ErrorOf([&] { p.Seek(0, seekBegin); }), errSeekOnDevice);
    p.ClearInput();
    EXPECT_EQ(p.GetLength(), 0);
    p.Write("de", 2);
    char buf[4] = {};
    EXPECT_EQ(p.Read(buf, 4), 2);
    EXPECT_EQ(std::string(buf, 2), "de");
}

// One thread writes 200000 bytes in 97-byte chunks while this one reads; each byte is its index
// modulo 251, so a lost, repeated or reordered byte breaks the pattern.
TEST_F(RamTest, PipeCarriesDataBetweenThreads)
{
    CRamStream writer(u"RAM:pipe", ioWrite | ioCreateNew | ioPipe);
    CRamStream reader(u"RAM:pipe", ioRead);
    constexpr int kTotal = 200000;
    std::thread producer([&] {
        unsigned char chunk[97];
        for (int sent = 0; sent < kTotal;) {
            const int n = std::min<int>(sizeof chunk, kTotal - sent);
            // sent + i keeps the pattern continuous across chunk boundaries.
            for (int i = 0; i < n; ++i) chunk[i] = static_cast<unsigned char>((sent + i) % 251);
            writer.Write(chunk, n);
            sent += n;
        }
    });
    int received = 0;
    bool inOrder = true;
    unsigned char buf[1000];
    while (received < kTotal) {
        const int n = reader.Read(buf, sizeof buf);
        for (int i = 0; i < n; ++i) inOrder = inOrder && buf[i] == (received + i) % 251;
        received += n;
        // A Read of 0 only means the pipe is empty for now, so the loop yields and tries again
        // until every byte arrives.
        if (n == 0) std::this_thread::yield();
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(received, kTotal);
}

// On ten bytes, -4 from the end is 6, reading '6' moves to 7, and -2 gives 5; after truncating at
// 3, seeking past the end, before the start or with an unknown origin fails and leaves 3.
TEST_F(RamTest, OrdinaryFileReadWriteSeekTruncate)
{
    CRamStream s(u"RAM:f", kRw | ioCreateNew);
    EXPECT_TRUE(s.IsSeekable());
    EXPECT_EQ(s.Write("0123456789", 10), 10);
    EXPECT_EQ(s.GetPosition(), 10);
    EXPECT_EQ(s.Seek(-4, seekEnd), 6);
    EXPECT_EQ(s.ReadByte(), '6');
    EXPECT_EQ(s.Seek(-2, seekCurrent), 5);
    EXPECT_EQ(s.Seek(3, seekBegin), 3);
    s.Truncate();
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(ErrorOf([&] { s.Seek(4, seekBegin); }), errSeekOnDevice) << "beyond the end";
    EXPECT_EQ(ErrorOf([&] { s.Seek(-4, seekEnd); }), errNegativeSeek);
    EXPECT_EQ(ErrorOf([&] { s.Seek(0, 0); }), errSeekOnDevice) << "unknown origin";
    EXPECT_EQ(s.GetPosition(), 3);
}

TEST_F(RamTest, PositionsOutsideTheDataAreSafe)
{
    CRamStream s(u"RAM:f", kRw | ioCreateNew | kShareAll);
    s.Write("ab", 2);
    // A gap written past the end reads as zeros, never as old memory.
    s.SetPosition(1000);
    s.Write("z", 1);
    EXPECT_EQ(s.GetLength(), 1001);
    const auto bytes = StreamTest::RamContent(u"RAM:f");
    ASSERT_EQ(bytes.size(), 1001u);
    EXPECT_TRUE(std::all_of(bytes.begin() + 2, bytes.end() - 1, [](unsigned char b) { return b == 0; }));

    // SetPosition also accepts a negative position: reading there is a soft end of data, but
    // writing is errNegativeSeek.
    s.SetPosition(-5);
    char c = 0;
    EXPECT_EQ(s.Read(&c, 1), 0);
    EXPECT_EQ(s.GetLastError(), errHandleEof);
    EXPECT_EQ(ErrorOf([&] { s.Write("x", 1); }), errNegativeSeek);

    // Shrinking and growing again shows zeros too.
    s.SetPosition(1);
    s.Truncate();
    s.SetPosition(0);
    s.Write("a", 1);
    s.SetPosition(3);
    s.Write("b", 1);
    // Truncating to 1 keeps only 'a', and writing at 3 leaves bytes 1 and 2 zero rather than the
    // old 'b' and gap bytes.
    EXPECT_EQ(StreamTest::RamContent(u"RAM:f"), (std::vector<unsigned char>{'a', 0, 0, 'b'}));
}

// A file may not pass INT_MAX bytes; that is out of memory, checked before
// anything is allocated and before the int position could overflow.
TEST_F(RamTest, GrowthPastIntMaxIsOutOfMemory)
{
    CRamStream s(u"RAM:f", kRw | ioCreateNew);
    const char data[100] = {};
    s.SetPosition(INT_MAX - 10);
    // INT_MAX - 10 + 100 would pass INT_MAX, so the write fails before changing position or
    // length; SetPosition alone did not lengthen the file.
    EXPECT_EQ(ErrorOf([&] { s.Write(data, sizeof data); }), errOutOfMemory);
    EXPECT_EQ(s.GetPosition(), INT_MAX - 10);
    EXPECT_EQ(s.GetLength(), 0);
}

// A default-constructed stream is closed, so transfers are errInvalidHandle; access checks match
// the file stream, and Open on an open stream returns false with errNotSupported and keeps the old
// name.
TEST_F(RamTest, StreamStateErrors)
{
    CRamStream closed;
    char c = 0;
    EXPECT_EQ(ErrorOf([&] { closed.Read(&c, 1); }), errInvalidHandle);
    EXPECT_EQ(ErrorOf([&] { closed.Write(&c, 1); }), errInvalidHandle);

    CRamStream writeOnly(u"RAM:w", ioWrite | ioCreateNew);
    EXPECT_EQ(ErrorOf([&] { writeOnly.Read(&c, 1); }), errReadFault);
    CRamStream readOnly(u"RAM:r", ioRead | ioCreateNew);
    EXPECT_EQ(ErrorOf([&] { readOnly.Write(&c, 1); }), errWriteFault);
    EXPECT_EQ(ErrorOf([&] { readOnly.Truncate(); }), errWriteFault);

    EXPECT_FALSE(readOnly.Open(u"RAM:other", kRw | ioCreateNew));
    EXPECT_EQ(readOnly.GetLastError(), errNotSupported);
    EXPECT_EQ(readOnly.GetName(), u"RAM:r");
}

// Reserve only sets room aside; Close drops the file as no stream holds it, and Reopen succeeds
// because it reuses the create-new flags on a name that is free again.
TEST_F(RamTest, ReserveAndReopen)
{
    CRamStream s(u"RAM:f", kRw | ioCreateNew);
    EXPECT_TRUE(s.Reserve(100000));
    EXPECT_EQ(s.GetLength(), 0) << "reserving does not lengthen";
    s.Close();
    EXPECT_EQ(FileCount(), 0);
    EXPECT_TRUE(s.Reopen()) << "create-new makes it again";
    EXPECT_TRUE(s.IsOpen());
}

}  // namespace
