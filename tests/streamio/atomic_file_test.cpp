// Writing beside a target and renaming over it: what lies at a temporary name
// is never followed or reused, the old file's permissions carry over, and an
// unfinished or failed write leaves the target and no temporary behind.
#include "StreamTestSupport.h"

#include "base/Text.h"
#include "streamio/AtomicFile.h"
#include "streamio/ErrorCodes.h"
#include "streamio/StreamRegistry.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace StreamIO;
using StreamTest::ErrorOf;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

int ModeOf(const fs::path& path)
{
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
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
        CIoStream* stream = LookupStream(file.GetHandle());
        ASSERT_NE(stream, nullptr);
        stream->Write(text.data(), static_cast<int>(text.size()));
        file.Commit();
    }

    testsupport::TempDir dir_;
    const fs::path target_ = dir_.Path() / "project.zvl";
    const std::u16string target16_ = Text::FromUtf8(target_.string());
};

TEST_F(AtomicFileTest, ReplacesTheTargetAndLeavesNoTemporary)
{
    WriteAll(target_, "old");
    Save(target16_, "new content");
    EXPECT_EQ(ReadAll(target_), "new content");
    EXPECT_EQ(FilesIn(dir_.Path()), std::vector<std::string>{"project.zvl"});
}

TEST_F(AtomicFileTest, LinksAndFilesAtTemporaryNamesAreLeftAlone)
{
    const fs::path victim = dir_.Path() / "victim";
    WriteAll(victim, "untouched");
    const fs::path first = Text::ToUtf8(CAtomicFile::TemporaryName(target16_, 0));
    const fs::path second = Text::ToUtf8(CAtomicFile::TemporaryName(target16_, 1));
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
    for (const int mode : {0600, 0640, 0444}) {
        WriteAll(target_, "old");
        fs::permissions(target_, static_cast<fs::perms>(mode));
        CAtomicFile file(target16_);
        // Already while it is written, not only after the rename.
        EXPECT_EQ(ModeOf(Text::ToUtf8(file.GetTemporaryName())), mode);
        file.Commit();
        EXPECT_EQ(ModeOf(target_), mode);
        fs::remove(target_);
    }
}

TEST_F(AtomicFileTest, UncommittedOrFailedWriteKeepsTheTarget)
{
    WriteAll(target_, "old");
    {
        CAtomicFile file(target16_);
        LookupStream(file.GetHandle())->Write("half", 4);
    }
    EXPECT_EQ(ReadAll(target_), "old");
    EXPECT_EQ(FilesIn(dir_.Path()), std::vector<std::string>{"project.zvl"});

    const fs::path folder = dir_.Path() / "a folder";
    fs::create_directories(folder / "inside");  // a rename over a full folder fails
    {
        CAtomicFile file(Text::FromUtf8(folder.string()));
        EXPECT_NE(ErrorOf([&] { file.Commit(); }), 0);
    }
    EXPECT_EQ(FilesIn(dir_.Path()), (std::vector<std::string>{"a folder", "project.zvl"}));
    EXPECT_NE(ErrorOf([] { CAtomicFile file(u"/no/such/folder/x"); }), 0);
}

}  // namespace
