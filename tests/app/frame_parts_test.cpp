// The pure parts behind the main window: the recent-file list, what a drop
// opens, the command line, the port added for a run, and where help files
// and pages are found.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <string>

#include "base/SettingsStore.h"
#include "gui/paint/QtText.h"
#include "gui/shell/DroppedProject.h"
#include "gui/shell/HelpFiles.h"
#include "gui/shell/LogoButton.h"
#include "gui/shell/RecentFiles.h"
#include "gui/shell/RunArguments.h"
#include "resources/StringIds.h"
#include "streamio/PortTable.h"
#include "support/ShellOutput.h"
#include "support/TempDir.h"

namespace {

TEST(RecentFiles, NewestFirstWithoutRepeatsAndAtMostEight)
{
    QStringList list;
    // Each call returns the new list, which is assigned back; nine distinct paths exceed the limit
    // of 8, so /p/0 drops off.
    for (int i = 0; i < 9; ++i) list = AddRecentFile(list, QStringLiteral("/p/%1.zvl").arg(i));
    ASSERT_EQ(list.size(), 8);
    EXPECT_EQ(list.first(), QStringLiteral("/p/8.zvl"));
    EXPECT_EQ(list.last(), QStringLiteral("/p/1.zvl"));
    // Adding a path already in the list moves it to the front without growing the list or leaving
    // a second copy.
    list = AddRecentFile(list, QStringLiteral("/p/4.zvl"));
    EXPECT_EQ(list.size(), 8);
    EXPECT_EQ(list.first(), QStringLiteral("/p/4.zvl"));
    EXPECT_EQ(list.count(QStringLiteral("/p/4.zvl")), 1);
}

TEST(RecentFiles, KeptInTheSettings)
{
    CMemorySettingsStore settings;
    {
        // The inner scope ends the first CRecentFiles before a new one reads the same store, so
        // the files listed must come from the settings alone.
        CRecentFiles recent(settings);
        recent.Add(QStringLiteral("/a.zvl"));
        recent.Add(QStringLiteral("/b.zvl"));
        recent.Add(QStringLiteral("/c.zvl"));
        recent.Remove(QStringLiteral("/b.zvl"));
    }
    EXPECT_EQ(CRecentFiles(settings).Files(), (QStringList{"/c.zvl", "/a.zvl"}));
    // Places are numbered from 1, with the newest file in RecentFile1.
    EXPECT_EQ(settings.ReadString("RecentFile1"), u"/c.zvl");
    // Three places were written before /b.zvl was removed; after the list shifts up, the third
    // place is left empty.
    EXPECT_EQ(settings.ReadString("RecentFile3"), u"") << "a removed place is emptied";
}

TEST(RecentFiles, LabelsNumberDoubleAmpersandsAndShortenLongPaths)
{
    // Index 0 gives the label number 1 with an & before it, and each & in the path is doubled so
    // Qt shows it instead of taking it as a mnemonic.
    EXPECT_EQ(RecentFileLabel(0, QStringLiteral("/data/Fish & Chips.zvl")),
              QStringLiteral("&1 /data/Fish && Chips.zvl"));
    // The path is 109 characters: a slash, 100 x's and the 8-character tail.
    const QString longPath = QStringLiteral("/") + QString(100, QLatin1Char('x')) + QStringLiteral("/end.zvl");
    const QString label = RecentFileLabel(7, longPath);
    EXPECT_TRUE(label.startsWith(QStringLiteral("&8 /xxx")));
    EXPECT_TRUE(label.endsWith(QStringLiteral("/end.zvl")));
    EXPECT_TRUE(label.contains(QStringLiteral("...")));
    // The 3 allows for the "&8 " prefix; the shortened path itself must fit in 64 characters.
    EXPECT_LE(label.size(), 3 + 64);
}

struct SDropCase {
    const char* name;
    QStringList urls;
    // The local path expected to open; an empty string means the drop opens nothing.
    QString opens;
};

class DropTest : public ::testing::TestWithParam<SDropCase> {};

// Only the first URL is considered: a project file after another file is not opened.
TEST_P(DropTest, OpensOnlyAFirstProjectFile)
{
    QList<QUrl> urls;
    for (const QString& u : GetParam().urls) urls << QUrl(u);
    EXPECT_EQ(DroppedProject(urls), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DropTest,
    ::testing::Values(SDropCase{"Project", {"file:///data/p.zvl"}, "/data/p.zvl"},
                      SDropCase{"AnyCase", {"file:///data/P.ZVL"}, "/data/P.ZVL"},
                      SDropCase{"ProjectFirst", {"file:///data/p.zvl", "file:///data/t.txt"}, "/data/p.zvl"},
                      SDropCase{"TextFirst", {"file:///data/t.txt", "file:///data/p.zvl"}, ""},
                      SDropCase{"OtherFile", {"file:///data/p.zvc"}, ""},
                      SDropCase{"NotLocal", {"https://example.org/p.zvl"}, ""},
                      SDropCase{"Nothing", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunArguments, DeviceOptionAndFiles)
{
    // The lambda prepends the program name, since the parser reads arguments after the first.
    const auto run = [](QStringList args) { return ParseRunArguments(QStringList{"sonarklink"} + args); };
    EXPECT_EQ(run({"p.zvl"}).files, QStringList{"p.zvl"});
    EXPECT_TRUE(run({"p.zvl"}).device.isEmpty());
    // The device is taken both with its value as the next word and with "=", and the file after it
    // is still a file.
    EXPECT_EQ(run({"--device", "/dev/pts/4", "p.zvl"}).device, QStringLiteral("/dev/pts/4"));
    EXPECT_EQ(run({"--device", "/dev/pts/4", "p.zvl"}).files, QStringList{"p.zvl"});
    EXPECT_EQ(run({"--device=/dev/pts/5"}).device, QStringLiteral("/dev/pts/5"));
    EXPECT_TRUE(run({"--device=/dev/pts/5"}).files.isEmpty());
    EXPECT_EQ(run({"a.zvl", "b.zvl"}).files.size(), 2);
    // A trailing option without its value is a file name like any other.
    EXPECT_EQ(run({"--device"}).files, QStringList{"--device"});
    // A fully empty list, without even the program name, gives no files.
    EXPECT_TRUE(ParseRunArguments({}).files.isEmpty());
    // Usage and version are no files to open.
    EXPECT_TRUE(run({"--help"}).help);
    EXPECT_TRUE(run({"-h"}).files.isEmpty());
    EXPECT_TRUE(run({"--version"}).version);
    EXPECT_TRUE(run({"-V"}).files.isEmpty());
    // A plain file argument needs the window, so the program does not answer without one.
    EXPECT_FALSE(AnswerWithoutWindow(QStringList{"sonarklink", "p.zvl"}));
}

// Asked for usage or version, the program answers and ends: no display is
// needed, no window opens, no settings file is written.
TEST(RunArguments, HelpAndVersionAnswerWithoutAWindow)
{
    testsupport::TempDir home;
    // env -i clears the environment, so there is no display; HOME and the config folder point into
    // the empty temporary folder so any settings file would show, and leak detection is off for
    // the child.
    const std::string env = "env -i HOME='" + home.Path().string() + "' XDG_CONFIG_HOME='" + home.Path().string() +
                            "/config' ASAN_OPTIONS=detect_leaks=0 ";
    struct SCase { const char* word; const char* says; };
    // For -h, the usage text is expected to mention --version.
    for (const SCase& c : {SCase{"--help", "Usage: sonarklink [--device PATH] [FILE]"}, SCase{"-h", "--version"},
                           SCase{"--version", "sonarklink 2."}, SCase{"-V", "sonarklink 2."}}) {
        // SONARK_GUI_PATH is a string literal joined at compile time; the echo appends the exit
        // status so the output also shows that it is 0.
        const std::string out = testsupport::ShellOutput(env + "'" SONARK_GUI_PATH "' " + c.word + "; echo \"exit $?\"");
        EXPECT_NE(out.find(c.says), std::string::npos) << c.word << "\n" << out;
        EXPECT_NE(out.find("exit 0"), std::string::npos) << c.word << "\n" << out;
    }
    EXPECT_TRUE(std::filesystem::is_empty(home.Path())) << "nothing written";
}

TEST(PortOverlay, TakesTheFirstFreeNumberAndHidesNoPort)
{
    // The base lists two ports and an entry is set at 3, so numbers 1 to 3 are taken and the
    // overlay's port gets 4.
    auto base = std::make_shared<StreamIO::CPortTable>([] {
        return std::vector<std::u16string>{u"/dev/ttyS0", u"/dev/ttyUSB0"};
    });
    base->SetEntry(3, u"/dev/ttyACM0");
    CPortOverlay overlay(base, u"/dev/pts/9");
    EXPECT_EQ(overlay.Port(), 4);
    EXPECT_EQ(overlay.DevicePath(4), u"/dev/pts/9");
    // Numbers other than the overlay's resolve through the base table unchanged.
    EXPECT_EQ(overlay.DevicePath(1), u"/dev/ttyS0");
    std::vector<int> numbers;
    for (const auto& e : overlay.Ports()) numbers.push_back(e.number);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
}

TEST(PortOverlay, ScopeInstallsAndRestoresTheTable)
{
    auto base = std::make_shared<StreamIO::CPortTable>([] { return std::vector<std::u16string>{}; });
    // The table is installed globally for this test and cleared at its end so later tests do not
    // see it.
    StreamIO::SetPortTable(base);
    {
        CRunDevice run(QStringLiteral("/dev/null"));
        // The base has no ports, so the run device takes number 1; /dev/null exists, so nothing is
        // reported missing.
        EXPECT_EQ(run.Port(), 1);
        EXPECT_EQ(StreamIO::GetPortTable()->DevicePath(1), u"/dev/null");
        EXPECT_TRUE(run.Missing().isEmpty());
    }
    // Leaving the scope puts the previous table back.
    EXPECT_EQ(StreamIO::GetPortTable(), base);
    {
        // A device that does not exist is told, not searched.
        CRunDevice missing(QStringLiteral("/dev/ttyNoSuchPort9"));
        // Port 0 means nothing was added, and the global table stays the base.
        EXPECT_EQ(missing.Port(), 0);
        EXPECT_EQ(missing.Missing(), QStringLiteral("/dev/ttyNoSuchPort9"));
        EXPECT_EQ(StreamIO::GetPortTable(), base);
    }
    {
        CRunDevice none{QString()};
        EXPECT_EQ(none.Port(), 0);
        EXPECT_EQ(StreamIO::GetPortTable(), base);
    }
    StreamIO::SetPortTable(nullptr);
}

TEST(HelpFiles, WorkingFolderFirstThenTheDataFolder)
{
    testsupport::TempDir work;
    testsupport::TempDir data;
    const QString workPath = QString::fromStdString(work.Path().string());
    const QString dataPath = QString::fromStdString(data.Path().string());
    // A fatal assertion inside the lambda returns only from the lambda; opening with WriteOnly
    // creates an empty file.
    const auto touch = [](const QString& folder, const char* name) {
        QFile file(QDir(folder).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    touch(dataPath, "SONARKLINK_ENU.PDF");
    EXPECT_EQ(FindHelpFile(workPath, dataPath, QStringLiteral("SONARKLINK_ENU.PDF")),
              QDir(dataPath).filePath(QStringLiteral("SONARKLINK_ENU.PDF")));
    // Once the working folder has the file too, it wins over the data folder.
    touch(workPath, "SONARKLINK_ENU.PDF");
    EXPECT_EQ(FindHelpFile(workPath, dataPath, QStringLiteral("SONARKLINK_ENU.PDF")),
              QDir(workPath).filePath(QStringLiteral("SONARKLINK_ENU.PDF")));
    EXPECT_TRUE(FindHelpFile(workPath, dataPath, QStringLiteral("ZvUpgrade.chm")).isEmpty());
    // With both folders empty, nothing is searched and the result is empty.
    EXPECT_TRUE(FindHelpFile(QString(), QString(), QStringLiteral("SONARKLINK_ENU.PDF")).isEmpty());
}

struct SPageCase {
    const char* name;
    // Null leaves the setting unwritten, so the string-table default applies.
    const char16_t* setting;  // null: not set
    const char* address;
};

class PageTest : public ::testing::TestWithParam<SPageCase> {};

TEST_P(PageTest, OnlyWebAddressesAreTaken)
{
    CMemorySettingsStore settings;
    if (GetParam().setting) settings.WriteString(kHomePageSetting, GetParam().setting);
    EXPECT_EQ(PageAddress(settings, kHomePageSetting, StringId::homePageAddress).toString(),
              QString::fromUtf8(GetParam().address));
}

// Only http and https addresses are taken; a blank value, a file URL or a bare path falls back to
// the default address.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageTest,
    ::testing::Values(SPageCase{"Default", nullptr, "https://www.zelvar.example/"},
                      SPageCase{"Set", u"https://lab.example.org/sonark", "https://lab.example.org/sonark"},
                      SPageCase{"Plain", u"http://intranet/help", "http://intranet/help"},
                      SPageCase{"Blank", u"  ", "https://www.zelvar.example/"},
                      SPageCase{"LocalFile", u"file:///usr/bin/xterm", "https://www.zelvar.example/"},
                      SPageCase{"NoScheme", u"/usr/bin/xterm", "https://www.zelvar.example/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpFiles, UpgradeToolBesideTheProgramUnlessNamed)
{
    CMemorySettingsStore settings;
    // Without a setting, the tool named zvupgrade in the program's folder is used; a relative
    // setting is resolved against that folder, an absolute one is used as it stands.
    EXPECT_EQ(UpgradeToolPath(settings, QStringLiteral("/opt/sonarklink/bin")),
              QStringLiteral("/opt/sonarklink/bin/zvupgrade"));
    settings.WriteString(kUpgradeToolSetting, u"tools/upgrade");
    EXPECT_EQ(UpgradeToolPath(settings, QStringLiteral("/opt/sonarklink/bin")),
              QStringLiteral("/opt/sonarklink/bin/tools/upgrade"));
    settings.WriteString(kUpgradeToolSetting, u"/usr/local/bin/zvupgrade");
    EXPECT_EQ(UpgradeToolPath(settings, QStringLiteral("/opt/sonarklink/bin")),
              QStringLiteral("/usr/local/bin/zvupgrade"));

    // A program named in settings others can change is not run.
    class CWritable : public CMemorySettingsStore {
    public:
        // Reporting that others can change the store makes any program path read from it unusable.
        bool OthersCanChange() const override { return true; }
    } writable;
    EXPECT_EQ(UpgradeToolPath(writable, QStringLiteral("/opt/sonarklink/bin")),
              QStringLiteral("/opt/sonarklink/bin/zvupgrade"))
        << "the program's own tool beside it needs no setting";
    writable.WriteString(kUpgradeToolSetting, u"/tmp/anything");
    // The path named in such a store is refused, and the empty result leaves nothing to run.
    EXPECT_TRUE(UpgradeToolPath(writable, QStringLiteral("/opt/sonarklink/bin")).isEmpty());
}

TEST(LogoText, PromptBeforeTheLineBreakTipAfter)
{
    // The text before the line break is the prompt and the text after it is the tip.
    EXPECT_EQ(SplitPromptAndTip(QStringLiteral("Visit us\nOn the web")),
              (std::pair<QString, QString>{"Visit us", "On the web"}));
    // Without a break, the whole text serves as both prompt and tip.
    EXPECT_EQ(SplitPromptAndTip(QStringLiteral("Only")), (std::pair<QString, QString>{"Only", "Only"}));
}

}  // namespace
