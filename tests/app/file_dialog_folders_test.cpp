// Where the file dialogs start: the choice between the kind's last folder,
// the open project's folder and home; the folders kept in a settings file
// across a restart; and every file dialog of the main window, which starts
// in the project's folder, remembers where the user chose a file, and
// falls back when that folder is gone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSet>
#include <filesystem>

#include "app/FrameFixture.h"
#include "app/ModalAnswers.h"
#include "base/SettingsStore.h"
#include "base/ui/QtSettingsStore.h"
#include "data/SonarkDoc.h"
#include "gui/kit/CommandTable.h"
#include "gui/kit/FileDialogFolders.h"
#include "gui/pages/TabSheet.h"
#include "gui/paint/QtText.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using apptest::FrameFixture;
using apptest::ModalAnswers;

TEST(StartFolder, LastFolderThenProjectFolderThenHome)
{
    // "exports" stands for a folder below the working folder.
    const QSet<QString> folders{"/data/exports", "/data/site", "/home/ann", "exports"};
    const auto isFolder = [&folders](const QString& f) { return folders.contains(f); };
    const struct {
        const char* what;
        SStartFolderFacts facts;
        const char* start;
    } cases[] = {
        {"nothing known", {"", "", "/home/ann"}, "/home/ann"},
        {"the project's folder", {"", "/data/site/bridge.zvl", "/home/ann"}, "/data/site"},
        {"the last folder wins over the project's", {"/data/exports", "/data/site/bridge.zvl", "/home/ann"},
         "/data/exports"},
        {"the last folder without a project", {"/data/exports", "", "/home/ann"}, "/data/exports"},
        {"a last folder that is gone", {"/data/gone", "/data/site/bridge.zvl", "/home/ann"}, "/data/site"},
        {"both gone", {"/data/gone", "/data/gone/bridge.zvl", "/home/ann"}, "/home/ann"},
        {"a relative last folder is no place", {"exports", "/data/site/bridge.zvl", "/home/ann"}, "/data/site"},
        {"a project file without a folder", {"", "bridge.zvl", "/home/ann"}, "/home/ann"},
        {"a last folder written with a slash", {"/data/exports/", "", "/home/ann"}, "/data/exports"},
    };
    for (const auto& c : cases) EXPECT_EQ(ChooseStartFolder(c.facts, isFolder), QString::fromLatin1(c.start)) << c.what;
}

// Each kind keeps its own folder in the settings file, read again by the next start.
TEST(StartFolder, EachKindKeepsItsFolderAcrossARestart)
{
    testsupport::TempDir dir;
    for (const char* sub : {"projects", "exports", "curves", "site"}) fs::create_directories(dir.Path() / sub);
    const auto in = [&dir](const char* sub, const char* file = nullptr) {
        const fs::path path = file ? dir.Path() / sub / file : dir.Path() / sub;
        return QString::fromStdString(path.string());
    };
    const fs::path settingsFile = dir.Path() / "Sonarklink.conf";
    testsupport::ScriptedUi ui;
    CSonarkDoc doc(dir.Path() / "library", ui);
    {
        CQtSettingsStore settings(settingsFile);
        CFileDialogFolders folders(settings, doc);
        for (const NFolderKind kind : {NFolderKind::projects, NFolderKind::exports, NFolderKind::curves})
            EXPECT_EQ(folders.StartFolder(kind), QDir::homePath()) << "nothing kept yet, no project";
        folders.Remember(NFolderKind::projects, in("projects", "bridge.zvl"));
        folders.Remember(NFolderKind::exports, in("exports", "table.csv"));
        folders.Remember(NFolderKind::curves, in("curves", "concrete.zvc"));
    }
    CQtSettingsStore settings(settingsFile);
    CFileDialogFolders folders(settings, doc);
    EXPECT_EQ(folders.StartFolder(NFolderKind::projects), in("projects"));
    EXPECT_EQ(folders.StartFolder(NFolderKind::exports), in("exports"));
    EXPECT_EQ(folders.StartFolder(NFolderKind::curves), in("curves"));
    EXPECT_EQ(settings.ReadString(FolderSetting(NFolderKind::exports)), FromQString(in("exports")));

    // A kept folder that was removed: the open project's folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SONARK_TEST_DATA "/golden/basic.zvl"), in("site", "bridge.zvl")));
    ASSERT_TRUE(doc.Open(FromQString(in("site", "bridge.zvl"))));
    fs::remove_all(dir.Path() / "exports");
    EXPECT_EQ(folders.StartFolder(NFolderKind::exports), in("site"));
    EXPECT_EQ(folders.StartFolder(NFolderKind::projects), in("projects"));
}

// One file dialog of the main window: the command that brings it up, the
// page it is given on, the dialog before it (the export's choices), and
// the file chosen.
struct SDialogCase {
    const char* name;
    int command;
    int page;
    const char* before;  // object name of the dialog whose Export button leads to the file dialog
    NFolderKind kind;
    const char* chosen;
    bool backToBefore = true;  // a cancelled file dialog returns to the dialog before it
};

class FileDialogStart : public FrameFixture, public ::testing::WithParamInterface<SDialogCase> {
protected:
    QString In(const char* sub, const char* file = nullptr) const
    {
        const fs::path path = file ? dir.Path() / sub / file : dir.Path() / sub;
        return QString::fromStdString(path.string());
    }

    /// A new window (as after a restart; the settings stay) with the project in "site", on the case's page.
    void StartWithProject()
    {
        frame.reset();
        MakeFrame();
        ASSERT_TRUE(frame->OpenProject(In("site", "bridge.zvl")));
        Trigger(cmdSelectAll);
        frame->TabSheet().SetCurrentPage(GetParam().page);
    }

    /// Runs the case's command; the folder its file dialog started in. The
    /// dialog chooses `file` (a full path), or is cancelled when it is empty.
    QString RunDialog(const QString& file)
    {
        const SDialogCase& c = GetParam();
        ModalAnswers answers;
        QString start;
        // Export opens the file dialog from its click: clicked once this step has returned.
        if (c.before)
            answers.Then([](QWidget* dialog) {
                auto* exportButton = dialog->findChild<QAbstractButton*>(QStringLiteral("IDOK"));
                ASSERT_NE(exportButton, nullptr);
                QMetaObject::invokeMethod(exportButton, &QAbstractButton::click, Qt::QueuedConnection);
            });
        answers.Then([&start, &file](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr) << dialog->objectName().toStdString();
            start = files->directory().absolutePath();
            if (file.isEmpty()) {
                QMetaObject::invokeMethod(files, "reject");
                return;
            }
            ModalAnswers::ChooseFile(files, file);
        });
        if (c.before && c.backToBefore && file.isEmpty()) answers.Press(QStringLiteral("IDCANCEL"));
        Trigger(c.command);
        EXPECT_TRUE(answers.Done()) << c.name;
        EXPECT_TRUE(answers.texts.empty()) << c.name << ": " << answers.texts.front().toStdString();
        return start;
    }
};

TEST_P(FileDialogStart, StartsInTheProjectsFolderThenInTheLastChosen)
{
    const SDialogCase& c = GetParam();
    fs::create_directories(dir.Path() / "site");
    fs::create_directories(dir.Path() / "elsewhere");
    ASSERT_TRUE(QFile::copy(Golden("current_extended.zvl"), In("site", "bridge.zvl")));
    ASSERT_TRUE(QFile::copy(Golden("basic.zvl"), In("elsewhere", "other.zvl")));
    const NFolderKind other = c.kind == NFolderKind::projects ? NFolderKind::exports : NFolderKind::projects;

    StartWithProject();
    EXPECT_EQ(RunDialog(In("elsewhere", c.chosen)), In("site")) << "nothing kept yet: the project's folder";
    EXPECT_TRUE(QFileInfo::exists(In("elsewhere", c.chosen)));
    EXPECT_EQ(shell.settings.ReadString(FolderSetting(c.kind)), FromQString(In("elsewhere")));
    EXPECT_EQ(shell.settings.ReadString(FolderSetting(other)), std::nullopt) << "each kind keeps its own";

    StartWithProject();
    EXPECT_EQ(RunDialog({}), In("elsewhere")) << "the last folder chosen";

    fs::remove_all(dir.Path() / "elsewhere");
    StartWithProject();
    EXPECT_EQ(RunDialog({}), In("site")) << "the last folder is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, FileDialogStart,
    ::testing::Values(SDialogCase{"Open", cmdOpenProject, 0, nullptr, NFolderKind::projects, "other.zvl"},
                      SDialogCase{"Add", cmdAddProject, 0, nullptr, NFolderKind::projects, "other.zvl"},
                      SDialogCase{"SaveAs", cmdSaveProjectAs, 0, nullptr, NFolderKind::projects, "saved.zvl"},
                      SDialogCase{"Csv", cmdExportCsv, 0, "dlg1071", NFolderKind::exports, "table.csv"},
                      SDialogCase{"Picture", cmdExportGraphic, 0, "dlg1073", NFolderKind::exports, "grid.png"},
                      SDialogCase{"SummaryPicture", cmdExportGraphic, 1, nullptr, NFolderKind::exports, "summary.png"},
                      SDialogCase{"Report", cmdExportReport, 0, "reportDialog", NFolderKind::exports, "report.pdf",
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a project and with nothing kept, a dialog starts at home, never in
// the folder the program was started from.
using FileDialogFrame = FrameFixture;

TEST_F(FileDialogFrame, WithoutAProjectTheOpenDialogStartsAtHome)
{
    MakeFrame();
    ModalAnswers answers;
    QString start;
    answers.Then([&start](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        start = files->directory().absolutePath();
        QMetaObject::invokeMethod(files, "reject");
    });
    Trigger(cmdOpenProject);
    EXPECT_EQ(start, QDir::homePath());
}

}  // namespace
