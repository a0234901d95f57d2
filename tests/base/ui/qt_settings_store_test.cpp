// The settings file through QSettings as the desktop program and the
// command line see it: named values of [Settings], whole groups, a file
// created for its owner only, and whether others can read it.
#include "base/ui/QtSettingsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "base/UnsavedSettingsStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

int ModeOf(const fs::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The mode new files get is the process's business; these tests want the usual one.
class UsualUmask {
public:
    UsualUmask() : old_(::umask(022)) {}
    ~UsualUmask() { ::umask(old_); }

private:
    mode_t old_;
};

class QtSettingsStoreTest : public ::testing::Test {
protected:
    fs::path Write(const std::string& content, int mode = 0600)
    {
        fs::create_directories(file_.parent_path());
        std::ofstream(file_) << content;
        fs::permissions(file_, static_cast<fs::perms>(mode));
        return file_;
    }

    UsualUmask umask_;
    testsupport::TempDir dir_;
    const fs::path file_ = dir_.Path() / "config" / "Zelvar" / "Sonarklink.conf";
};

TEST_F(QtSettingsStoreTest, ReadsTheNamedValuesAndWholeGroups)
{
    Write("[General]\nLanguage=en\n\n"
          "[Settings]\n"
          "UpdateServer=ftp.example.invalid:2121\n"
          "UpdateUser = me \n"
          "; a comment\n"
          "UpdatePassword=\"p,w; x\\\"y\"\n"
          "UpdateCaFile=a,b\n"
          "FwUpdateFailCount=3\n\n"
          "[SerialPorts]\n"
          "COM3=/dev/ttyUSB0\n"
          "COM12=/tmp/ttySONARK\n");
    const CQtSettingsStore settings(file_);
    EXPECT_EQ(settings.ReadString("UpdateServer"), u"ftp.example.invalid:2121");
    EXPECT_EQ(settings.ReadString("UpdateUser"), u"me");
    EXPECT_EQ(settings.ReadString("UpdatePassword"), u"p,w; x\"y");
    EXPECT_EQ(settings.ReadString("UpdateCaFile"), u"a,b");  // unquoted commas: still one text
    EXPECT_EQ(settings.ReadInt("FwUpdateFailCount"), 3);
    EXPECT_FALSE(settings.ReadString("Language"));
    EXPECT_FALSE(settings.ReadString("COM3"));
    const std::vector<SSettingEntry> ports = {{"COM12", u"/tmp/ttySONARK"}, {"COM3", u"/dev/ttyUSB0"}};
    EXPECT_EQ(settings.ReadGroup("SerialPorts"), ports);
    EXPECT_TRUE(settings.ReadGroup("NoSuchGroup").empty());
    EXPECT_EQ(settings.ReadGroup(kSettingsGroup).size(), 5u);
}

TEST_F(QtSettingsStoreTest, AMissingFileHoldsNothingAndReadingDoesNotCreateIt)
{
    const CQtSettingsStore settings(file_);
    EXPECT_FALSE(settings.ReadString("UpdateServer"));
    EXPECT_TRUE(settings.ReadGroup("SerialPorts").empty());
    EXPECT_FALSE(settings.OthersCanRead());
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_FALSE(fs::exists(file_.parent_path()));
}

// The file may hold the update password: the first writer makes it 0600.
TEST_F(QtSettingsStoreTest, TheFirstWriteCreatesTheFileForItsOwnerOnly)
{
    CQtSettingsStore settings(file_);
    settings.WriteString("UpdatePassword", u"s3cret, or so");
    EXPECT_EQ(ModeOf(file_), 0600);
    EXPECT_FALSE(settings.OthersCanRead());
    EXPECT_EQ(CQtSettingsStore(file_).ReadString("UpdatePassword"), u"s3cret, or so");
    settings.WriteInt("FwUpdateFailCount", 2);
    EXPECT_EQ(ModeOf(file_), 0600);
}

TEST_F(QtSettingsStoreTest, AWriteKeepsTheOtherGroupsAndTheModeTheOwnerChose)
{
    Write("[SerialPorts]\nCOM3=/dev/ttyUSB0\n\n[Settings]\nUpdateUser=me\n", 0640);
    CQtSettingsStore settings(file_);
    settings.WriteInt("FwUpdateFailCount", 1);
    EXPECT_EQ(ModeOf(file_), 0640);
    const CQtSettingsStore again(file_);
    EXPECT_EQ(again.ReadInt("FwUpdateFailCount"), 1);
    EXPECT_EQ(again.ReadString("UpdateUser"), u"me");
    EXPECT_EQ(again.ReadGroup("SerialPorts"), (std::vector<SSettingEntry>{{"COM3", u"/dev/ttyUSB0"}}));
}

TEST_F(QtSettingsStoreTest, OthersCanReadFollowsTheFileMode)
{
    const struct {
        int mode;
        bool othersCanRead;
    } cases[] = {{0600, false}, {0400, false}, {0700, false}, {0640, true}, {0604, true}, {0644, true}, {0620, false}};
    for (const auto& c : cases) {
        Write("[Settings]\nUpdatePassword=x\n", c.mode);
        EXPECT_EQ(CQtSettingsStore(file_).OthersCanRead(), c.othersCanRead) << std::oct << c.mode;
    }
}

// Who else may change the values: write access for others on the file (or a
// group that is not the user's own), another owner, or a folder others may
// write without the sticky bit.
TEST_F(QtSettingsStoreTest, OthersCanChangeFollowsTheFileTheFolderAndTheirOwners)
{
    const gid_t foreign = ::getegid() + 4242;
    const struct {
        const char* what;
        int fileMode;
        int folderMode;
        bool foreignGroup;
        bool othersCanChange;
    } cases[] = {
        {"private", 0600, 0700, false, false},
        {"others may write the file", 0622, 0700, false, true},
        {"the user's own group may write", 0620, 0770, false, false},
        {"another group may write the file", 0620, 0700, true, true},
        {"others may write the folder", 0600, 0777, false, true},
        {"a sticky folder others may write", 0600, 01777, false, false},
    };
    for (const auto& c : cases) {
        // Only root may give a file to a group it is not a member of.
        if (c.foreignGroup && ::geteuid() != 0) continue;
        Write("[Settings]\nUpgradeTool=/tmp/x\n", c.fileMode);
        ASSERT_EQ(::chown(file_.c_str(), static_cast<uid_t>(-1), c.foreignGroup ? foreign : ::getegid()), 0);
        ASSERT_EQ(::chmod(file_.c_str(), static_cast<mode_t>(c.fileMode)), 0);
        ASSERT_EQ(::chmod(file_.parent_path().c_str(), static_cast<mode_t>(c.folderMode)), 0);
        EXPECT_EQ(CQtSettingsStore(file_).OthersCanChange(), c.othersCanChange) << c.what;
    }
    ASSERT_EQ(::chmod(file_.parent_path().c_str(), 0700), 0);
}

// The wizard keeps its choices in a nested group of the same file.
TEST_F(QtSettingsStoreTest, GroupValuesAreWrittenKeyByKeyBesideTheOthers)
{
    Write("[Settings]\nUpdateUser=me\n\n[SerialPorts]\nCOM3=/dev/ttyUSB0\n");
    CQtSettingsStore settings(file_);
    const std::string group = "ZvUpgrade/Settings/ConnWizard";
    EXPECT_TRUE(settings.WriteGroupValue(group, "Stop Scan", u"0"));
    EXPECT_TRUE(settings.WriteGroupValue(group, "IP Address", u"10.0.0.5"));
    EXPECT_TRUE(settings.WriteGroupValue(group, "Stop Scan", u"1"));
    const CQtSettingsStore again(file_);
    EXPECT_EQ(again.ReadGroup(group), (std::vector<SSettingEntry>{{"IP Address", u"10.0.0.5"}, {"Stop Scan", u"1"}}));
    EXPECT_TRUE(again.ReadGroup("ZvUpgrade/Settings").empty());  // only the nested group has values
    EXPECT_EQ(again.ReadString("UpdateUser"), u"me");
    EXPECT_EQ(again.ReadGroup("SerialPorts"), (std::vector<SSettingEntry>{{"COM3", u"/dev/ttyUSB0"}}));
    EXPECT_FALSE(again.ReadString("Stop Scan"));
}

TEST_F(QtSettingsStoreTest, AValueThatCannotBeWrittenIsReported)
{
    fs::create_directories(file_);  // a folder where the file should be
    CQtSettingsStore settings(file_);
    EXPECT_FALSE(settings.WriteGroupValue("ZvUpgrade/Settings/ConnWizard", "Scan", u"1"));
}

// The command line reads the user's file but keeps its changes to itself.
TEST_F(QtSettingsStoreTest, UnsavedChangesLeaveTheFileAlone)
{
    Write("[Settings]\nFwUpdateFailCount=3\n");
    const std::string before = Bytes(file_);
    CUnsavedSettingsStore settings(std::make_unique<CQtSettingsStore>(file_));
    settings.WriteInt("FwUpdateFailCount", 4);
    EXPECT_EQ(settings.ReadInt("FwUpdateFailCount"), 4);
    EXPECT_EQ(Bytes(file_), before);
}

// The firmware check writes its counter from its own thread while others read.
TEST_F(QtSettingsStoreTest, AnyThreadMayReadAndWrite)
{
    CQtSettingsStore settings(file_);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&settings, t] {
            const std::string name = "Value" + std::to_string(t);
            for (int i = 0; i < 20; ++i) {
                settings.WriteInt(name, i);
                static_cast<void>(settings.ReadGroup(kSettingsGroup));
            }
        });
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(CQtSettingsStore(file_).ReadInt("Value" + std::to_string(t)), 19) << t;
    EXPECT_EQ(ModeOf(file_), 0600);
}

}  // namespace
