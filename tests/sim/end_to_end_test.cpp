// The real sonark-sim program on a pseudo-terminal, opened with plain POSIX
// calls the way any serial program would.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "Bytes.h"
#include "Crc.h"
#include "StateFile.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

namespace {

using sim::Bytes;

constexpr int kWaitMs = 10000;   // generous bound per read; the instrument answers at once

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Port {
public:
    explicit Port(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY))
    {
        if (fd_ < 0) return;
        termios t{};
        ::tcgetattr(fd_, &t);
        ::cfmakeraw(&t);
        ::cfsetspeed(&t, B115200);
        ::tcsetattr(fd_, TCSANOW, &t);
    }
    ~Port()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    void Write(const Bytes& b) { ASSERT_EQ(::write(fd_, b.data(), b.size()), static_cast<ssize_t>(b.size())); }
    void Write(const std::string& s) { Write(Bytes(s.begin(), s.end())); }

    /// Exactly n bytes, or fewer when the line stays quiet for kWaitMs.
    Bytes Read(std::size_t n)
    {
        Bytes out(n);
        std::size_t got = 0;
        while (got < n) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, kWaitMs) <= 0) break;
            const ssize_t r = ::read(fd_, out.data() + got, n - got);
            if (r <= 0) break;
            got += static_cast<std::size_t>(r);
        }
        out.resize(got);
        return out;
    }

    /// A text line up to and including CR.
    std::string ReadLine()
    {
        std::string line;
        while (line.empty() || line.back() != '\r') {
            const Bytes b = Read(1);
            if (b.empty()) break;
            line += static_cast<char>(b[0]);
        }
        return line;
    }

    /// The text exchange: 0x10, acknowledgement, text and CR, answer line.
    std::string Text(const std::string& text)
    {
        Write(Bytes{0x10});
        if (Read(1).size() != 1) return "<no acknowledgement>";
        Write(text + "\r");
        return ReadLine();
    }

private:
    int fd_;
};

TEST(SimEndToEnd, IdentifyAndDownloadOverThePseudoTerminal)
{
    testsupport::SimProcess sim({"--model", "lab", "--objects", "3", "--samples", "64", "--checksum", "4"});
    Port port(sim.PtyPath());
    ASSERT_TRUE(port.IsOpen()) << sim.PtyPath();
    EXPECT_EQ(port.Text("@ID@"), "Sonark Lab;B;10388;09010001;2.3.0\r");

    port.Write(Bytes{0xC0, 17});
    const Bytes header = port.Read(5);
    ASSERT_EQ(header.size(), 5u);
    EXPECT_EQ(header[0], 0xEF);
    EXPECT_EQ(header[1], 4);
    const std::size_t length = header[2] | (header[3] << 8) | (header[4] << 16);
    const std::size_t record = 2 + 3 + 2 + 50 + 2 * 64 + 2;
    ASSERT_EQ(length, 3 * record);
    const Bytes body = port.Read(length + 4);
    ASSERT_EQ(body.size(), length + 4);
    const std::span<const std::uint8_t> data(body.data(), length);
    EXPECT_EQ(sim::Get32(body.data() + length), sim::Crc32(data));
    for (std::size_t i = 0; i < 3; ++i) {
        const std::uint8_t* r = body.data() + i * record;
        EXPECT_EQ(r[2] | (r[3] << 8) | (r[4] << 16), 2 + 50 + 128);
        EXPECT_EQ(sim::Get16(r + 5), 50);
        EXPECT_EQ(sim::Get32(r + 7 + 10), i + 1);   // object id
    }
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimEndToEnd, PortClosedAndOpenedAgainIsServed)
{
    testsupport::SimProcess sim({});
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Port port(sim.PtyPath());
        ASSERT_TRUE(port.IsOpen());
        EXPECT_EQ(port.Text("ID"), "Sonark Lab+;2.3.0;20417\r");
    }
    EXPECT_EQ(sim.Stop(), 0);
}

// Every rate the instrument takes is written down once it has confirmed it,
// so the rate after each command can be read from outside.
TEST(SimEndToEnd, RateChangesAreLogged)
{
    testsupport::TempDir dir;
    const auto log = dir.Path() / "rates";
    {
        std::ofstream(log) << "left from before\n";
    }
    testsupport::SimProcess sim({"--rate-log", log.string()});
    Port port(sim.PtyPath());
    ASSERT_TRUE(port.IsOpen());
    EXPECT_EQ(ReadText(log), "");
    EXPECT_EQ(port.Text("BR 160000\r"), "BR 160000\r");
    EXPECT_EQ(port.Text("BR ?"), "BR 160000\r");
    EXPECT_EQ(port.Text("BR 160000\r"), "BR 160000\r");   // no change, no line
    EXPECT_EQ(port.Text("BR 115200\r"), "BR 115200\r");
    EXPECT_EQ(port.Text("BR ?"), "BR 115200\r");
    EXPECT_EQ(ReadText(log), "160000\n115200\n");
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimEndToEnd, StateIsSavedAndTheLinkFollowsTheTerminal)
{
    testsupport::TempDir dir;
    const auto state = dir.Path() / "lab.state";
    const auto link = dir.Path() / "ttySONARK";
    {
        testsupport::SimProcess sim({"--objects", "4", "--samples", "16", "--state", state.string(), "--link",
                                     link.string()});
        EXPECT_EQ(std::filesystem::read_symlink(link), sim.PtyPath());
        EXPECT_EQ(sim::LoadState(state).objects.size(), 4u);   // a fresh state is saved at once
        Port port(link.string());
        ASSERT_TRUE(port.IsOpen());
        port.Write(Bytes{0xC1, 16, 0});
        EXPECT_EQ(port.Read(1), Bytes{0});
        EXPECT_EQ(sim.Stop(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
    const sim::InstrumentState saved = sim::LoadState(state);
    EXPECT_TRUE(saved.objects.empty());
    EXPECT_EQ(saved.ObjectCounter(), 5u);

    // The next start loads the saved state instead of making demo objects.
    testsupport::SimProcess again({"--objects", "9", "--state", state.string()});
    Port port(again.PtyPath());
    port.Write(Bytes{0xC0, 17});
    EXPECT_EQ(port.Read(7), (Bytes{0xEF, 2, 0, 0, 0, 0, 0}));
}

}  // namespace
