/*
 * Tests the binary archive that stores and loads values on a stream: the exact little-endian bytes
 * of each kind, the marker-and-length form of strings, how damaged or short input ends, and arrays
 * larger than the archive's buffer. They also cover what an archive does to a stream it is handed
 * (emptying it for storing, rewinding it for loading, closing it at the end) and which errors it
 * raises for bad handles, wrong-direction calls, aborts and short writes. Store writes through an
 * archive and returns the bytes that reached the RAM file; Holding builds a stream to load from.
 * The by-name tests use files in a scratch folder and RAM names.
 */
#include "StreamTestSupport.h"

#include "streamio/ErrorCodes.h"
#include "streamio/FileStream.h"
#include "streamio/RamStream.h"
#include "streamio/ZVArchive.h"

#include <algorithm>
#include <fstream>
#include <numeric>

using namespace StreamIO;
using StreamTest::ErrorOf;
using Bytes = std::vector<unsigned char>;

namespace {

// Both share flags are set so a second stream can open the same RAM name next to this one, as
// keep, RamContent and watcher do.
constexpr std::uint32_t kRamFlags = ioRead | ioWrite | ioCreateAlways | ioShareRead | ioShareWrite;

class ArchiveTest : public StreamTest::CStreamLayerTest {
protected:
    // Stores through an archive on a RAM stream and returns the bytes. On a
    // pipe (not seekable) the archive keeps the buffer size asked for.
    template <typename F>
    Bytes Store(F&& write, int bufferSize = 1024, bool pipe = false)
    {
        const std::uint32_t flags = kRamFlags | (pipe ? std::uint32_t{ioPipe} : 0u);
        CRamStream s(u"RAM:ar", flags);
        // The archive closes s, and a RAM file lasts only while some stream holds it
        // (RamStreamByName shows this). keep holds it so RamContent can still read the bytes
        // afterwards.
        CRamStream keep(u"RAM:ar", ioRead | ioShareRead | ioShareWrite);   // the archive closes s
        {
            // The inner scope ends the archive, whose destructor flushes and closes, before the
            // content is read back.
            CZVArchive ar(s.GetHandle(), CZVArchive::modeStore, bufferSize);
            write(ar);
        }
        return StreamTest::RamContent(u"RAM:ar");
    }

    // A RAM stream holding the bytes, for loading.
    std::unique_ptr<CRamStream> Holding(const Bytes& bytes, bool pipe = false)
    {
        // After Write the position is at the end; loading works anyway because a loading archive
        // rewinds (ByHandleLoadingRewinds).
        auto s = std::make_unique<CRamStream>(u"RAM:in", kRamFlags | (pipe ? std::uint32_t{ioPipe} : 0u));
        if (!bytes.empty()) s->Write(bytes.data(), static_cast<int>(bytes.size()));
        return s;
    }
};

TEST_F(ArchiveTest, EncodesEachKindLittleEndian)
{
    const std::uint16_t words[] = {0x0102, 0xFFFE};
    const Bytes got = Store([&](CZVArchive& ar) {
        ar.WriteByte(0xAB);
        ar.WriteWord(0x1234);
        ar.WriteDWord(0x89ABCDEF);
        ar.WriteQWord(0x0011223344556677ULL);
        ar.WriteDouble(1.0);
        ar.WriteBytes("xy", 2);
        ar.WriteWords(words, 2);
        ar.WriteString(u"Aé");
        ar.WriteString(u"");
    });
    // 38 bytes in all. 1.0 is 0x3FF0000000000000, written low byte first. "Aé" is marker 0xFE, a
    // 16-bit count of 2, then each UTF-16 unit little-endian. The empty string is still marker
    // plus a zero count.
    const Bytes expected = {
        0xAB,
        0x34, 0x12,
        0xEF, 0xCD, 0xAB, 0x89,
        0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,
        'x', 'y',
        0x02, 0x01, 0xFE, 0xFF,
        0xFE, 0x02, 0x00, 'A', 0x00, 0xE9, 0x00,
        0xFE, 0x00, 0x00,
    };
    EXPECT_EQ(got, expected);

    auto in = Holding(got);
    CZVArchive ar(in->GetHandle(), CZVArchive::modeLoad);
    EXPECT_TRUE(ar.IsLoading());
    EXPECT_EQ(ar.ReadByte(), 0xAB);
    EXPECT_EQ(ar.ReadWord(), 0x1234);
    EXPECT_EQ(ar.ReadDWord(), 0x89ABCDEFu);
    EXPECT_EQ(ar.ReadQWord(), 0x0011223344556677ULL);
    EXPECT_EQ(ar.ReadDouble(), 1.0);
    char two[2];
    ar.ReadBytes(two, 2);
    EXPECT_EQ(std::string(two, 2), "xy");
    std::uint16_t back[2];
    ar.ReadWords(back, 2);
    EXPECT_EQ(back[0], 0x0102);
    EXPECT_EQ(back[1], 0xFFFE);
    EXPECT_EQ(ar.ReadString(), u"Aé");
    EXPECT_EQ(ar.ReadString(), u"");
    // Reading past the last stored byte throws errHandleEof.
    EXPECT_EQ(ErrorOf([&] { ar.ReadByte(); }), errHandleEof);
}

TEST_F(ArchiveTest, StringLengthLimit)
{
    // 65535 is the largest count the 16-bit length field can hold.
    const std::u16string longest(65535, u'w');
    const Bytes got = Store([&](CZVArchive& ar) {
        ar.WriteString(longest);
        // One unit more would not fit the length field. It is refused with errInsufficientBuffer
        // before any byte is buffered, which the size check below confirms.
        EXPECT_EQ(ErrorOf([&] { ar.WriteString(std::u16string(65536, u'x')); }), errInsufficientBuffer);
        ar.WriteByte(0x55);
    });
    // 3 header bytes + 131070 bytes of units + the 0x55 = 131074.
    ASSERT_EQ(got.size(), 3u + 2 * 65535 + 1) << "the refused string wrote nothing";
    // The count bytes 0xFF 0xFF read little-endian as 65535.
    EXPECT_EQ(got[1], 0xFF);
    EXPECT_EQ(got[2], 0xFF);
    EXPECT_EQ(got.back(), 0x55);

    auto in = Holding(got);
    CZVArchive ar(in->GetHandle(), CZVArchive::modeLoad);
    EXPECT_EQ(ar.ReadString(), longest);
    EXPECT_EQ(ar.ReadByte(), 0x55);
}

TEST_F(ArchiveTest, StringMarkers)
{
    struct Case { const char* what; Bytes bytes; std::u16string text; };
    // With 0xFF each byte is one character, but not simply widened: 0xE9 reads as é and 0x80 as €.
    // The count is in UTF-16 units, so the character outside the 16-bit range takes a count of 2.
    // Any marker other than 0xFF reads as UTF-16.
    const Case cases[] = {
        {"8-bit characters", {0xFF, 3, 0, 'a', 0xE9, 0x80}, u"aé€"},
        {"UTF-16 units", {0xFE, 2, 0, 0x3D, 0xD8, 0x00, 0xDE}, u"\U0001F600"},
        {"other markers count UTF-16 units too", {0x00, 1, 0, 'z', 0}, u"z"},
        {"empty 8-bit string", {0xFF, 0, 0}, u""},
    };
    for (const Case& c : cases) {
        auto in = Holding(c.bytes);
        CZVArchive ar(in->GetHandle(), CZVArchive::modeLoad);
        EXPECT_EQ(ar.ReadString(), c.text) << c.what;
        // The count is followed exactly: the read takes all the bytes and no more.
        EXPECT_EQ(ErrorOf([&] { ar.ReadByte(); }), errHandleEof) << c.what << ": nothing left over";
    }
}

TEST_F(ArchiveTest, DamagedInputEndsWithEndOfData)
{
    Bytes words(3 + 2 * 40);
    // reads picks the call that meets the damage: 0 reads a string, 1 a double word, 2 a byte. The
    // first case claims 65535 units but only 2 bytes follow.
    const struct { const char* what; Bytes bytes; int reads; } cases[] = {
        {"string length beyond the end", {0xFE, 0xFF, 0xFF, 'a', 0}, 0},
        {"8-bit length beyond the end", {0xFF, 10, 0, 'a'}, 0},
        {"marker without length", {0xFE, 5}, 0},
        {"truncated double word", {1, 2, 3}, 1},
        {"empty stream", {}, 2},
    };
    for (const auto& c : cases) {
        // Each case loads from a pipe with a 16-byte buffer. Every kind of shortfall must surface
        // as errHandleEof and not as some other error.
        auto in = Holding(c.bytes, true);
        CZVArchive ar(in->GetHandle(), CZVArchive::modeLoad, 16);
        const int error = ErrorOf([&] {
            if (c.reads == 0) ar.ReadString();
            if (c.reads == 1) ar.ReadDWord();
            if (c.reads == 2) ar.ReadByte();
        });
        EXPECT_EQ(error, errHandleEof) << c.what;
    }
}

TEST_F(ArchiveTest, ArraysLargerThanTheBufferGoInChunks)
{
    // The values are uint16_t, so the sequence from 30000 wraps: samples[35535] is 65535 and
    // samples[35536] is 0.
    std::vector<std::uint16_t> samples(65535);
    std::iota(samples.begin(), samples.end(), 30000);
    Bytes blob(5000);
    // A position-dependent byte pattern, so bytes landing out of place in the output show up as a
    // mismatch.
    for (std::size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<unsigned char>(i * 7);

    // Small buffers on a pipe; the 64 KiB buffer of a seekable stream with
    // the largest word array (131070 bytes).
    const struct { int bufferSize; bool pipe; std::uint16_t words; } cases[] = {
        {16, true, 2000}, {17, true, 2000}, {1024, true, 2000}, {1024, false, 65535},
    };
    // Per the case comment, a seekable stream gets a 64 KiB buffer. The last case is the only one
    // that holds all 131070 bytes of words.
    for (const auto& c : cases) {
        const Bytes got = Store([&](CZVArchive& ar) {
            ar.WriteByte(1);   // misaligns the words against the buffer
            ar.WriteWords(samples.data(), c.words);
            ar.WriteBytes(blob.data(), 5000);
        }, c.bufferSize, c.pipe);
        // For 65535 words this is 1 + 131070 + 5000 = 136071 bytes.
        ASSERT_EQ(got.size(), 1u + 2u * c.words + 5000);
        // 30000 is 0x7530, stored as 0x30 then 0x75 right after the leading byte.
        EXPECT_EQ(got[1], 30000 & 0xFF);
        EXPECT_EQ(got[2], 30000 >> 8);

        auto in = Holding(got, c.pipe);
        // Loading uses the same buffer size and pipe setting, so reads also cross buffer
        // boundaries. With 17 a word straddles two fills.
        CZVArchive ar(in->GetHandle(), CZVArchive::modeLoad, c.bufferSize);
        EXPECT_EQ(ar.ReadByte(), 1);
        std::vector<std::uint16_t> back(c.words);
        ar.ReadWords(back.data(), c.words);
        EXPECT_TRUE(std::equal(back.begin(), back.end(), samples.begin())) << c.bufferSize;
        Bytes blobBack(5000);
        ar.ReadBytes(blobBack.data(), 5000);
        EXPECT_EQ(blobBack, blob) << c.bufferSize;
        EXPECT_EQ(ErrorOf([&] { ar.ReadByte(); }), errHandleEof);
    }
}

TEST_F(ArchiveTest, ByHandleStoringStartsFromAnEmptyStream)
{
    CRamStream s(u"RAM:ar", kRamFlags);
    CRamStream keep(u"RAM:ar", kRamFlags);
    // s now holds 16 bytes and sits at position 16 before the archive takes it over.
    s.Write("previous content", 16);
    {
        CZVArchive ar(s.GetHandle(), CZVArchive::modeStore);
        ar.WriteWord(7);
    }
    // Only the word is left, so a storing archive empties the stream it is handed before writing.
    EXPECT_EQ(StreamTest::RamContent(u"RAM:ar"), (Bytes{7, 0}));
    EXPECT_FALSE(s.IsOpen()) << "closing the archive closes the stream it was given";
}

TEST_F(ArchiveTest, ByHandleLoadingRewinds)
{
    auto in = Holding({5, 0, 0, 0});
    // The stream is at its end, yet the archive reads the value from the start.
    EXPECT_EQ(in->GetPosition(), 4);
    CZVArchive ar(in->GetHandle(), CZVArchive::modeLoad);
    EXPECT_EQ(ar.ReadDWord(), 5u);
}

TEST_F(ArchiveTest, BadHandlesAreRefused)
{
    // A stream that was never opened, handle 0, and the handle of a destroyed stream are all
    // refused when the archive is built.
    CRamStream closed;
    auto stale = std::make_unique<CRamStream>();
    const std::uint32_t staleHandle = stale->GetHandle();
    stale.reset();
    for (std::uint32_t handle : {0u, closed.GetHandle(), staleHandle}) {
        EXPECT_EQ(ErrorOf([&] { CZVArchive ar(handle, CZVArchive::modeLoad); }), errInvalidHandle) << handle;
    }
}

TEST_F(ArchiveTest, WrongDirectionAndDetachedUse)
{
    auto in = Holding({1, 2, 3, 4});
    CZVArchive loading(in->GetHandle(), CZVArchive::modeLoad);
    // A loading archive refuses writes and flushes with errWriteFault.
    EXPECT_EQ(ErrorOf([&] { loading.WriteByte(1); }), errWriteFault);
    EXPECT_EQ(ErrorOf([&] { loading.Flush(); }), errWriteFault);
    EXPECT_EQ(loading.ReadByte(), 1) << "the refused write changed nothing";
    // After Close every call, a second Close included, reports errHandleEof.
    loading.Close();
    EXPECT_EQ(ErrorOf([&] { loading.ReadByte(); }), errHandleEof);
    EXPECT_EQ(ErrorOf([&] { loading.Close(); }), errHandleEof);
    EXPECT_EQ(ErrorOf([&] { loading.Flush(); }), errHandleEof);

    CRamStream out(u"RAM:out", kRamFlags);
    CZVArchive storing(out.GetHandle(), CZVArchive::modeStore);
    // A storing archive refuses reads with errReadFault.
    EXPECT_EQ(ErrorOf([&] { storing.ReadByte(); }), errReadFault);
    storing.Abort();
    EXPECT_EQ(ErrorOf([&] { storing.WriteByte(1); }), errHandleEof);
    // Unlike Close, Abort on a detached archive does not throw.
    EXPECT_NO_THROW(storing.Abort());
}

TEST_F(ArchiveTest, AbortDropsBufferedBytes)
{
    CRamStream out(u"RAM:out", kRamFlags);
    CRamStream watcher(u"RAM:out", ioRead | ioShareRead | ioShareWrite);
    {
        CZVArchive ar(out.GetHandle(), CZVArchive::modeStore);
        ar.WriteDWord(1);
        // The four buffered bytes are dropped: the stream still ends up closed, but nothing
        // reaches it.
        ar.Abort();
    }
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(watcher.GetLength(), 0);
}

// A stream that accepts only part of each write, to show short writes.
class CShortWriteStream : public CIoStream {
public:
    // accept caps what each Write takes. softError is set as the stream's error even when the
    // write succeeds.
    explicit CShortWriteStream(int accept, int softError = 0) : accept_(accept), softError_(softError) {}
    bool Reopen() override { return true; }
    void Close() override { ++closes; }
    bool IsOpen() const override { return true; }
    int Read(void*, int) override { return 0; }
    int Write(const void*, int count) override
    {
        // Clearing first makes each call report only its own soft error.
        ClearError();
        if (softError_ != 0) SetError(softError_);
        written += std::min(count, accept_);
        return std::min(count, accept_);
    }
    // Counts Close calls; IsOpen stays true regardless.
    int closes = 0;
    int written = 0;

private:
    int accept_;
    int softError_;
};

TEST_F(ArchiveTest, ShortOrFailedStreamWritesThrow)
{
    // A write that takes fewer bytes than offered reports errWriteFault whatever soft error is
    // set. A complete write with a soft error set reports that error.
    const struct { int accept; int softError; int expected; } cases[] = {
        {3, 0, errWriteFault},
        {0, errTimeout, errWriteFault},
        {1 << 20, errTimeout, errTimeout},
    };
    for (const auto& c : cases) {
        CShortWriteStream s(c.accept, c.softError);
        CZVArchive ar(s.GetHandle(), CZVArchive::modeStore);
        ar.WriteDWord(0x01020304);
        EXPECT_EQ(ErrorOf([&] { ar.Flush(); }), c.expected);
        // The bytes stay buffered, so Close tries the write again, fails the same way and leaves
        // the stream open.
        EXPECT_EQ(ErrorOf([&] { ar.Close(); }), c.expected) << "the bytes are still pending";
        EXPECT_EQ(s.closes, 0);
        // The destructor closes, fails again, aborts and stays quiet.
    }
}

TEST_F(ArchiveTest, DestructorFlushesAndClosesOnce)
{
    CShortWriteStream s(1 << 20);
    {
        CZVArchive ar(s.GetHandle(), CZVArchive::modeStore);
        ar.WriteWord(1);
    }
    // The word's 2 bytes arrive in one flush at destruction, followed by exactly one Close.
    EXPECT_EQ(s.written, 2);
    EXPECT_EQ(s.closes, 1);
}

class ArchiveFileTest : public ArchiveTest {
protected:
    // Each test gets its own folder, removed when the fixture ends.
    StreamTest::CScratchDir dir;
};

TEST_F(ArchiveFileTest, ByNameWritesAFileAnIndependentReaderUnderstands)
{
    const std::u16string name = dir.Name("p.zvl");
    {
        CZVArchive ar(name, CZVArchive::modeStore);
        ar.WriteString(u"Zelvar");
        ar.WriteWord(2);
        ar.WriteDWord(0xDEADBEEF);
    }
    // The file is read with std::ifstream, bypassing the stream layer entirely.
    std::ifstream f(dir.Path("p.zvl"), std::ios::binary);
    const Bytes raw{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    // Marker 0xFE, a count of 6, each letter as a little-endian UTF-16 unit, then the word 2 and
    // 0xDEADBEEF low byte first.
    const Bytes expected = {0xFE, 6, 0, 'Z', 0, 'e', 0, 'l', 0, 'v', 0, 'a', 0, 'r', 0,
                            2, 0, 0xEF, 0xBE, 0xAD, 0xDE};
    EXPECT_EQ(raw, expected);

    CZVArchive ar(name, CZVArchive::modeLoad);
    EXPECT_EQ(ar.ReadString(), u"Zelvar");
    EXPECT_EQ(ar.ReadWord(), 2);
    EXPECT_EQ(ar.ReadDWord(), 0xDEADBEEFu);
    EXPECT_EQ(ErrorOf([&] { ar.ReadByte(); }), errHandleEof);
}

TEST_F(ArchiveFileTest, ByNameFailuresCarryTheName)
{
    try {
        // The failed open throws a CFileException carrying both the error and the exact name
        // passed in.
        CZVArchive ar(dir.Name("missing.zvl"), CZVArchive::modeLoad);
        FAIL() << "opened a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetError(), errFileNotFound);
        EXPECT_EQ(e.GetName(), dir.Name("missing.zvl"));
    }
    // A failed by-name open leaves no stream registered.
    EXPECT_EQ(RegisteredStreamCount(), 0) << "nothing left open";
}

TEST_F(ArchiveFileTest, ReaderKeepsAWriterOut)
{
    const std::u16string name = dir.Name("p.zvl");
    { CZVArchive ar(name, CZVArchive::modeStore); ar.WriteByte(1); }
    CZVArchive reader(name, CZVArchive::modeLoad);
    // While a loading archive holds the file, opening it for storing fails with
    // errSharingViolation.
    EXPECT_EQ(ErrorOf([&] { CZVArchive writer(name, CZVArchive::modeStore); }), errSharingViolation);
    EXPECT_EQ(reader.ReadByte(), 1) << "the refused writer truncated nothing";
}

TEST_F(ArchiveTest, RamStreamByName)
{
    {
        // keep holds the RAM file across both archives. Once keep is gone the name no longer
        // opens, so loading gives errFileNotFound.
        CRamStream keep(u"RAM:copy", kRamFlags);   // keeps the file alive
        {
            CZVArchive ar(u"RAM:copy", CZVArchive::modeStore);
            ar.WriteDWord(42);
        }
        CZVArchive ar(u"RAM:copy", CZVArchive::modeLoad);
        EXPECT_EQ(ar.ReadDWord(), 42u);
    }
    EXPECT_EQ(ErrorOf([] { CZVArchive ar(u"RAM:copy", CZVArchive::modeLoad); }), errFileNotFound);
}

}  // namespace
