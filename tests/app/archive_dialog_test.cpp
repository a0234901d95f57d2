// The measurement archive in the desktop program: the search fields' rules,
// File > Archive... adding the open project, finding, opening the results
// as a new project and exporting them, all while the window stays live; the
// archive's two entries of the application settings; and every download
// archived when the settings say so.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <map>
#include <fstream>

#include "FrameFixture.h"
#include "ModalAnswers.h"
#include "archive/Archive.h"
#include "archive/ArchiveLocation.h"
#include "base/Text.h"
#include "data/ProjectFile.h"
#include "data/SonarkDoc.h"
#include "gui/dialogs/archive/ArchiveDlg.h"
#include "gui/dialogs/archive/ArchiveSearch.h"
#include "gui/dialogs/settings/AppSettingsDlg.h"
#include "gui/kit/ArchiveWorker.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"
#include "support/ArchiveObjects.h"
#include "support/Screenshot.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace {

using namespace Archive;
using apptest::kWaitMs;

TEST(ArchiveSearch, TheFieldsBecomeTheFilter)
{
    SArchiveSearchFields fields;
    fields.serial = QStringLiteral("  SL-00421 ");
    fields.text = QStringLiteral("pier");
    fields.from = QDateTime::fromSecsSinceEpoch(1717200000);
    fields.velocityMin = QStringLiteral("3500,5");
    fields.strengthMax = QStringLiteral(" 40 ");
    fields.latestOnly = true;
    const SArchiveSearch search = ArchiveSearchOf(fields, 100);
    EXPECT_EQ(search.wrong, NSearchField::none);
    EXPECT_EQ(search.filter.serial, u"SL-00421");
    EXPECT_EQ(search.filter.text, u"pier");
    EXPECT_FALSE(search.filter.element);
    EXPECT_FALSE(search.filter.grade);
    EXPECT_EQ(search.filter.from, 1717200000);
    EXPECT_FALSE(search.filter.to);
    EXPECT_EQ(search.filter.velocityMin, 3500.5);
    EXPECT_FALSE(search.filter.velocityMax);
    EXPECT_EQ(search.filter.strengthMax, 40.0);
    EXPECT_TRUE(search.filter.latestOnly);
    EXPECT_EQ(search.filter.limit, 100u);
}

TEST(ArchiveSearch, NumbersThatAreNoneAndRangesUpsideDownAreNamed)
{
    const auto with = [](auto set) {
        SArchiveSearchFields fields;
        set(fields);
        return ArchiveSearchOf(fields, 10).wrong;
    };
    EXPECT_EQ(with([](auto& f) { f.velocityMin = QStringLiteral("fast"); }), NSearchField::velocityMin);
    EXPECT_EQ(with([](auto& f) { f.velocityMax = QStringLiteral("4e"); }), NSearchField::velocityMax);
    EXPECT_EQ(with([](auto& f) { f.strengthMin = QStringLiteral("inf"); }), NSearchField::strengthMin);
    EXPECT_EQ(with([](auto& f) { f.strengthMax = QStringLiteral("1..2"); }), NSearchField::strengthMax);
    EXPECT_EQ(with([](auto& f) {
                  f.velocityMin = QStringLiteral("4000");
                  f.velocityMax = QStringLiteral("3000");
              }),
              NSearchField::velocity);
    EXPECT_EQ(with([](auto& f) {
                  f.strengthMin = QStringLiteral("50");
                  f.strengthMax = QStringLiteral("20");
              }),
              NSearchField::strength);
    EXPECT_EQ(with([](auto& f) {
                  f.from = QDateTime::fromSecsSinceEpoch(2000);
                  f.to = QDateTime::fromSecsSinceEpoch(1000);
              }),
              NSearchField::dates);
    EXPECT_EQ(with([](auto& f) { f.velocityMin = QStringLiteral("   "); }), NSearchField::none);
}

// The dialog over a real archive file, a document with the lab's day and
// settings in memory.
class ArchiveDialogTest : public ::testing::Test {
protected:
    ArchiveDialogTest()
    {
        StreamIO::InitStreams();
        qputenv("SONARKLINK_DATA_DIR", QByteArray::fromStdString((dir.Path() / "data").string()));
        archiveFile = dir.Path() / "lab.sqlite";
        settings.WriteString(kSettingUrl, Text::FromUtf8(archiveFile.string()));
        doc = std::make_unique<CSonarkDoc>(dir.Path() / "data" / "ConvCurves", ui);
    }
    ~ArchiveDialogTest() override { qunsetenv("SONARKLINK_DATA_DIR"); }

    // Opens a project of the lab's day in the document.
    void OpenDay()
    {
        CSonarkData day;
        archivetest::Fill(day, archivetest::LabDay());
        const std::string path = (dir.Path() / "day.zvl").string();
        {
            StreamIO::CZVArchive ar(Text::FromUtf8(path), StreamIO::CZVArchive::modeStore);
            const std::vector<TConvCurve> curves = {archivetest::MakeObject({.strength = 1})->curve};
            WriteProject(ar, {&day, &day, true, &curves, nullptr, nullptr});
            ar.Close();
        }
        ASSERT_TRUE(doc->Open(Text::FromUtf8(path)));
    }

    CArchiveDlg& Dialog()
    {
        if (!dialog) {
            dialog = std::make_unique<CArchiveDlg>(worker, *doc, settings);
            dialog->show();
        }
        return *dialog;
    }

    template <class T>
    T* Control(int id)
    {
        auto* control = Dialog().findChild<T*>(QStringLiteral("c%1").arg(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    void Click(int id) { QTest::mouseClick(Control<QPushButton>(id), Qt::LeftButton); }

    // Clicks and waits for the job the click started.
    void ClickAndWait(int id)
    {
        QSignalSpy ended(&Dialog(), &CArchiveDlg::jobEnded);
        Click(id);
        // The click returns at once: the job runs on the worker.
        EXPECT_TRUE(Dialog().IsWorking());
        EXPECT_FALSE(Control<QPushButton>(StringId::archiveFindButton)->isEnabled());
        EXPECT_TRUE(Control<QPushButton>(StringId::archiveStopButton)->isEnabled());
        ASSERT_TRUE(ended.wait(kWaitMs));
        EXPECT_FALSE(Dialog().IsWorking());
    }

    std::string Status() { return Dialog().StatusText().toStdString(); }

    testsupport::TempDir dir;
    std::filesystem::path archiveFile;
    CMemorySettingsStore settings;
    testsupport::ScriptedUi ui;
    std::unique_ptr<CSonarkDoc> doc;
    CArchiveWorker worker;
    std::unique_ptr<CArchiveDlg> dialog;
};

TEST_F(ArchiveDialogTest, TheOpenProjectIsAddedAndFoundAgain)
{
    OpenDay();
    ClickAndWait(StringId::archiveAddProjectButton);
    EXPECT_EQ(Status(), "5 objects to the archive " + archiveFile.string() +
                            ": 5 new, 0 as new revisions, 0 archived already");

    ClickAndWait(StringId::archiveFindButton);
    EXPECT_EQ(Status(), "5 records found");
    auto* grid = Control<QTableView>(StringId::archiveColumnRecord);
    ASSERT_EQ(grid->model()->rowCount(), 5);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Serial number"));
    EXPECT_EQ(grid->model()->index(0, 6).data().toString(), QStringLiteral("Pier 3 north"));
    EXPECT_EQ(grid->model()->index(0, 11).data().toString(), QStringLiteral("4700"));
    EXPECT_TRUE(grid->model()->index(0, 11).data(Qt::TextAlignmentRole).value<Qt::Alignment>().testFlag(Qt::AlignRight));
    Dialog().resize(1100, 620);
    testsupport::SaveScreenshot(Dialog(), QStringLiteral("archive_dialog_results"));

    // The search fields narrow it.
    Control<QLineEdit>(StringId::archiveSerialLabel)->setText(QStringLiteral("SL-00421"));
    Control<QLineEdit>(StringId::archiveVelocityLabel)->setText(QStringLiteral("4000"));
    ClickAndWait(StringId::archiveFindButton);
    EXPECT_EQ(Status(), "2 records found");
    // Adding the same project again stores nothing twice.
    ClickAndWait(StringId::archiveAddProjectButton);
    EXPECT_NE(Status().find("0 new, 0 as new revisions, 5 archived already"), std::string::npos) << Status();
}

// Each letter after '&' reaches one control.
TEST_F(ArchiveDialogTest, EveryMnemonicIsTheDialogsOwn)
{
    std::map<QChar, QString> seen;
    const auto note = [&seen](const QString& text) {
        const int at = text.indexOf(QLatin1Char('&'));
        if (at < 0 || at + 1 >= text.size()) return;
        const QChar letter = text.at(at + 1).toLower();
        EXPECT_FALSE(seen.count(letter)) << text.toStdString() << " and " << seen[letter].toStdString();
        seen[letter] = text;
    };
    for (const QLabel* label : Dialog().findChildren<QLabel*>()) note(label->text());
    for (const QAbstractButton* button : Dialog().findChildren<QAbstractButton*>()) note(button->text());
    EXPECT_GE(seen.size(), 14u);
}

TEST_F(ArchiveDialogTest, AWrongFieldIsNamedAndNothingIsSearched)
{
    Control<QLineEdit>(StringId::archiveVelocityLabel)->setText(QStringLiteral("fast"));
    Click(StringId::archiveFindButton);
    EXPECT_FALSE(Dialog().IsWorking());
    EXPECT_EQ(Status(), "Velocity (m/s): \"fast\" is not a number.");
    Control<QLineEdit>(StringId::archiveVelocityLabel)->setText(QStringLiteral("5000"));
    Control<QLineEdit>(CArchiveDlg::kVelocityMaxId)->setText(QStringLiteral("3000"));
    Click(StringId::archiveFindButton);
    EXPECT_EQ(Status(), "Velocity (m/s): the lower bound is above the upper bound.");
    EXPECT_FALSE(std::filesystem::exists(archiveFile));
}

TEST_F(ArchiveDialogTest, ResultsOpenAsANewProject)
{
    OpenDay();
    ClickAndWait(StringId::archiveAddProjectButton);
    Control<QLineEdit>(StringId::archiveSerialLabel)->setText(QStringLiteral("SL-07777"));
    ClickAndWait(StringId::archiveFindButton);
    ASSERT_EQ(Dialog().Results().size(), 2u);
    doc->SetModified(false);

    QSignalSpy accepted(&Dialog(), &QDialog::accepted);
    Click(StringId::archiveOpenButton);
    ASSERT_TRUE(accepted.wait(kWaitMs));
    EXPECT_EQ(doc->Objects().GetCount(), 2);
    EXPECT_EQ(doc->Objects().At(0).serialNumber, u"SL-07777");
    EXPECT_EQ(doc->GetPath(), u"");
    EXPECT_TRUE(doc->IsModified());  // closing it asks to save it
}

TEST_F(ArchiveDialogTest, TheChosenRecordsOpenAndAModifiedProjectIsAskedForFirst)
{
    OpenDay();
    ClickAndWait(StringId::archiveAddProjectButton);
    ClickAndWait(StringId::archiveFindButton);
    auto* grid = Control<QTableView>(StringId::archiveColumnRecord);
    grid->selectRow(2);
    doc->SetName(0, u"edited");
    ui.yesNoCancel = {ynCancel};  // the save question cancelled: the project stays, so does the dialog
    QSignalSpy ended(&Dialog(), &CArchiveDlg::jobEnded);
    Click(StringId::archiveOpenButton);
    ASSERT_TRUE(ended.wait(kWaitMs));
    EXPECT_EQ(doc->Objects().GetCount(), 5);
    EXPECT_TRUE(Dialog().isVisible());
    ui.yesNoCancel = {ynNo};
    QSignalSpy accepted(&Dialog(), &QDialog::accepted);
    Click(StringId::archiveOpenButton);
    ASSERT_TRUE(accepted.wait(kWaitMs));
    ASSERT_EQ(doc->Objects().GetCount(), 1);
    EXPECT_EQ(doc->Objects().At(0).name, u"Pier 3 south");
}

TEST_F(ArchiveDialogTest, ResultsExportAsCsv)
{
    OpenDay();
    ClickAndWait(StringId::archiveAddProjectButton);
    ClickAndWait(StringId::archiveFindButton);
    const std::string csv = (dir.Path() / "found.csv").string();
    Dialog().SetCsvPathChooser([&] { return std::optional<QString>(QString::fromStdString(csv)); });
    Click(StringId::archiveExportButton);
    EXPECT_EQ(Status(), csv + " written.");
    std::ifstream in(csv, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // One line of headings, one per record.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 6);
}

TEST_F(ArchiveDialogTest, AnArchiveThatCannotBeOpenedSaysWhy)
{
    const auto blocker = dir.Path() / "file";
    std::ofstream(blocker) << "x";
    settings.WriteString(kSettingUrl, Text::FromUtf8((blocker / "lab.sqlite").string()));
    ClickAndWait(StringId::archiveFindButton);
    EXPECT_NE(Status().find("could not be opened"), std::string::npos) << Status();
    EXPECT_NE(Status().find((blocker).string()), std::string::npos) << Status();
    EXPECT_TRUE(Dialog().Results().empty());
    testsupport::SaveScreenshot(Dialog(), QStringLiteral("archive_dialog_failure"));
}

TEST_F(ArchiveDialogTest, APasswordThatIsNotUsedIsExplainedAndNeverShown)
{
    settings.WriteString(kSettingUrl, u"postgresql://anna:Sup3rS3cret@127.0.0.1:1/lab");
    // Settings that others can read: the password is not taken.
    class CShared : public CMemorySettingsStore {
    public:
        bool OthersCanRead() const override { return true; }
    } shared;
    shared.WriteString(kSettingUrl, u"postgresql://anna:Sup3rS3cret@127.0.0.1:1/lab");
    CArchiveDlg sharedDialog(worker, *doc, shared);
    sharedDialog.show();
    QSignalSpy ended(&sharedDialog, &CArchiveDlg::jobEnded);
    QTest::mouseClick(sharedDialog.findChild<QPushButton*>(QStringLiteral("c%1").arg(StringId::archiveFindButton)),
                      Qt::LeftButton);
    ASSERT_TRUE(ended.wait(kWaitMs));
    QString shown;
    for (const QLabel* label : sharedDialog.findChildren<QLabel*>())
        if (label->isVisible()) shown += label->text() + QLatin1Char('\n');
    EXPECT_FALSE(shown.contains(QStringLiteral("Sup3rS3cret"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("The password in ArchiveUrl of"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("postgresql://anna@127.0.0.1:1/lab"))) << shown.toStdString();
}

// --- the application settings ------------------------------------------------------------

std::vector<SLanguageChoice> BuiltIn()
{
    return {{QStringLiteral("English"), QStringLiteral("/usr/bin/sonarklink")}};
}

TEST(ArchiveSettings, TheLocationShowsNoPasswordAndKeepsItWhenLeftAlone)
{
    SAppSettingsValues current;
    current.archiveLocation = QStringLiteral("postgresql://anna:Sup3rS3cret@db.lab.example/archive");
    current.archiveDownloads = true;
    CAppSettings dialog(BuiltIn(), current);
    auto* location = dialog.findChild<QLineEdit*>(QStringLiteral("c%1").arg(StringId::archiveSettingsLocation));
    auto* downloads = dialog.findChild<QCheckBox*>(QStringLiteral("c%1").arg(StringId::archiveSettingsDownloads));
    ASSERT_TRUE(location && downloads);
    EXPECT_EQ(location->text(), QStringLiteral("postgresql://anna@db.lab.example/archive"));
    EXPECT_TRUE(downloads->isChecked());
    testsupport::SaveScreenshot(dialog, QStringLiteral("settings_with_archive"));
    dialog.accept();
    EXPECT_FALSE(dialog.ArchiveLocationChanged());
    EXPECT_EQ(dialog.Chosen().archiveLocation, current.archiveLocation);

    CAppSettings changed(BuiltIn(), current);
    changed.findChild<QLineEdit*>(QStringLiteral("c%1").arg(StringId::archiveSettingsLocation))
        ->setText(QStringLiteral(" /srv/lab/archive.sqlite "));
    changed.findChild<QCheckBox*>(QStringLiteral("c%1").arg(StringId::archiveSettingsDownloads))->setChecked(false);
    changed.accept();
    EXPECT_TRUE(changed.ArchiveLocationChanged());
    EXPECT_EQ(changed.Chosen().archiveLocation, QStringLiteral("/srv/lab/archive.sqlite"));
    EXPECT_TRUE(changed.ArchiveDownloadsChanged());
    EXPECT_FALSE(changed.Chosen().archiveDownloads);
}

TEST(ArchiveSettings, ALocationThatCannotBeUsedIsRefused)
{
    CAppSettings dialog(BuiltIn(), {});
    dialog.show();
    dialog.findChild<QLineEdit*>(QStringLiteral("c%1").arg(StringId::archiveSettingsLocation))
        ->setText(QStringLiteral("mysql://root:hunter2@db/lab"));
    apptest::ModalAnswers answers;
    answers.Then([](QWidget* box) { box->close(); });
    dialog.accept();
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(answers.texts[0].toStdString().find("hunter2"), std::string::npos);
    EXPECT_NE(answers.texts[0].toStdString().find("cannot be used"), std::string::npos);
}

// --- downloads ---------------------------------------------------------------------------

class ArchiveDownloadTest : public apptest::FrameFixture {};

TEST_F(ArchiveDownloadTest, EveryDownloadGoesToTheArchiveWhenTheSettingsSaySo)
{
    const auto file = dir.Path() / "downloads.sqlite";
    shell.settings.WriteString(kSettingUrl, Text::FromUtf8(file.string()));
    shell.settings.WriteString(kSettingAddDownloads, u"1");
    StartSim({"--objects", "6", "--samples", "256"});
    MakeFrame();
    Trigger(cmdDownload);
    ASSERT_TRUE(WaitForFlow());
    ASSERT_EQ(frame->Document().Objects().GetCount(), 6);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return frame->statusBar()->currentMessage().startsWith(QStringLiteral("Download archived")); },
        kWaitMs));
    EXPECT_EQ(frame->statusBar()->currentMessage(),
              QStringLiteral("Download archived: 6 new, 0 as new revisions, 0 archived already"));

    SArchiveLocation location;
    location.file = file;
    SArchiveError error;
    auto archive = CArchive::Open(location, {}, error);
    ASSERT_TRUE(archive) << Text::ToUtf8(error.message);
    std::vector<SArchiveRecord> records;
    ASSERT_FALSE(archive->Find({}, records));
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].sampleCount, 256);
    EXPECT_FALSE(records[0].serialNumber.empty());
}

TEST_F(ArchiveDownloadTest, WithoutTheSettingNothingIsArchived)
{
    const auto file = dir.Path() / "downloads.sqlite";
    shell.settings.WriteString(kSettingUrl, Text::FromUtf8(file.string()));
    StartSim({"--objects", "3", "--samples", "64"});
    MakeFrame();
    Trigger(cmdDownload);
    ASSERT_TRUE(WaitForFlow());
    EXPECT_FALSE(frame->ArchiveWorker().IsBusy());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ArchiveDownloadTest, FileArchiveOpensItsDialog)
{
    MakeFrame();
    apptest::ModalAnswers answers;
    answers.Then([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("d%1").arg(StringId::archiveDialogTitle));
        apptest::ModalAnswers::Click(dialog, QStringLiteral("c%1").arg(StringId::archiveCloseButton));
    });
    Trigger(cmdArchive);
    EXPECT_TRUE(answers.texts.empty());
}

}  // namespace
