// Downloading the newest installer from a real FTP server on loopback: the
// progress texts of a 20 MB download, the checksum rule (good, bad,
// missing), the other place when the folder cannot be written, broken
// transfers, and the password kept out of everything the user is shown.
#include "update/InstallerDownload.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <cstring>
#include <random>

#include "base/Sha256.h"
#include "base/Text.h"
#include "support/TempDir.h"
#include "update/FtpServer.h"
#include "update/ProgramCheck.h"

namespace {

namespace fs = std::filesystem;
using Update::NChecksumState;
using Update::NDownloadStatus;

// The same name in two encodings: the server side takes bytes, and the download API takes UTF-16.
const std::string kName = "Sonarklink_V_2_4_5_0.exe";
const std::u16string kName16 = u"Sonarklink_V_2_4_5_0.exe";

// Seeding with the size gives each length its own repeatable content; the cast keeps the low byte
// of each 64-bit draw.
std::string RandomBytes(std::size_t size)
{
    std::mt19937_64 random(size);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened yields an empty string, which then fails the content
    // comparisons.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The permission bits, or -1 when there is no such file.
int ModeOf(const fs::path& path)
{
    struct stat st{};
    // lstat reports a symlink's own mode rather than its target's. The 07777 mask drops the
    // file-type bits and keeps the permission, setuid, setgid and sticky bits.
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Sorting makes the comparison independent of directory order.
    std::sort(names.begin(), names.end());
    return names;
}

// The fixture runs one loopback server with a temporary local folder, and records every callback
// so that each test can inspect everything a user would be shown.
class InstallerDownloadTest : public ::testing::Test {
protected:
    // Publishes an installer and, unless told otherwise, its checksum file.
    void Publish(const std::string& content, const std::string& checksumFile)
    {
        server_.AddFile("ZvUpgrade/Sonarklink/" + kName, content);
        // An empty checksumFile publishes no .sha256 companion, which gives the missing-checksum
        // case.
        if (!checksumFile.empty()) server_.AddFile("ZvUpgrade/Sonarklink/" + kName + ".sha256", checksumFile);
    }
    static std::string GoodChecksum(const std::string& content)
    {
        // The line is the hex digest, two blanks, the file name and a newline; the name takes part
        // in the check, as ChecksumForAnotherFileDoesNotCount shows.
        return CSha256::ToHex(CSha256::Of(content)) + "  " + kName + "\n";
    }

    Update::SDownloadResult Download(std::int64_t size, const fs::path& folder)
    {
        // Each call makes a fresh connection, and the check below requires DownloadInstaller to
        // leave it closed, whatever the outcome.
        Update::CUpdateConnection connection(account_, u"Sonarklink");
        connection.SetErrorDisplay([this](const std::u16string& t) { shown_.push_back(t); });
        Update::SDownloadCallbacks callbacks;
        callbacks.percent = [this](int p) { percents_.push_back(p); };
        callbacks.text = [this](const std::u16string& t) { texts_.push_back(t); };
        // otherPlace_ is empty unless a test sets it, which counts as the user choosing no place.
        callbacks.choosePlace = [this](const std::u16string& name) -> std::optional<fs::path> {
            asked_.push_back(name);
            return otherPlace_;
        };
        auto result = Update::DownloadInstaller(connection, Update::SInstallerFile{kName16, size, CVersion(2, 4, 5, 0)},
                                                folder, callbacks);
        EXPECT_FALSE(connection.IsOpen());
        return result;
    }

    updatetest::FtpServer server_;
    // account_ is initialised from server_, so server_ must stay declared first and be constructed
    // first.
    Update::SUpdateAccount account_ = server_.Account();
    testsupport::TempDir local_;
    std::vector<int> percents_;
    std::vector<std::u16string> texts_;
    std::vector<std::u16string> shown_;
    std::vector<std::u16string> asked_;
    std::optional<fs::path> otherPlace_;
};

TEST_F(InstallerDownloadTest, TwentyMegabytesWithProgressAndAGoodChecksum)
{
    const std::string content = RandomBytes(20 * 1048576);
    Publish(content, GoodChecksum(content));

    // The search finds the installer and its size, as the wizard does.
    Update::CUpdateConnection search(account_, u"Sonarklink");
    const auto found = Update::SearchInstaller(search, CVersion(2, 4, 4, 0));
    ASSERT_TRUE(found.newest);
    ASSERT_EQ(found.newest->size, 20 * 1048576);

    const auto result = Download(found.newest->size, local_.Path());
    ASSERT_EQ(result.status, NDownloadStatus::verified) << Text::ToUtf8(result.error);
    EXPECT_EQ(result.path, local_.Path() / kName);
    // A verified file reports the checksum state none, while status carries verified.
    EXPECT_EQ(result.checksum, NChecksumState::none);
    // EXPECT_TRUE on == avoids printing 20 MB of bytes when the comparison fails.
    EXPECT_TRUE(ReadAll(result.path) == content);
    // Only a verified installer is made executable (0700); the unverified cases below stay at
    // 0600.
    EXPECT_EQ(ModeOf(result.path), 0700);
    // The download goes through a .part file, as the event test shows, and only the final name may
    // remain.
    EXPECT_EQ(FilesIn(local_.Path()), std::vector<std::string>{kName});  // no piece file left

    // "0", then the megabytes with two decimals each time they change: 0.00 ... 20.00.
    ASSERT_EQ(texts_.size(), 2002u);
    EXPECT_EQ(texts_[0], u"0");
    EXPECT_EQ(texts_[1], u"0.00 MB downloaded");
    EXPECT_EQ(texts_[6], u"0.05 MB downloaded");
    EXPECT_EQ(texts_.back(), u"20.00 MB downloaded");
    std::vector<int> expectedPercents(101);
    std::iota(expectedPercents.begin(), expectedPercents.end(), 0);
    EXPECT_EQ(percents_, expectedPercents);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(InstallerDownloadTest, WrongChecksumKeepsTheFileButNeverVerifies)
{
    const std::string content = RandomBytes(300000);
    std::string bad = GoodChecksum(content);
    // Changing the first hex digit keeps the line well formed but makes the digest wrong.
    bad[0] = bad[0] == '0' ? '1' : '0';
    Publish(content, bad);
    const auto result = Download(300000, local_.Path());
    EXPECT_EQ(result.status, NDownloadStatus::notVerified);
    EXPECT_EQ(result.checksum, NChecksumState::mismatch);
    EXPECT_EQ(result.path, local_.Path() / kName);
    EXPECT_TRUE(ReadAll(result.path) == content);
    // On a mismatch the file is kept, but without the execute bit.
    EXPECT_EQ(ModeOf(result.path), 0600);
    EXPECT_EQ(FilesIn(local_.Path()), std::vector<std::string>{kName});
}

TEST_F(InstallerDownloadTest, ChecksumForAnotherFileDoesNotCount)
{
    const std::string content = RandomBytes(5000);
    // The digest is right, but the line names another file, so it is treated as a mismatch.
    Publish(content, CSha256::ToHex(CSha256::Of(content)) + "  Sonarklink_V_2_4_6_0.exe\n");
    const auto result = Download(5000, local_.Path());
    EXPECT_EQ(result.status, NDownloadStatus::notVerified);
    EXPECT_EQ(result.checksum, NChecksumState::mismatch);
}

TEST_F(InstallerDownloadTest, MissingChecksumFileIsNotVerifiedAndShowsNoError)
{
    const std::string content = RandomBytes(40000);
    Publish(content, "");
    const auto result = Download(40000, local_.Path());
    EXPECT_EQ(result.status, NDownloadStatus::notVerified);
    EXPECT_EQ(result.checksum, NChecksumState::missing);
    EXPECT_TRUE(ReadAll(result.path) == content);
    EXPECT_EQ(ModeOf(result.path), 0600);
    EXPECT_EQ(FilesIn(local_.Path()), std::vector<std::string>{kName});
    EXPECT_TRUE(shown_.empty());  // the result says it; no FTP error box for it
}

// The events of the served folder (opens) and of the local folder (mode
// changes, renames into it) in the order they happened, as "open <name>",
// "attrib <name>", "moved_to <name>".
class CFolderEvents {
public:
    // A single non-blocking inotify descriptor carries both watches, so Take can drain it without
    // waiting; the served folder reports only opens, and the local folder reports attribute
    // changes and renames into it.
    CFolderEvents(const fs::path& served, const fs::path& local)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          served_(::inotify_add_watch(fd_, served.c_str(), IN_OPEN)),
          local_(::inotify_add_watch(fd_, local.c_str(), IN_ATTRIB | IN_MOVED_TO))
    {
    }
    ~CFolderEvents() { ::close(fd_); }
    CFolderEvents(const CFolderEvents&) = delete;
    CFolderEvents& operator=(const CFolderEvents&) = delete;

    // Both inotify_init1 and inotify_add_watch return -1 on failure.
    bool Ok() const { return fd_ >= 0 && served_ >= 0 && local_ >= 0; }

    std::vector<std::string> Take()
    {
        std::vector<std::string> events;
        // The buffer is aligned for inotify_event, and each read returns whole events.
        alignas(inotify_event) char buffer[8192];
        ssize_t n = 0;
        // With IN_NONBLOCK, read returns -1 once the queue is empty, which ends the loop.
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                inotify_event event{};
                // memcpy copies the fixed header out of the byte buffer. The name follows it,
                // padded with NULs up to event.len bytes, so strnlen cuts off the padding.
                std::memcpy(&event, buffer + at, sizeof event);
                const std::string name(buffer + at + sizeof event, ::strnlen(buffer + at + sizeof event, event.len));
                // The next event starts after the header and its len bytes of name.
                at += static_cast<ssize_t>(sizeof event + event.len);
                if (name.empty()) continue;  // the folder itself, for a listing
                // Any event that is neither an open nor an attribute change can only be
                // IN_MOVED_TO, the one other mask that is watched.
                const char* kind = (event.mask & IN_OPEN) ? "open " : (event.mask & IN_ATTRIB) ? "attrib " : "moved_to ";
                events.push_back(kind + name);
            }
        }
        return events;
    }

private:
    int fd_;
    int served_;
    int local_;
};

// The installer must not lie under its final name before it is checked and
// its mode is set, or another process could swap the file in between.
TEST_F(InstallerDownloadTest, ModeIsSetAndChecksumReadBeforeTheInstallerGetsItsName)
{
    const std::string content = RandomBytes(30000);
    Publish(content, GoodChecksum(content));
    CFolderEvents events(server_.Root() / "ZvUpgrade/Sonarklink", local_.Path());
    ASSERT_TRUE(events.Ok());

    const auto result = Download(30000, local_.Path());
    EXPECT_EQ(result.status, NDownloadStatus::verified) << Text::ToUtf8(result.error);
    // The installer is opened on the server, then its checksum file; the mode is then set on the
    // .part file, and only after that is it renamed to the final name.
    const std::vector<std::string> expected{"open " + kName, "open " + kName + ".sha256", "attrib " + kName + ".part",
                                            "moved_to " + kName};
    EXPECT_EQ(events.Take(), expected);
    EXPECT_EQ(ModeOf(local_.Path() / kName), 0700);
}

// A stop flag belongs to one download: afterwards the connection answers to
// the flag it had before.
TEST_F(InstallerDownloadTest, ConnectionGetsItsOwnStopFlagBack)
{
    Publish("abc", GoodChecksum("abc"));
    Update::CUpdateConnection connection(account_, u"Sonarklink");
    std::atomic<bool> own{false};
    // The connection's own flag; the download's flag may only replace it for the length of
    // DownloadInstaller.
    connection.SetAbortFlag(&own);
    std::atomic<bool> downloadStop{false};
    Update::SDownloadCallbacks callbacks;
    callbacks.abort = &downloadStop;
    ASSERT_EQ(Update::DownloadInstaller(connection, {kName16, 3, CVersion()}, local_.Path(), callbacks).status,
              NDownloadStatus::verified);

    // Raising the download's flag afterwards must not affect the connection, while raising its own
    // flag stops the next OpenFolder with aborted.
    downloadStop = true;
    EXPECT_TRUE(connection.OpenFolder()) << Text::ToUtf8(connection.GetError());
    connection.Close();
    own = true;
    EXPECT_FALSE(connection.OpenFolder());
    EXPECT_EQ(connection.GetFailure(), Update::NFailure::aborted);
}

TEST_F(InstallerDownloadTest, UnknownSizeIsAskedFromTheServer)
{
    const std::string content = RandomBytes(12345);
    Publish(content, GoodChecksum(content));
    // With a size of -1 the size is asked from the server: 12345 / 1048576 ≈ 0.0118, which shows
    // as 0.01 MB, and the percent still reaches 100.
    const auto result = Download(-1, local_.Path());
    EXPECT_EQ(result.status, NDownloadStatus::verified);
    EXPECT_EQ(texts_.back(), u"0.01 MB downloaded");
    EXPECT_EQ(percents_.back(), 100);
}

TEST_F(InstallerDownloadTest, FolderNotWritableAsksForAnotherPlace)
{
    const std::string content = RandomBytes(20000);
    Publish(content, GoodChecksum(content));
    // Writing into a folder that does not exist fails, so choosePlace is asked once with the
    // installer name.
    const fs::path nowhere = local_.Path() / "no such folder";
    testsupport::TempDir elsewhere;
    // The chosen place is a full file path with its own name, and the result keeps that path.
    otherPlace_ = elsewhere.Path() / "chosen.exe";

    const auto result = Download(20000, nowhere);
    EXPECT_EQ(asked_, std::vector<std::u16string>{kName16});
    EXPECT_EQ(result.status, NDownloadStatus::verified);
    EXPECT_EQ(result.path, *otherPlace_);
    EXPECT_TRUE(ReadAll(*otherPlace_) == content);
}

TEST_F(InstallerDownloadTest, NoPlaceChosenOrNoneWritable)
{
    Publish("abc", GoodChecksum("abc"));
    const fs::path nowhere = local_.Path() / "missing";
    // otherPlace_ is still empty here.
    EXPECT_EQ(Download(3, nowhere).status, NDownloadStatus::cancelled);  // the user chose no place

    // The chosen file lies in a missing folder, so it cannot be written either; choosePlace was
    // asked once for each call.
    otherPlace_ = local_.Path() / "missing too" / "x.exe";
    EXPECT_EQ(Download(3, nowhere).status, NDownloadStatus::notWritable);
    EXPECT_EQ(asked_.size(), 2u);

    // A caller that offers no other place (the command line) gets the same answer.
    Update::CUpdateConnection connection(account_, u"Sonarklink");
    // Empty callbacks have no choosePlace, so an unwritable folder gives notWritable without
    // asking.
    EXPECT_EQ(Update::DownloadInstaller(connection, {kName16, 3, CVersion()}, nowhere, {}).status,
              NDownloadStatus::notWritable);
    // Neither failed attempt creates anything in the local folder, not even the missing folders.
    EXPECT_TRUE(FilesIn(local_.Path()).empty());
}

TEST_F(InstallerDownloadTest, FileLongerThanListedFailsAndLeavesNothing)
{
    Publish(RandomBytes(50000), "");
    // The server holds 50000 bytes but 40000 are expected; receiving more than that fails the
    // download and removes the partial file.
    const auto result = Download(40000, local_.Path());  // the file grew after the search
    EXPECT_EQ(result.status, NDownloadStatus::failed);
    EXPECT_NE(result.error.find(u"(Error 63)"), std::u16string::npos) << Text::ToUtf8(result.error);
    EXPECT_TRUE(FilesIn(local_.Path()).empty());
}

TEST_F(InstallerDownloadTest, MissingInstallerFails)
{
    // The folder exists but holds no installer.
    server_.AddFolder("ZvUpgrade/Sonarklink");
    const auto result = Download(100, local_.Path());
    EXPECT_EQ(result.status, NDownloadStatus::failed);
    EXPECT_NE(result.error.find(u"(Error 78)"), std::u16string::npos) << Text::ToUtf8(result.error);
    // The error reaches the display exactly once, with the same text as the result.
    EXPECT_EQ(shown_, std::vector<std::u16string>{result.error});  // show-errors is on by default
    EXPECT_TRUE(FilesIn(local_.Path()).empty());
}

TEST_F(InstallerDownloadTest, StopFlagCancelsAndLeavesNothing)
{
    Publish(RandomBytes(4 << 20), "");
    std::atomic<bool> abort{false};
    Update::CUpdateConnection connection(account_, u"Sonarklink");
    Update::SDownloadCallbacks callbacks;
    callbacks.abort = &abort;
    // The stop flag is raised at the first percent, so a 4 MiB download is stopped partway; the
    // result is cancelled and the partial file is removed.
    callbacks.percent = [&](int p) {
        if (p >= 1) abort = true;
    };
    const auto result = Update::DownloadInstaller(connection, {kName16, 4 << 20, CVersion(2, 4, 5, 0)},
                                                  local_.Path(), callbacks);
    EXPECT_EQ(result.status, NDownloadStatus::cancelled);
    EXPECT_TRUE(FilesIn(local_.Path()).empty());
}

TEST(InstallerDownloadBroken, ShortTransferFailsAndLeavesNothing)
{
    updatetest::FtpServerOptions options;
    // The server cuts the transfer after 30000 of the 100000 bytes.
    options.truncateAfter = 30000;
    updatetest::FtpServer server(options);
    server.AddFile("ZvUpgrade/Sonarklink/" + kName, RandomBytes(100000));
    testsupport::TempDir local;
    Update::CUpdateConnection connection(server.Account(), u"Sonarklink");
    connection.SetShowErrors(false);
    const auto result = Update::DownloadInstaller(connection, {kName16, 100000, CVersion(2, 4, 5, 0)}, local.Path(), {});
    EXPECT_EQ(result.status, NDownloadStatus::failed);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(FilesIn(local.Path()).empty());
}

// Every text a user could see, from every way this can fail, without the password.
TEST(UpdatePassword, NeverInAnyText)
{
    updatetest::FtpServer server;
    server.AddFile("ZvUpgrade/Sonarklink/" + kName, "abc");
    testsupport::TempDir local;
    std::vector<std::u16string> texts;
    const auto collect = [&](Update::CUpdateConnection& c) {
        c.SetErrorDisplay([&](const std::u16string& t) { texts.push_back(t); });
    };

    // A wrong password, a port with nothing listening, and the right account. Each one goes
    // through opening the folder, opening another folder, reading a missing file and a download,
    // collecting every text it produces.
    auto wrong = server.Account();
    wrong.password = server.Password() + "x";
    updatetest::ClosedPort closed;
    const auto closedAccount = closed.Account();
    for (const auto& account : {wrong, closedAccount, server.Account()}) {
        Update::CUpdateConnection c(account, u"Sonarklink");
        collect(c);
        c.OpenFolder();
        texts.push_back(c.GetError());
        c.OpenFolder(u"0000abcd");
        texts.push_back(c.GetError());
        // Reading is tried only when the folder opened.
        if (c.OpenFolder()) {
            c.ReadFile(u"nothing.exe", [](std::string_view) { return true; });
            texts.push_back(c.GetError());
        }
        const auto download = Update::DownloadInstaller(c, {kName16, 10, CVersion()}, local.Path(), {});
        texts.push_back(download.error);
    }
    // The lower bound makes sure texts were actually collected before the password search runs.
    ASSERT_GE(texts.size(), 8u);
    for (const auto& text : texts) {
        const std::string utf8 = Text::ToUtf8(text);
        EXPECT_EQ(utf8.find(server.Password()), std::string::npos) << utf8;
        // The password of the closed-port account must not leak either.
        EXPECT_EQ(utf8.find(closedAccount.password), std::string::npos) << utf8;
    }
}

}  // namespace
