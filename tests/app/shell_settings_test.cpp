// The shell's settings: a first start creates the four values with their
// defaults in a file only its owner can read; stored values are kept; the
// working folder is checked; a value that cannot be written is reported;
// the upgrade tool gets its own settings file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QSettings>

#include <fstream>

#include "ShellPlaces.h"
#include "base/Places.h"
#include "base/ui/QtSettingsStore.h"
#include "gui/kit/ShellSettings.h"
#include "gui/shell/ProgramPlaces.h"
#include "gui/shell/SonarklinkApp.h"
#include "gui/shell/UpgradeToolSettings.h"
#include "resources/StringIds.h"
#include "support/NoFileOverride.h"

namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
// bits, so a private regular file compares equal to 0600.
unsigned Mode(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// What another program sees in the file.
QVariant Stored(const fs::path& file, const QString& key)
{
    // A separate QSettings in INI format reads the file as it stands on disk, apart from the store
    // under test; keys are written "group/name".
    return QSettings(Q(file), QSettings::IniFormat).value(key);
}

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Writable storage for a one-argument command line, ending in a null pointer like main's argv;
// declaring it before the app keeps it alive as long as the app.
struct SAppArgs {
    int argc = 1;
    char name[16] = "sonarklink";
    char* argv[2] = {name, nullptr};
};

TEST(ShellSettings, AFirstStartCreatesTheFourValuesInAFileForItsOwnerOnly)
{
    shelltest::ShellPlaces places;
    SAppArgs args;
    CSonarklinkApp app(args.argc, args.argv);
    // On an empty configuration home, loading creates the settings file and fills in each default.
    app.LoadSettings();

    const fs::path file = places.SettingsFile();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(Stored(file, "Settings/LanguageFile").toString(), ProgramFile());
    // isValid tells a stored empty string from a missing key: DataFolder must be written even
    // though its value is empty.
    EXPECT_TRUE(Stored(file, "Settings/DataFolder").isValid());
    EXPECT_EQ(Stored(file, "Settings/DataFolder").toString(), QString());
    EXPECT_EQ(Stored(file, "Settings/DTFormat").toString(), QStringLiteral("0"));
    const fs::path working = places.DataHome() / "Sonarklink";
    EXPECT_EQ(Stored(file, "Settings/Pfad").toString(), Q(working));
    EXPECT_TRUE(fs::is_directory(working)) << "the default working folder is created";

    EXPECT_EQ(app.WorkingFolder(), Q(working));
    EXPECT_EQ(app.GetLanguageFile(false), ProgramFile());
    // With true only the file name is returned, without its folder; here that is the test
    // executable's name.
    EXPECT_EQ(app.GetLanguageFile(true), QStringLiteral("test_app"));
    // Format code 0 gives these two patterns.
    EXPECT_EQ(app.GetDateFormatText(), QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(app.GetTimeFormatText(), QStringLiteral("h:mm tt"));
}

TEST(ShellSettings, StoredValuesAreReadAndKept)
{
    shelltest::ShellPlaces places;
    const fs::path working = places.Root() / "work";
    fs::create_directories(working);
    WriteFile(places.SettingsFile(), "[Settings]\nLanguageFile=/opt/x/Sonarklink_DEU.qm\nDataFolder=/data\n"
                                     "DTFormat=771\nPfad=" + working.string() + "\n");
    // Places::SettingsFile() has to name the file written above, or Load would see defaults
    // instead.
    CQtSettingsStore store(Places::SettingsFile());
    CShellSettings settings(store);
    // Load takes the default language file and working folder; an empty list of message ids means
    // no problem was found. "/nowhere" goes unused because Pfad is stored, and the final check
    // shows it was not created.
    EXPECT_TRUE(settings.Load({QStringLiteral("/opt/x/sonarklink"), QStringLiteral("/nowhere")}).empty());
    EXPECT_EQ(settings.LanguageFile(), QStringLiteral("/opt/x/Sonarklink_DEU.qm"));
    EXPECT_EQ(settings.DataFolder(), QStringLiteral("/data"));
    EXPECT_EQ(settings.DateTimeFormat(), 771);
    EXPECT_EQ(settings.WorkingFolder(), Q(working));
    // Loading leaves stored values in the file as they were rather than replacing them with
    // defaults.
    EXPECT_EQ(Stored(places.SettingsFile(), "Settings/LanguageFile").toString(),
              QStringLiteral("/opt/x/Sonarklink_DEU.qm"));
    EXPECT_FALSE(fs::exists("/nowhere"));
}

TEST(ShellSettings, AFormatCodeThatIsNoNumberReadsAsTheFirstFormats)
{
    shelltest::ShellPlaces places;
    WriteFile(places.SettingsFile(), "[Settings]\nDTFormat=soon\n");
    CQtSettingsStore store(Places::SettingsFile());
    CShellSettings settings(store);
    settings.Load({QStringLiteral("/p/sonarklink"), Q(places.Root())});
    // A DTFormat that does not parse as a number reads as 0, yet the text in the file is left as
    // "soon".
    EXPECT_EQ(settings.DateTimeFormat(), 0);
    EXPECT_EQ(Stored(places.SettingsFile(), "Settings/DTFormat").toString(), QStringLiteral("soon"));
}

TEST(ShellSettings, TheSettersStoreWhatAnotherStoreReads)
{
    shelltest::ShellPlaces places;
    CQtSettingsStore store(Places::SettingsFile());
    CShellSettings settings(store);
    settings.Load({QStringLiteral("/p/sonarklink"), Q(places.Root())});
    EXPECT_TRUE(settings.SetDateTimeFormat(0x0302));
    EXPECT_TRUE(settings.SetLanguageFile(QStringLiteral("/p/Sonarklink_DEU.qm")));
    EXPECT_TRUE(settings.SetWorkingFolder(QStringLiteral("/srv/w")));

    // A second store on the same file sees every value, so each setter writes to the file rather
    // than only to memory.
    CQtSettingsStore other(Places::SettingsFile());
    EXPECT_EQ(other.ReadInt("DTFormat"), 0x0302);
    EXPECT_EQ(other.ReadString("LanguageFile"), u"/p/Sonarklink_DEU.qm");
    EXPECT_EQ(other.ReadString("Pfad"), u"/srv/w");
}

// A settings file that cannot be created: its folder is a plain file.
TEST(ShellSettings, AValueThatCannotBeWrittenIsReportedOnceAndKeptInMemory)
{
    shelltest::ShellPlaces places;
    // A plain file where the settings folder should be makes the file impossible to create.
    WriteFile(places.Root() / "blocked", "not a folder");
    CQtSettingsStore store(places.Root() / "blocked" / "Sonarklink.conf");
    CShellSettings settings(store);
    const auto messages = settings.Load({QStringLiteral("/p/sonarklink"), Q(places.Root())});
    // Every value fails to be written, yet the list holds a single message id.
    EXPECT_EQ(messages, (std::vector<int>{1000}));
    EXPECT_EQ(settings.LanguageFile(), QStringLiteral("/p/sonarklink"));
    EXPECT_EQ(settings.WorkingFolder(), Q(places.Root()));
    // The setter returns false when the write fails, but the new value is still taken in memory,
    // as the next line shows.
    EXPECT_FALSE(settings.SetDateTimeFormat(3));
    EXPECT_EQ(settings.DateTimeFormat(), 3);
}

TEST(ShellSettings, TheWorkingFolderIsChecked)
{
    shelltest::ShellPlaces places;
    const fs::path plainFile = places.Root() / "file.txt";
    WriteFile(plainFile, "x");
    struct SCase {
        QString folder;
        NFolderProblem expected;
    };
    // An empty path counts as wrong rather than being taken as the current folder.
    const SCase cases[] = {
        {Q(places.Root()), NFolderProblem::none},
        {Q(places.Root() / "missing"), NFolderProblem::wrong},
        {Q(plainFile), NFolderProblem::wrong},
        {QString(), NFolderProblem::wrong},
        {QStringLiteral("D:\\"), NFolderProblem::none},  // a drive root of settings written on Windows
        {QStringLiteral("D:\\x"), NFolderProblem::wrong},
    };
    // The folder text is streamed so that a failing case names its input.
    for (const SCase& c : cases) EXPECT_EQ(CheckWorkingFolder(c.folder), c.expected) << c.folder.toStdString();
    EXPECT_EQ(FolderProblemText(NFolderProblem::wrong), StringId::workingFolderWrong);
    EXPECT_EQ(FolderProblemText(NFolderProblem::readOnly), StringId::workingFolderReadOnly);
    // The "none" case maps to 0, meaning there is no message to show.
    EXPECT_EQ(FolderProblemText(NFolderProblem::none), 0);
}

TEST(ShellSettings, AReadOnlyWorkingFolderIsReportedWithItsOwnMessage)
{
    shelltest::ShellPlaces places;
    const fs::path folder = places.Root() / "readonly";
    fs::create_directories(folder);
    // A read-only probe file inside a folder without its write bit makes the folder read-only to
    // its owner.
    WriteFile(folder / "probe", "x");
    fs::permissions(folder / "probe", fs::perms::owner_read);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    WriteFile(places.SettingsFile(), "[Settings]\nPfad=" + folder.string() + "\n");
    {
        // Inside this scope the process runs without the capabilities that bypass permission
        // checks, so the folder counts as read-only even when tests run as root; the assert stops
        // the test where that cannot be arranged.
        testsupport::NoFileOverride asUser;
        ASSERT_TRUE(testsupport::CheckedByPermissions((folder / "probe").string()))
            << "this environment does not let a test drop the file-override capabilities";
        EXPECT_EQ(CheckWorkingFolder(Q(folder)), NFolderProblem::readOnly);
        CQtSettingsStore store(Places::SettingsFile());
        CShellSettings settings(store);
        EXPECT_EQ(settings.Load({QStringLiteral("/p/sonarklink"), Q(places.Root())}),
                  (std::vector<int>{StringId::workingFolderReadOnly}));
    }
    // Giving the write bit back lets the folder and its probe be deleted when the temporary root
    // is cleaned up.
    fs::permissions(folder, fs::perms::owner_all);
}

TEST(ShellSettings, AMissingWorkingFolderIsReported)
{
    shelltest::ShellPlaces places;
    WriteFile(places.SettingsFile(), "[Settings]\nPfad=" + (places.Root() / "gone").string() + "\n");
    CQtSettingsStore store(Places::SettingsFile());
    CShellSettings settings(store);
    // A working folder that does not exist gets the same message as a wrong one, and no other
    // message.
    EXPECT_EQ(settings.Load({QStringLiteral("/p/sonarklink"), Q(places.Root())}),
              (std::vector<int>{StringId::workingFolderWrong}));
}

TEST(UpgradeToolSettings, TheToolsKeyIsAGroupOfOurFile)
{
    shelltest::ShellPlaces places;
    const fs::path file = places.SettingsFile();
    // The tool's values sit under the "ZvUpgrade" group of the program's own file; its
    // LanguageFile is the working folder followed by "/ZvUpgrade.exe".
    ASSERT_TRUE(WriteUpgradeToolSettings(file, QStringLiteral("/home/u/work")));
    EXPECT_EQ(Mode(file), 0600u) << "a new file is its owner's only";
    EXPECT_EQ(Stored(file, "ZvUpgrade/Settings/Pfad").toString(), QStringLiteral("/home/u/work"));
    EXPECT_EQ(Stored(file, "ZvUpgrade/Settings/LanguageFile").toString(), QStringLiteral("/home/u/work/ZvUpgrade.exe"));

    // Rewritten, the file keeps its mode and the program's own values.
    CQtSettingsStore store(file);
    // A value of the program's own is written before the rewrite to show that the tool's writer
    // keeps keys outside its group.
    store.WriteString("DTFormat", u"771");
    ASSERT_TRUE(WriteUpgradeToolSettings(file, QStringLiteral("/srv/w")));
    EXPECT_EQ(Mode(file), 0600u);
    // Read through the store opened before the rewrite: the program's value is still there.
    EXPECT_EQ(store.ReadInt("DTFormat"), 771);
    EXPECT_EQ(Stored(file, "ZvUpgrade/Settings/Pfad").toString(), QStringLiteral("/srv/w"));
}

TEST(UpgradeToolSettings, AFileThatCannotBeWrittenIsReported)
{
    shelltest::ShellPlaces places;
    WriteFile(places.Root() / "blocked", "not a folder");
    // Returns false when the file cannot be created, because its folder is a plain file.
    EXPECT_FALSE(WriteUpgradeToolSettings(places.Root() / "blocked" / "Sonarklink.conf", QStringLiteral("/w")));
}

}  // namespace
