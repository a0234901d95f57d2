/*
 * Tests the serial-port stream against a pseudo-terminal. Each fixture test maps port number 3 to
 * the slave of a fresh pty pair through a port table, opens a CRs232Stream on it, and reads the
 * applied line back through pty.Settings(). Bytes travel through pty.Send and pty.Receive.
 * Timeouts, aborts, exclusivity, reopening and open failures are judged by return values and
 * GetLastError codes. One test checks EncodeLineFlags and DecodeLineFlags directly, with no pty.
 */
#include "PtyPair.h"
#include "StreamTestSupport.h"

#include "streamio/ErrorCodes.h"
#include "streamio/OpenStream.h"
#include "streamio/PortTable.h"
#include "streamio/Rs232Stream.h"
#include "streamio/SerialLine.h"
#include "support/NoFileOverride.h"

#include <chrono>
#include <fstream>
#include <future>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace StreamIO;
using StreamTest::CPtyPair;
using StreamTest::ErrorOf;

namespace {

// Read plus write access, the mode every stream in these tests is opened with.
constexpr std::uint32_t kRw = ioRead | ioWrite;
// The number the fixture maps to the pty; GetName reports it as \\.\COM3, while numbers 4 and 8
// stay unmapped and fail with errFileNotFound.
constexpr int kPort = 3;

// Only the line fields are set; tag, queue sizes and timeouts keep the record's defaults, which is
// why RefusedSettings clears the tag by hand. A handshake of 0 means no flow control.
SRs232Settings Settings(std::uint32_t baud, std::uint8_t dataBits, std::uint32_t parity, std::uint8_t stopBits,
                        std::uint8_t handshake = 0)
{
    SRs232Settings s;
    s.baudRate = baud;
    s.dataBits = dataBits;
    s.parity = parity;
    s.stopBits = stopBits;
    s.handshake = handshake;
    return s;
}

// COM3 is the slave of a fresh pseudo-terminal; nothing else is enumerated.
class Rs232Test : public StreamTest::CStreamLayerTest {
protected:
    void SetUp() override
    {
        CStreamLayerTest::SetUp();
        // The enumerator lambda yields no names, so entry 3, set next, is the only port the table
        // knows.
        auto table = std::make_shared<CPortTable>([] { return std::vector<std::u16string>{}; });
        table->SetEntry(kPort, Text::FromUtf8(pty.SlavePath()));
        // TearDown installs a null table again, so no later test resolves port 3 to this pty's
        // path.
        SetPortTable(table);
    }
    void TearDown() override
    {
        SetPortTable(nullptr);
        CStreamLayerTest::TearDown();
    }

    // A member, so each test gets its own pair and its own slave path.
    CPtyPair pty;
};

// A pseudo-terminal keeps the rate exactly, stop bits, PARODD, CMSPAR,
// flow control and the raw-mode flags as set; its driver forces CS8 and
// clears PARENB. Character size and parity enable are therefore checked on
// the flags themselves (LineFlagsBothWays), everything else here.
TEST_F(Rs232Test, AppliesTheLineAsTheOtherSideSeesIt)
{
    struct Case {
        SRs232Settings settings;
        unsigned baudCode;   // BOTHER: the exact rate, not a standard code
        unsigned parityBits; // the part of the parity a pty keeps
        bool twoStop;
    };
    // Rates with a standard code show that code in CBAUD; 160000, 200000 and 250000 show BOTHER,
    // and the rate lives only in the speed fields. Even parity expects 0 because the pty drops
    // PARENB and even sets neither PARODD nor CMSPAR; mark keeps both bits. 1.5 stop bits with 5
    // data bits appear as CSTOPB. In the last case the unknown codes 99 and 77 fall back to no
    // parity and one stop bit.
    const Case cases[] = {
        {Settings(115200, 8, parityNone, stopOne), B115200, 0, false},
        {Settings(160000, 8, parityNone, stopOne), BOTHER, 0, false},
        {Settings(200000, 7, parityEven, stopTwo), BOTHER, 0, true},
        {Settings(9600, 8, parityOdd, stopOne), B9600, PARODD, false},
        {Settings(19200, 8, parityMark, stopTwo), B19200, PARODD | CMSPAR, true},
        {Settings(57600, 6, paritySpace, stopOne), B57600, CMSPAR, false},
        {Settings(4800, 5, parityNone, stopOneAndHalf), B4800, 0, true},
        {Settings(250000, 8, 99, 77), BOTHER, 0, false},   // unknown codes: none, one
    };
    for (const Case& c : cases) {
        // Scoped to the iteration, so each case closes the port before the next opens it, which
        // the exclusive open requires.
        CRs232Stream s(kPort, kRw, &c.settings);
        const termios2 t = pty.Settings();
        const std::string what = std::to_string(c.settings.baudRate);
        // Both directions must carry the exact requested rate, also for the BOTHER cases.
        EXPECT_EQ(t.c_ospeed, c.settings.baudRate) << what;
        EXPECT_EQ(t.c_ispeed, c.settings.baudRate) << what;
        EXPECT_EQ(t.c_cflag & CBAUD, c.baudCode) << what;
        EXPECT_EQ(t.c_cflag & (PARODD | CMSPAR), c.parityBits) << what;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStop) << what;
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u) << what << ": raw mode";
        EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP), 0u) << what;
        EXPECT_EQ(t.c_oflag & OPOST, 0u) << what;
        EXPECT_NE(t.c_cflag & CREAD, 0u) << what;
    }
}

TEST(SerialLineFlags, LineFlagsBothWays)
{
    struct Case { SLineSettings line; unsigned cflag; unsigned iflag; };
    // Field order is rate, data bits, parity, stop bits, XON/XOFF, RTS/CTS: the fifth field yields
    // IXON|IXOFF in iflag, the sixth CRTSCTS in cflag. CSTOPB with CS5 decodes back to one and a
    // half stop bits, not two.
    const Case cases[] = {
        {{0, 8, parityNone, stopOne, false, false}, CS8, 0},
        {{0, 7, parityEven, stopOne, false, false}, CS7 | PARENB, 0},
        {{0, 8, parityOdd, stopTwo, false, false}, CS8 | PARENB | PARODD | CSTOPB, 0},
        {{0, 6, parityMark, stopOne, false, true}, CS6 | PARENB | PARODD | CMSPAR | CRTSCTS, 0},
        {{0, 8, paritySpace, stopOne, true, false}, CS8 | PARENB | CMSPAR, IXON | IXOFF},
        {{0, 5, parityNone, stopOneAndHalf, false, false}, CS5 | CSTOPB, 0},
    };
    for (const Case& c : cases) {
        const SLineFlags f = EncodeLineFlags(c.line);
        EXPECT_EQ(f.cflag, c.cflag) << int(c.line.dataBits) << " " << c.line.parity;
        EXPECT_EQ(f.iflag, c.iflag);
        SLineSettings back;
        // The flags carry no rate and every case's rate is 0, so the equality below compares only
        // what decoding fills in.
        back.baudRate = 0;
        DecodeLineFlags(f, back);
        EXPECT_EQ(back, c.line) << int(c.line.dataBits) << " " << c.line.parity;
    }
}

TEST_F(Rs232Test, HandshakeFlags)
{
    {
        // The inner block closes this stream before the second opens, since a second open of the
        // same port fails with errSharingViolation.
        const SRs232Settings xon = Settings(115200, 8, parityNone, stopOne, hsXonXoff);
        CRs232Stream s(kPort, kRw, &xon);
        const termios2 t = pty.Settings();
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF), static_cast<unsigned>(IXON | IXOFF));
        // The start and stop characters must be DC1 and DC3 for software flow control.
        EXPECT_EQ(t.c_cc[VSTART], 0x11);
        EXPECT_EQ(t.c_cc[VSTOP], 0x13);
        EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    }
    // RTS/CTS combined with DTR/DSR gives hardware flow control only, with no software flags.
    const SRs232Settings rts = Settings(115200, 8, parityNone, stopOne, hsRtsCts | hsDtrDsr);
    CRs232Stream s(kPort, kRw, &rts);
    const termios2 t = pty.Settings();
    EXPECT_NE(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
}

TEST_F(Rs232Test, GetSettingsReturnsWhatWasApplied)
{
    // 8 data bits and no parity: the part of the line a pty keeps (see above).
    for (std::uint8_t stop : {stopOne, stopTwo}) {
        // A non-standard rate, every handshake bit and both stop counts, so the record read back
        // must match field by field, queue sizes and timeouts included.
        SRs232Settings wanted = Settings(200000, 8, parityNone, stop, hsXonXoff | hsDtrDsr | hsRtsCts);
        wanted.receiveQueue = 4096;
        wanted.transmitQueue = 512;
        wanted.readTimeout = 250;
        // A timeout of -1 means waiting without limit, the same value a fresh port reports.
        wanted.writeTimeout = -1;
        CRs232Stream s(kPort, kRw, &wanted);
        SRs232Settings back{};
        ASSERT_TRUE(s.GetSettings(back));
        EXPECT_EQ(back, wanted) << int(stop);
    }
}

TEST_F(Rs232Test, PortOwnSettingsWithoutARecord)
{
    // Without a record the port keeps its own rate but is still put into raw mode. The defaults
    // read back are unlimited timeouts and a 1024-byte receive queue.
    CRs232Stream s(kPort, kRw, nullptr);
    SRs232Settings back{};
    ASSERT_TRUE(s.GetSettings(back));
    EXPECT_EQ(back.tag, kRs232SettingsTag);
    EXPECT_EQ(back.baudRate, pty.Settings().c_ospeed);
    EXPECT_EQ(back.readTimeout, -1) << "a fresh port waits without limit";
    EXPECT_EQ(back.writeTimeout, -1);
    EXPECT_EQ(back.receiveQueue, 1024);
    const termios2 t = pty.Settings();
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw mode even without a record";
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
}

TEST_F(Rs232Test, RefusedSettings)
{
    SRs232Settings badTag;
    // A wrong tag is refused before the device is opened, both by OpenPort and by the constructor.
    badTag.tag = 0;
    CRs232Stream s;
    EXPECT_FALSE(s.OpenPort(kPort, kRw, &badTag));
    EXPECT_EQ(s.GetLastError(), errInvalidParameter);
    EXPECT_FALSE(s.IsOpen()) << "the port was not touched";
    EXPECT_EQ(ErrorOf([&] { CRs232Stream t(kPort, kRw, &badTag); }), errInvalidParameter);

    ASSERT_TRUE(s.OpenPort(kPort, kRw, nullptr));
    const termios2 before = pty.Settings();
    // Refused in turn: 9 and 4 data bits, rate 0, one and a half stop bits with 8 data bits, two
    // stop bits with 5 data bits.
    for (const SRs232Settings& bad : {Settings(9600, 9, 0, 0), Settings(9600, 4, 0, 0), Settings(0, 8, 0, 0),
                                      Settings(9600, 8, 0, stopOneAndHalf), Settings(9600, 5, 0, stopTwo)}) {
        EXPECT_FALSE(s.ApplySettings(bad));
        EXPECT_EQ(s.GetLastError(), errInvalidParameter);
    }
    // Unchanged cflag shows that a refused record leaves the open line as it was.
    EXPECT_EQ(pty.Settings().c_cflag, before.c_cflag);
}

TEST_F(Rs232Test, ExchangesBytesBothWays)
{
    const SRs232Settings line = Settings(115200, 8, parityNone, stopOne);
    CRs232Stream s(kPort, kRw, &line);
    EXPECT_EQ(s.Write("@ID@\r", 5), 5);
    EXPECT_EQ(pty.Receive(5), "@ID@\r");

    // The length is given explicitly because the literal starts with NUL. DC1 and DC3 arrive as
    // data, since no flow control is set and the line is raw.
    const std::string reply("\x00\x11\x13\r\n\xFFLab+", 10);
    pty.Send(reply);
    ASSERT_TRUE(s.SetTimeouts(-1, -1));
    std::string got(reply.size(), '\0');
    EXPECT_EQ(s.Read(got.data(), static_cast<int>(got.size())), static_cast<int>(reply.size()));
    EXPECT_EQ(got, reply) << "binary bytes pass unchanged";
    // Only the low 8 bits are sent: 0x1C0 goes out as 0xC0.
    s.WriteByte(0x1C0);
    EXPECT_EQ(pty.Receive(1), "\xC0");
}

TEST_F(Rs232Test, SilenceTimesOut)
{
    const SRs232Settings line = Settings(115200, 8, parityNone, stopOne);
    CRs232Stream s(kPort, kRw, &line);
    ASSERT_TRUE(s.SetTimeouts(20, 20));
    int r = 0;
    int w = 0;
    ASSERT_TRUE(s.GetTimeouts(r, w));
    EXPECT_EQ(r, 20);
    EXPECT_EQ(w, 20);

    char buf[4];
    // A read that times out with nothing received returns 0 and reports errHandleEof together with
    // IsTimeout; ReadByte returns -1.
    EXPECT_EQ(s.Read(buf, 4), 0);
    EXPECT_EQ(s.GetLastError(), errHandleEof);
    EXPECT_TRUE(s.IsTimeout());
    EXPECT_EQ(s.ReadByte(), -1);

    pty.Send("abc");
    ASSERT_TRUE(s.SetTimeouts(-1, 20));
    // With an unlimited read timeout this waits until the sent bytes have arrived.
    EXPECT_EQ(s.ReadByte(), 'a');           // waits for the delivery
    ASSERT_TRUE(s.SetTimeouts(20, 20));
    // The timeout ends the read after 2 of the 4 bytes without setting an error.
    EXPECT_EQ(s.Read(buf, 4), 2) << "a partial read returns what came";
    EXPECT_FALSE(s.HasError());
    EXPECT_EQ(std::string(buf, 2), "bc");
}

TEST_F(Rs232Test, WriteTimesOutWhenNobodyReads)
{
    const SRs232Settings line = Settings(115200, 8, parityNone, stopOne);
    CRs232Stream s(kPort, kRw, &line);
    // A write may take 50 ms per byte plus the constant: single bytes keep
    // the final wait short. The master never reads, so the buffers fill up.
    ASSERT_TRUE(s.SetTimeouts(10, 0));
    int written = 1;
    // Up to 2^20 single-byte writes, stopping at the first that does not write its byte once the
    // buffers are full.
    for (int i = 0; i < (1 << 20) && written == 1; ++i) written = s.Write("x", 1);
    EXPECT_EQ(written, 0);
    // A write timeout reports errTimeout, unlike a read timeout's errHandleEof.
    EXPECT_EQ(s.GetLastError(), errTimeout);
    EXPECT_TRUE(s.IsTimeout());
}

TEST_F(Rs232Test, ClearInputDropsWaitingBytes)
{
    const SRs232Settings line = Settings(115200, 8, parityNone, stopOne);
    CRs232Stream s(kPort, kRw, &line);
    pty.Send("stale");
    ASSERT_TRUE(s.SetTimeouts(5000, 0));
    ASSERT_EQ(s.ReadByte(), 's');   // waits until the bytes arrived
    // The other 4 bytes of "stale" are still waiting after the first was read.
    EXPECT_EQ(s.GetInputCount(), 4);
    s.ClearInput();
    EXPECT_EQ(s.GetInputCount(), 0);
    pty.Send("N");
    // 'N' rather than the dropped 't' shows the old bytes are gone.
    EXPECT_EQ(s.ReadByte(), 'N');
}

TEST_F(Rs232Test, AbortTransfersEndsAPendingRead)
{
    const SRs232Settings line = Settings(115200, 8, parityNone, stopOne);
    CRs232Stream s(kPort, kRw, &line);
    ASSERT_TRUE(s.SetTimeouts(-1, -1));
    auto pending = std::async(std::launch::async, [&] {
        char buf[8];
        return s.Read(buf, 8);
    });
    // The read may not have started yet when the first abort comes.
    while (pending.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        EXPECT_TRUE(s.AbortTransfers());
    }
    // An aborted read returns 0 bytes.
    EXPECT_EQ(pending.get(), 0);
}

TEST_F(Rs232Test, BytesPerSecond)
{
    struct Case { SRs232Settings settings; int expected; };
    // Rate divided by bits per character, rounded down: 115200 at 1+8+1 bits gives 11520, 19200 at
    // 1+8+2 gives 1745 (1745.45), 115200 at 1+8+1+2 gives 9600.
    const Case cases[] = {
        {Settings(115200, 8, parityNone, stopOne), 11520},
        {Settings(9600, 7, parityEven, stopOne), 763},
        {Settings(19200, 8, parityNone, stopTwo), 1745},
        {Settings(115200, 8, parityOdd, stopTwo), 9600},
        {Settings(200000, 8, parityNone, stopOne), 20000},
    };
    for (const Case& c : cases) {
        CRs232Stream s(kPort, kRw, &c.settings);
        EXPECT_EQ(s.GetBytesPerSecond(), c.expected) << c.settings.baudRate;
    }
}

TEST_F(Rs232Test, PortIsExclusiveAndNotSeekable)
{
    const SRs232Settings line = Settings(115200, 8, parityNone, stopOne);
    CRs232Stream s(kPort, kRw, &line);
    // A second stream on a port already open must fail with errSharingViolation.
    EXPECT_EQ(ErrorOf([&] { CRs232Stream second(kPort, kRw, &line); }), errSharingViolation);
    EXPECT_FALSE(s.IsSeekable());
    EXPECT_EQ(s.GetLength(), 0);
    // Length and Seek report 0 and Truncate does not throw, because a serial port is not seekable.
    EXPECT_EQ(s.Seek(5, seekBegin), 0);
    EXPECT_NO_THROW(s.Truncate());
    EXPECT_EQ(s.GetName(), u"\\\\.\\COM3");
}

// Whether an ordinary user opens `path` now. Run as root (who is exempt
// from the exclusive flag), the attempt drops to nobody in a child.
bool OpensAsAnOrdinaryUser(const std::string& path)
{
    // Without root the process itself stands for the ordinary user and tries the open directly.
    if (geteuid() != 0) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    }
    // Mode 0666 lets nobody open the device at all, so only the exclusive flag can refuse it.
    if (chmod(path.c_str(), 0666) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // Groups, then group, then user are dropped in this order, because once the user id is
        // gone setgid would fail. Exit 2 marks a failed drop, 1 a refused open.
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        _exit(fd >= 0 ? 0 : 1);
    }
    int status = 0;
    // True only when the child was created, was reaped and exited with 0.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The exclusive flag belongs to the terminal, not to the descriptor: set
// while the port is open, it is cleared when the port closes, so that the
// next ordinary user opens it while the other end stays open.
TEST_F(Rs232Test, ClosingThePortClearsItsExclusiveFlag)
{
    const SRs232Settings line = Settings(115200, 8, parityNone, stopOne);
    // Keeps the slave open across the stream's close and serves to query TIOCGEXCL on the same
    // terminal.
    const int held = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);  // as a getty holds it
    ASSERT_GE(held, 0);
    int exclusive = -1;
    {
        CRs232Stream s(kPort, kRw, &line);
        ASSERT_EQ(ioctl(held, TIOCGEXCL, &exclusive), 0);
        EXPECT_EQ(exclusive, 1) << "kept out while open";
    }
    ASSERT_EQ(ioctl(held, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
    EXPECT_TRUE(OpensAsAnOrdinaryUser(pty.SlavePath()));
    ::close(held);
}

TEST_F(Rs232Test, ReopenAppliesTheStoredSettings)
{
    const SRs232Settings line = Settings(160000, 8, parityOdd, stopOne);
    CRs232Stream s(kPort, kRw, &line);
    // After Close, a second stream changes the line to 9600, so the rate seen after Reopen can
    // only come from the settings s kept.
    s.Close();
    const SRs232Settings other = Settings(9600, 8, parityNone, stopOne);
    { CRs232Stream meanwhile(kPort, kRw, &other); }
    EXPECT_EQ(pty.Settings().c_ospeed, 9600u);
    ASSERT_TRUE(s.Reopen());
    EXPECT_EQ(pty.Settings().c_ospeed, 160000u);
    EXPECT_NE(pty.Settings().c_cflag & PARODD, 0u);
}

TEST_F(Rs232Test, UnknownPortsAndNamesThroughTheFactory)
{
    // Port 4 has no entry in the table.
    EXPECT_EQ(ErrorOf([] { CRs232Stream s(4, kRw, nullptr); }), errFileNotFound);

    // The lowercase name with a colon resolves through the factory to a serial stream on port 3.
    auto byName = OpenStream(u"com3:", kRw);
    EXPECT_NE(dynamic_cast<CRs232Stream*>(byName.get()), nullptr);
    EXPECT_TRUE(byName->IsOpen());
    byName->Write("hi", 2);
    EXPECT_EQ(pty.Receive(2), "hi");
}

// The search tells the user why a port did not open, so the codes keep a
// missing device, a permission problem and a port in use apart.
TEST_F(Rs232Test, OpenFailuresSayWhy)
{
    StreamTest::CScratchDir dir;
    const std::string locked = dir.Path("locked").string();
    std::ofstream(locked) << "x";
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const std::string plain = dir.Path("plain").string();
    std::ofstream(plain) << "x";
    testsupport::NoFileOverride asUser;
    // The "no permission" case relies on file modes being enforced, so the test stops where they
    // are not.
    ASSERT_TRUE(testsupport::CheckedByPermissions(locked)) << "file modes are not enforced here";

    const SRs232Settings line = Settings(115200, 8, parityNone, stopOne);
    struct Case { const char* what; std::string path; int error; };
    const Case cases[] = {
        {"missing device", dir.Path("ttyUSB9").string(), errFileNotFound},
        {"missing folder", "/nonexistent/ttyUSB9", errFileNotFound},
        {"path through a file", plain + "/tty", errPathNotFound},
        {"no permission", locked, errAccessDenied},
        {"not a terminal", plain, errNotSupported},
        {"a folder is no permission problem", dir.Path("").string(), errOpenFailed},
    };
    auto table = std::make_shared<CPortTable>([] { return std::vector<std::u16string>{}; });
    SetPortTable(table);
    for (const Case& c : cases) {
        // Port 7's entry is replaced for each case, so every open resolves to that case's path.
        table->SetEntry(7, Text::FromUtf8(c.path));
        EXPECT_EQ(ErrorOf([&] { CRs232Stream s(7, kRw, &line); }), c.error) << c.what;
    }
    // Port 8 never gets an entry.
    EXPECT_EQ(ErrorOf([&] { CRs232Stream s(8, kRw, &line); }), errFileNotFound) << "no device for the number";
}

TEST_F(Rs232Test, VanishedOtherSideIsAHardFailure)
{
    const SRs232Settings line = Settings(115200, 8, parityNone, stopOne);
    CRs232Stream s(kPort, kRw, &line);
    ASSERT_TRUE(s.SetTimeouts(5000, 5000));
    // With the other end gone, the read fails with errIoDevice instead of waiting for its 5000 ms
    // timeout.
    pty.CloseMaster();
    char c = 0;
    EXPECT_EQ(ErrorOf([&] { s.Read(&c, 1); }), errIoDevice);
}

}  // namespace
