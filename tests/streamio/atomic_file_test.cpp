// Writing beside a target and renaming over it: what lies at a temporary name
// is never followed or reused, a link at the target is saved through, the old
// file's permissions carry over, an unfinished or failed write leaves the
// target and no temporary behind, and temporaries of processes that are gone
// are cleared by the next save.
#include "StreamTestSupport.h"

#include "base/Text.h"
#include "streamio/AtomicFile.h"
#include "streamio/ErrorCodes.h"
#include "streamio/StreamRegistry.h"
#include "support/GoneProcess.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace StreamIO;
using StreamTest::ErrorOf;
using testsupport::GonePid;

namespace {

namespace fs = std::filesystem;

// A missing file gives an empty string, because the stream fails and the iterators start out
// equal.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& text)
{
    // The temporary ofstream is closed at the end of the statement, so the text is on disk before
    // the next line runs.
    std::ofstream(path, std::ios::binary) << text;
}

int ModeOf(const fs::path& path)
{
    // lstat reports a link's own mode, not its target's. Masking with 07777 drops the file type,
    // so a regular file with st_mode 0100640 gives 0640. A missing path gives -1.
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    // Sorted so the tests can compare whole listings regardless of directory order.
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicFileTest : public StreamTest::CStreamLayerTest {
protected:
    // Writes text through the temporary's stream handle and commits.
    void Save(const std::u16string& target, const std::string& text)
    {
        CAtomicFile file(target);
        // The temporary is reached through the registry by handle.
        CIoStream* stream = LookupStream(file.GetHandle());
        ASSERT_NE(stream, nullptr);
        stream->Write(text.data(), static_cast<int>(text.size()));
        // Without Commit the destructor leaves the target untouched
        // (UncommittedOrFailedWriteKeepsTheTarget).
        file.Commit();
    }

    // dir_ is declared first because members initialize in declaration order, and target_ needs
    // the folder's path.
    testsupport::TempDir dir_;
    const fs::path target_ = dir_.Path() / "project.zvl";
    const std::u16string target16_ = Text::FromUtf8(target_.string());
};

TEST_F(AtomicFileTest, ReplacesTheTargetAndLeavesNoTemporary)
{
    WriteAll(target_, "old");
    Save(target16_, "new content");
    EXPECT_EQ(ReadAll(target_), "new content");
    // A single entry proves the temporary was renamed away, not left beside the target.
    EXPECT_EQ(FilesIn(dir_.Path()), std::vector<std::string>{"project.zvl"});
}

TEST_F(AtomicFileTest, LinksAndFilesAtTemporaryNamesAreLeftAlone)
{
    const fs::path victim = dir_.Path() / "victim";
    WriteAll(victim, "untouched");
    // Attempts 0 and 1 give the first two temporary names. The test occupies both, so the save
    // must move on to a further name.
    const fs::path first = Text::ToUtf8(CAtomicFile::TemporaryName(target16_, 0));
    const fs::path second = Text::ToUtf8(CAtomicFile::TemporaryName(target16_, 1));
    // Writing through this link would overwrite victim.
    fs::create_symlink(victim, first);
    WriteAll(second, "someone else's");

    Save(target16_, "saved");
    EXPECT_EQ(ReadAll(target_), "saved");
    EXPECT_EQ(ReadAll(victim), "untouched");
    EXPECT_TRUE(fs::is_symlink(first));
    EXPECT_EQ(ReadAll(second), "someone else's");
}

TEST_F(AtomicFileTest, ExistingTargetKeepsItsPermissions)
{
    // 0444 is included: the mode is copied even when it forbids writing.
    for (const int mode : {0600, 0640, 0444}) {
        WriteAll(target_, "old");
        fs::permissions(target_, static_cast<fs::perms>(mode));
        CAtomicFile file(target16_);
        // Already while it is written, not only after the rename.
        EXPECT_EQ(ModeOf(Text::ToUtf8(file.GetTemporaryName())), mode);
        file.Commit();
        EXPECT_EQ(ModeOf(target_), mode);
        // Removed so the next round can recreate it, since WriteAll could not reopen a 0444 file
        // for writing.
        fs::remove(target_);
    }
}

TEST_F(AtomicFileTest, UncommittedOrFailedWriteKeepsTheTarget)
{
    WriteAll(target_, "old");
    {
        CAtomicFile file(target16_);
        // Written but not committed: the destructor must remove the temporary and keep "old".
        LookupStream(file.GetHandle())->Write("half", 4);
    }
    EXPECT_EQ(ReadAll(target_), "old");
    EXPECT_EQ(FilesIn(dir_.Path()), std::vector<std::string>{"project.zvl"});

    const fs::path folder = dir_.Path() / "a folder";
    fs::create_directories(folder / "inside");  // a rename over a full folder fails
    {
        // Building the temporary beside a folder works; only the rename in Commit fails, and the
        // temporary is still cleaned up.
        CAtomicFile file(Text::FromUtf8(folder.string()));
        EXPECT_NE(ErrorOf([&] { file.Commit(); }), 0);
    }
    EXPECT_EQ(FilesIn(dir_.Path()), (std::vector<std::string>{"a folder", "project.zvl"}));
    // With a missing parent folder the constructor itself throws.
    EXPECT_NE(ErrorOf([] { CAtomicFile file(u"/no/such/folder/x"); }), 0);
}

// A save through a link replaces the file the link names; the link stays.
TEST_F(AtomicFileTest, SavesThroughLinksToTheFileTheyName)
{
    const fs::path real = dir_.Path() / "real.zvl";
    const fs::path link = dir_.Path() / "link.zvl";
    const fs::path chain = dir_.Path() / "chain.zvl";
    fs::create_symlink(real, link);
    // chain reaches real through two links.
    fs::create_symlink(link, chain);
    for (const fs::path& through : {link, chain}) {
        SCOPED_TRACE(through.filename().string());
        WriteAll(real, "old");
        fs::permissions(real, static_cast<fs::perms>(0640));
        Save(Text::FromUtf8(through.string()), "new through " + through.filename().string());
        EXPECT_EQ(ReadAll(real), "new through " + through.filename().string());
        EXPECT_TRUE(fs::is_symlink(link));
        // The link still names real, so only the file behind it was replaced.
        EXPECT_EQ(fs::read_symlink(link), real);
        EXPECT_TRUE(fs::is_symlink(chain));
        EXPECT_EQ(ModeOf(real), 0640);
        // No temporary is left and nothing new appears at a link's name.
        EXPECT_EQ(FilesIn(dir_.Path()), (std::vector<std::string>{"chain.zvl", "link.zvl", "real.zvl"}));
    }
}

TEST_F(AtomicFileTest, DanglingLinkOrLoopFailsAndChangesNothing)
{
    fs::create_symlink(dir_.Path() / "missing.zvl", dir_.Path() / "dangling.zvl");
    fs::create_symlink(dir_.Path() / "b.zvl", dir_.Path() / "a.zvl");
    // a.zvl and b.zvl point at each other, forming a loop.
    fs::create_symlink(dir_.Path() / "a.zvl", dir_.Path() / "b.zvl");
    const auto before = FilesIn(dir_.Path());
    for (const char* name : {"dangling.zvl", "a.zvl"}) {
        SCOPED_TRACE(name);
        // Resolving the name fails at construction, leaving no temporary and the links as they
        // were.
        EXPECT_NE(ErrorOf([&] { CAtomicFile file(Text::FromUtf8((dir_.Path() / name).string())); }), 0);
        EXPECT_EQ(FilesIn(dir_.Path()), before);
        EXPECT_TRUE(fs::is_symlink(dir_.Path() / name));
    }
    EXPECT_EQ(fs::read_symlink(dir_.Path() / "dangling.zvl"), dir_.Path() / "missing.zvl");
}

// Only names exactly as a save of this target makes them, of a process that
// is gone, and only regular files.
TEST_F(AtomicFileTest, NextSaveRemovesTemporariesOfGoneProcessesOnly)
{
    // Stands for a process that is gone, compared with the parent (live) and this process.
    const std::string gone = std::to_string(GonePid());
    const std::string live = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
    struct SCase {
        std::string name;
        bool removed;
    };
    // A save's temporary is the target name, ".~", the pid, "-", the attempt from 0 to 99, then
    // ".tmp". Only names matching this exactly are candidates: leading zeros, signs, pid 0,
    // numbers too large, extra suffixes and other target names are all kept.
    const SCase cases[] = {
        {"project.zvl.~" + gone + "-0.tmp", true},
        {"project.zvl.~" + gone + "-99.tmp", true},
        {"project.zvl.~" + live + "-0.tmp", false},       // another live process
        {"project.zvl.~" + own + "-7.tmp", false},        // this process
        {"project.zvl.~0" + gone + "-1.tmp", false},      // not as a save writes it
        {"project.zvl.~" + gone + "-01.tmp", false},
        {"project.zvl.~+" + gone + "-1.tmp", false},
        {"project.zvl.~" + gone + "-100.tmp", false},     // no save makes a hundredth attempt
        {"project.zvl.~" + gone + "-1.tmpx", false},
        {"project.zvl.~" + gone + "-1.tmp.bak", false},
        {"project.zvl.~" + gone + ".tmp", false},
        {"project.zvl.~0-1.tmp", false},                  // never a process group
        {"project.zvl.~-1-1.tmp", false},
        {"project.zvl.~99999999999999999999-1.tmp", false},
        {"other.zvl.~" + gone + "-0.tmp", false},         // another target
        {"xproject.zvl.~" + gone + "-0.tmp", false},
        {"project.zvl.~" + gone + "-0.tmp.~" + gone + "-0.tmp", false},
    };
    for (const SCase& c : cases) WriteAll(dir_.Path() / c.name, "left over");
    const std::string folderName = "project.zvl.~" + gone + "-2.tmp";
    // A folder and a link at matching names must survive, because only regular files are cleared.
    fs::create_directory(dir_.Path() / folderName);
    const std::string linkName = "project.zvl.~" + gone + "-3.tmp";
    fs::create_symlink(dir_.Path() / ("other.zvl.~" + gone + "-0.tmp"), dir_.Path() / linkName);

    Save(target16_, "saved");
    for (const SCase& c : cases) EXPECT_EQ(!fs::exists(dir_.Path() / c.name), c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir_.Path() / folderName));
    EXPECT_TRUE(fs::is_symlink(dir_.Path() / linkName));
    EXPECT_EQ(ReadAll(target_), "saved");
}

TEST_F(AtomicFileTest, StaleTemporariesOfEveryTargetWithASuffix)
{
    const std::string gone = std::to_string(GonePid());
    const std::string live = std::to_string(::getppid());
    for (const std::string& name : {"A.zvc.~" + gone + "-0.tmp", "B b.zvc.~" + gone + "-4.tmp",
                                    "A.zvc.~" + live + "-0.tmp", "notes.txt.~" + gone + "-0.tmp",
                                    "A.zvcx.~" + gone + "-0.tmp", "A.zvc.~" + gone + "-0.tmpx"})
        WriteAll(dir_.Path() / name, "left over");
    // The scan covers every target ending in .zvc, spaces in the name included, so 2 files go. The
    // suffix must end the target name (.zvcx is kept), and the name must end in .tmp.
    EXPECT_EQ(CAtomicFile::RemoveStaleTemporariesIn(dir_.Path(), ".zvc"), 2);
    std::vector<std::string> kept = {"A.zvc.~" + live + "-0.tmp", "notes.txt.~" + gone + "-0.tmp",
                                     "A.zvcx.~" + gone + "-0.tmp", "A.zvc.~" + gone + "-0.tmpx"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FilesIn(dir_.Path()), kept);
    // A missing folder yields 0; the call is not wrapped in ErrorOf, so a throw would fail the
    // test.
    EXPECT_EQ(CAtomicFile::RemoveStaleTemporariesIn(dir_.Path() / "missing", ".zvc"), 0);
}

}  // namespace
