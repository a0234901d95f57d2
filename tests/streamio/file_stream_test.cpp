/*
 * Checks the file-backed stream against real files in a scratch directory. It covers how each
 * creation mode treats a missing or present file, and which access and share bits let a second
 * open in, in this process and in a child process. It also covers how seek, truncate and reads
 * past the end report errors, and that a closed stream refuses transfers until Reopen. Files are
 * prepared and read back with plain std streams through the fixture, so content checks see what
 * reached disk rather than what CFileStream reports. ErrorOf yields the code of a thrown error,
 * and the cases compare it with 0 for a call that must succeed.
 */
#include "StreamTestSupport.h"

#include "streamio/ErrorCodes.h"
#include "streamio/FileStream.h"

#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace StreamIO;
using StreamTest::CScratchDir;
using StreamTest::ErrorOf;

namespace {

// Each test gets its own scratch directory, and WriteFile and ReadFile bypass the stream layer so
// expectations do not depend on CFileStream itself.
class FileStreamTest : public StreamTest::CStreamLayerTest {
protected:
    // The temporary ofstream is flushed and closed at the end of this statement, before any stream
    // under test opens the file, and binary mode keeps the bytes unchanged.
    void WriteFile(const std::string& name, const std::string& content)
    {
        std::ofstream(dir.Path(name), std::ios::binary) << content;
    }
    // A missing file gives an empty string, because the failed ifstream yields no characters.
    std::string ReadFile(const std::string& name)
    {
        std::ifstream in(dir.Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Path is used with std::filesystem and the std streams, Name with the stream classes and
    // their GetName.
    CScratchDir dir;
};

// Both share bits, so an open with this mask lets other opens read and write.
constexpr std::uint32_t kShareAll = ioShareRead | ioShareWrite;

// Runs the four creation modes against a missing and a present file, each case on its own file f0
// to f7, so no case sees another's leftover file.
TEST_F(FileStreamTest, CreationModes)
{
    // after is the content expected once the stream is gone: present files start as "old", and
    // only create-always on a present file empties it.
    struct Case { const char* what; bool exists; std::uint32_t creation; int error; std::string after; };
    const Case cases[] = {
        {"open existing, missing", false, ioOpenExisting, errFileNotFound, ""},
        {"open existing, present", true, ioOpenExisting, 0, "old"},
        {"open always, missing", false, ioOpenAlways, 0, ""},
        {"open always, present", true, ioOpenAlways, 0, "old"},
        {"create new, missing", false, ioCreateNew, 0, ""},
        {"create new, present", true, ioCreateNew, errFileExists, "old"},
        {"create always, missing", false, ioCreateAlways, 0, ""},
        {"create always, present", true, ioCreateAlways, 0, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = std::string("f").append(std::to_string(n++));
        if (c.exists) WriteFile(name, "old");
        CFileStream s;
        const int error = ErrorOf([&] { s.Open(dir.Name(name), ioRead | ioWrite | c.creation); });
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(s.IsOpen(), c.error == 0) << c.what;
        // Closes the stream before the file is read back through std streams.
        s.Abort();
        // The else branch is reached only by open-existing on a missing file, which must not have
        // created it.
        if (c.error == 0 || c.exists) EXPECT_EQ(ReadFile(name), c.after) << c.what;
        else EXPECT_FALSE(std::filesystem::exists(dir.Path(name))) << c.what;
    }
}

// A second Open on an open stream returns false instead of throwing, keeps the first file and
// name, and never creates b.
TEST_F(FileStreamTest, OpenOnOpenStreamGives50AndStaysOpen)
{
    CFileStream s(dir.Name("a"), ioRead | ioWrite | ioCreateAlways);
    EXPECT_FALSE(s.Open(dir.Name("b"), ioRead | ioWrite | ioCreateAlways));
    EXPECT_EQ(s.GetLastError(), errNotSupported);
    EXPECT_TRUE(s.IsOpen());
    EXPECT_EQ(s.GetName(), dir.Name("a"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("b")));
}

// Both opens share all, so they coexist on one file; read-only rejects Write and Truncate with
// errWriteFault, and write-only rejects Read with errReadFault.
TEST_F(FileStreamTest, AccessRightsAreChecked)
{
    WriteFile("data", "hello");
    CFileStream reader(dir.Name("data"), ioRead | kShareAll);
    EXPECT_EQ(ErrorOf([&] { reader.Write("x", 1); }), errWriteFault);
    EXPECT_EQ(reader.GetLastError(), errWriteFault);
    EXPECT_EQ(ErrorOf([&] { reader.Truncate(); }), errWriteFault);

    CFileStream writer(dir.Name("data"), ioWrite | kShareAll);
    char c = 0;
    EXPECT_EQ(ErrorOf([&] { writer.Read(&c, 1); }), errReadFault);
    // Without create bits the stream starts at 0 and overwrites in place, so "hello" becomes
    // "Jello" at the same length.
    EXPECT_EQ(writer.Write("J", 1), 1);
    writer.Close();
    EXPECT_EQ(ReadFile("data"), "Jello");
}

TEST_F(FileStreamTest, ReadingPastTheEndIsASoftError)
{
    WriteFile("data", "abc");
    CFileStream s(dir.Name("data"), ioRead);
    char buf[8] = {};
    EXPECT_EQ(s.Read(buf, 8), 3);
    EXPECT_FALSE(s.HasError());
    EXPECT_EQ(s.Read(buf, 8), 0);
    // Hitting the end is recorded only as the last error, not thrown, and IsTimeout reports true
    // for it.
    EXPECT_EQ(s.GetLastError(), errHandleEof);
    EXPECT_TRUE(s.IsTimeout());
    // ReadByte reports end of data as -1 and the position stays at the three bytes read.
    EXPECT_EQ(s.ReadByte(), -1);
    EXPECT_EQ(s.GetPosition(), 3);
    EXPECT_FALSE(s.HasError()) << "every operation clears the last error";
}

// On ten bytes: 4 from the start, then +2 gives 6, and 3 before the end gives 7.
TEST_F(FileStreamTest, SeekOriginsAndErrors)
{
    WriteFile("data", "0123456789");
    CFileStream s(dir.Name("data"), ioRead | ioWrite);
    EXPECT_TRUE(s.IsSeekable());
    EXPECT_EQ(s.GetLength(), 10);
    EXPECT_EQ(s.Seek(4, seekBegin), 4);
    EXPECT_EQ(s.Seek(2, seekCurrent), 6);
    EXPECT_EQ(s.Seek(-3, seekEnd), 7);
    EXPECT_EQ(s.ReadByte(), '7');
    EXPECT_EQ(s.SetPosition(1), 1);
    EXPECT_EQ(s.ReadByte(), '1');
    // 0, 4 and -1 are not origins, and each is errSeek.
    for (int origin : {0, 4, -1}) {
        EXPECT_EQ(ErrorOf([&] { s.Seek(0, origin); }), errSeek) << origin;
        EXPECT_EQ(s.GetLastError(), errSeek);
    }
    // After reading '1' the position is 2, so -20 would land at -18; the seek fails and the
    // position stays 2.
    EXPECT_EQ(ErrorOf([&] { s.Seek(-20, seekCurrent); }), errNegativeSeek);
    EXPECT_EQ(s.GetPosition(), 2) << "a failed seek does not move";
}

// Truncate cuts at position 4, leaving "0123", and writing at the end grows it to six bytes; Flush
// puts them on disk while the stream is still open.
TEST_F(FileStreamTest, TruncateCutsAtThePositionAndWritesGrow)
{
    WriteFile("data", "0123456789");
    CFileStream s(dir.Name("data"), ioRead | ioWrite);
    s.SetPosition(4);
    s.Truncate();
    EXPECT_EQ(s.GetLength(), 4);
    s.Seek(0, seekEnd);
    EXPECT_EQ(s.Write("xy", 2), 2);
    s.Flush();
    EXPECT_EQ(ReadFile("data"), "0123xy");
}

// Close keeps the name and flags for Reopen; transfers on the closed stream are errInvalidHandle
// and a second Close does not throw.
TEST_F(FileStreamTest, ClosedStreamRefusesTransfersAndReopenRestoresIt)
{
    CFileStream s(dir.Name("data"), ioRead | ioWrite | ioOpenAlways);
    s.Write("abc", 3);
    s.Close();
    EXPECT_FALSE(s.IsOpen());
    char c = 0;
    EXPECT_EQ(ErrorOf([&] { s.Read(&c, 1); }), errInvalidHandle);
    EXPECT_NO_THROW(s.Close());
    EXPECT_TRUE(s.Reopen());
    EXPECT_EQ(s.GetLength(), 3) << "open-always keeps the content";
}

// Serial-only calls return false with errNotSupported on a file, and the serial counters read as
// 0.
TEST_F(FileStreamTest, SerialCallsOnAFileAreNotSupported)
{
    CFileStream s(dir.Name("data"), ioRead | ioWrite | ioCreateAlways);
    int r = 0;
    int w = 0;
    EXPECT_FALSE(s.SetTimeouts(100, 100));
    EXPECT_EQ(s.GetLastError(), errNotSupported);
    EXPECT_FALSE(s.GetTimeouts(r, w));
    EXPECT_FALSE(s.AbortTransfers());
    EXPECT_EQ(s.GetInputCount(), 0);
    EXPECT_EQ(s.GetBytesPerSecond(), 0);
}

// Name("") is the scratch directory itself, which is errAccessDenied; create-always under folders
// that do not exist is errFileNotFound and creates none.
TEST_F(FileStreamTest, DirectoriesAndMissingFoldersDoNotOpen)
{
    EXPECT_EQ(ErrorOf([&] { CFileStream s(dir.Name(""), ioRead); }), errAccessDenied);
    EXPECT_EQ(ErrorOf([&] { CFileStream s(dir.Name("no/such/file"), ioRead | ioWrite | ioCreateAlways); }),
              errFileNotFound);
}

// Share modes: one open holds the file, a second one asks. Every row is
// Windows' rule: the second open needs the first one's share bit for its
// access, and must itself share what the first one uses.
TEST_F(FileStreamTest, ShareModesFollowTheWindowsRule)
{
    struct Case { std::uint32_t first; std::uint32_t second; bool allowed; };
    const Case cases[] = {
        {ioRead | ioShareRead, ioRead | ioShareRead, true},
        {ioRead, ioRead | kShareAll, false},                           // first shares nothing
        {ioRead | ioShareRead, ioWrite | kShareAll, false},            // first does not share writing
        {ioRead | kShareAll, ioWrite | kShareAll, true},
        {ioRead | kShareAll, ioWrite | ioShareWrite, false},           // second does not share reading
        {ioRead | ioWrite | ioShareRead, ioRead | ioShareRead, false}, // second does not share writing
        {ioRead | ioWrite | ioShareRead, ioRead | kShareAll, true},
        {ioWrite | ioShareWrite, ioWrite | ioShareWrite, true},
        {ioWrite | ioShareWrite, ioRead | kShareAll, false},
        // The archive: a reader (0x101) keeps writers (0x133) out, and the other way round.
        {ioRead | ioShareRead, ioRead | ioWrite | ioCreateAlways | ioShareRead, false},
        {ioRead | ioWrite | ioCreateAlways | ioShareRead, ioRead | ioShareRead, false},
    };
    for (const Case& c : cases) {
        WriteFile("shared", "content");
        // The first open never creates: its create bits are cleared and open-always is set, so the
        // file keeps "content".
        CFileStream first(dir.Name("shared"), (c.first & ~ioCreateMask) | ioOpenAlways);
        // The second open keeps its own create mode when it has one, so the last two rows really
        // try create-always.
        const std::uint32_t second = (c.second & ioCreateMask) != 0 ? c.second : c.second | ioOpenAlways;
        // The second stream closes inside the lambda, so only first holds the file when the row
        // ends and first closes too.
        const int error = ErrorOf([&] { CFileStream s(dir.Name("shared"), second); });
        EXPECT_EQ(error, c.allowed ? 0 : errSharingViolation) << std::hex << c.first << " then " << c.second;
        if (!c.allowed) {
            EXPECT_EQ(ReadFile("shared"), "content") << "a refused create-always truncates nothing";
        }
    }
    CFileStream afterwards(dir.Name("shared"), ioRead | ioWrite);
    EXPECT_TRUE(afterwards.IsOpen()) << "closed streams leave no share marks behind";
}

// Share marks must be seen by another process: the parent holds the file for reading and writing,
// sharing reading only; in the child a writer must be refused and a reader let in.
TEST_F(FileStreamTest, ShareModesHoldAcrossProcesses)
{
    WriteFile("shared", "content");
    CFileStream holder(dir.Name("shared"), ioRead | ioWrite | ioShareRead);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child closes the inherited descriptor first: only the parent holds the file.
        holder.Abort();
        // Each failed check sets its own bit of the exit code: 1 for the writer, 2 for the reader,
        // 3 for both.
        int code = 0;
        code |= ErrorOf([&] { CFileStream w(dir.Name("shared"), ioWrite | kShareAll); }) == errSharingViolation ? 0 : 1;
        code |= ErrorOf([&] { CFileStream r(dir.Name("shared"), ioRead | kShareAll); }) == 0 ? 0 : 2;
        // _exit ends the child without unwinding, so the child's copies of holder and the fixture
        // are not destroyed.
        _exit(code);
    }
    int status = 0;
    // The parent waits while holder still holds the file and the scratch directory still exists.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: writer got in, 2: reader kept out";
}

}  // namespace
