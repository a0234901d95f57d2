// The text export from the desktop program: the dialog's rules, its
// settings, and the files it writes, which must be the command line's
// bytes for the same choices.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>

#include "base/SettingsStore.h"
#include "base/Text.h"
#include "cli/CliProcess.h"
#include "data/Grading.h"
#include "data/SonarkDoc.h"
#include "gui/dialogs/export/CsvExportRun.h"
#include "gui/dialogs/export/ExportCsvDialog.h"
#include "gui/dialogs/export/TilePanel.h"
#include "session/Runtime.h"
#include "support/Screenshot.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace {

// IsCsvPath accepts a path only when it ends in ".csv" in any letter case and has at least six
// characters. So "ab.csv" (six) passes, while "x.csv" (five), ".csv" and the empty path fail, as
// do "out.txt" and "out.csvx".
TEST(CsvExportRules, OnlyCsvPathsLongerThanFiveCharactersCloseTheDialog)
{
    // Each row pairs a path with whether the rules should accept it.
    const struct {
        const char* path;
        bool taken;
    } cases[] = {
        {"/tmp/out.csv", true}, {"/tmp/OUT.CsV", true}, {"ab.csv", true},   {"x.csv", false},
        {".csv", false},        {"/tmp/out.txt", false}, {"out.csvx", false}, {"", false},
    };
    // The path goes into the failure message, so a failing row names itself.
    for (const auto& c : cases) EXPECT_EQ(CsvExportRules::IsCsvPath(QString::fromUtf8(c.path)), c.taken) << c.path;
}

// Only two key combinations pick a hidden variant: Control+Shift gives RawSamples, and Control+Alt
// gives SamplesTable. No key, a single key, or Shift+Alt all stay Normal.
TEST(CsvExportRules, HiddenVariantsFollowTheHeldKeys)
{
    const struct {
        Qt::KeyboardModifiers keys;
        NCsvVariant variant;
    } cases[] = {
        {Qt::NoModifier, NCsvVariant::Normal},
        {Qt::ControlModifier, NCsvVariant::Normal},
        {Qt::ShiftModifier, NCsvVariant::Normal},
        {Qt::ControlModifier | Qt::ShiftModifier, NCsvVariant::RawSamples},
        {Qt::ControlModifier | Qt::AltModifier, NCsvVariant::SamplesTable},
        {Qt::ShiftModifier | Qt::AltModifier, NCsvVariant::Normal},
    };
    // The modifier flags are streamed as an int, so a failing row shows which keys it held.
    for (const auto& c : cases) EXPECT_EQ(CsvExportRules::VariantFor(c.keys), c.variant) << int(c.keys);
}

// MakeJob turns the dialog's choice and the grid's selection into a job. Indexes follow the grid's
// positions, the variant is dropped for the clipboard, and the extended flag is passed through.
TEST(CsvExportRules, JobTakesAllOrTheChosenObjectsInGridOrder)
{
    SCsvExportChoice choice;
    choice.target = NCsvTarget::Clipboard;
    // With "all" off, only the true positions are taken, in grid order, so this selection yields
    // {1, 3}.
    const std::vector<bool> chosen{false, true, false, true};
    EXPECT_EQ(CsvExportRules::MakeJob(choice, chosen, false, NCsvVariant::Normal).indexes, (std::vector<int>{1, 3}));
    // The hidden variants write files only.
    EXPECT_EQ(CsvExportRules::MakeJob(choice, chosen, false, NCsvVariant::RawSamples).variant, NCsvVariant::Normal);
    // With "all" on, the selection is ignored and every index 0 to 3 is taken. The target is a
    // file, so the hidden variant is kept.
    choice.all = true;
    choice.target = NCsvTarget::OneFile;
    const SCsvExport all = CsvExportRules::MakeJob(choice, chosen, true, NCsvVariant::SamplesTable);
    EXPECT_EQ(all.indexes, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(all.variant, NCsvVariant::SamplesTable);
    EXPECT_TRUE(all.extended);
}

// The second column has no tiles, yet it still gets a column rectangle and an empty tile list. A
// point inside it therefore hits no tile.
TEST(TileLayout, TilesStandInTheirColumnsAndTheHighlightFollowsHoverAndChoice)
{
    std::vector<STileColumn> columns{{"a", {{0, "", "x"}, {1, "", "y"}}, 100, 0}, {"p", {}, 80, 0}};
    const STileLayout layout = Tiles::LayoutTiles(columns, 20);
    ASSERT_EQ(layout.tiles.size(), 2u);
    ASSERT_EQ(layout.tiles[0].size(), 2u);
    // The column is as wide as the picture, 4, the column's given 100 and 1, added together.
    EXPECT_EQ(layout.columns[0].width(), Tiles::kPictureSize + 4 + 100 + 1);
    EXPECT_GT(layout.columns[1].left(), layout.columns[0].right());
    EXPECT_EQ(Tiles::TileAt(layout, layout.tiles[0][1].center()), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(Tiles::TileAt(layout, layout.columns[1].center()), (std::pair<int, int>{-1, -1}));
    // A QRect's bottom is its last row, so the extra 1 makes this difference the count of free
    // pixels between the two tiles.
    EXPECT_EQ(layout.tiles[0][1].top() - layout.tiles[0][0].bottom() - 1, Tiles::kTileGap);

    // Neither flag means no highlight. Each flag alone gives its own border colour, and both
    // together give their own fill.
    EXPECT_FALSE(Tiles::ColoursFor(false, false).highlighted);
    EXPECT_EQ(Tiles::ColoursFor(true, false).border, qRgb(216, 240, 250));
    EXPECT_EQ(Tiles::ColoursFor(false, true).border, qRgb(153, 222, 253));
    EXPECT_EQ(Tiles::ColoursFor(true, true).fill, qRgb(197, 232, 250));

    // Every character measures 10, so a line of n characters is 10·n wide.
    const auto measure = [](const QString& s) { return static_cast<int>(s.size()) * 10; };
    // At 140, "Each object to" (14 characters, 140) just fits on the first line.
    EXPECT_EQ(Tiles::BreakText("Each object to a separate file", 140, measure),
              (QStringList{"Each object to", "a separate file"}));
    // At 120, "Each object" (110) fits but adding " to" would make 140. The rest, "to a separate
    // file", stays on one second line even though it measures 180.
    EXPECT_EQ(Tiles::BreakText("Each object to a separate file", 120, measure),
              (QStringList{"Each object", "to a separate file"}));
    // A text that fits comes back as one line.
    EXPECT_EQ(Tiles::BreakText("All", 120, measure), QStringList{"All"});
}

// Gives every dialog test an in-memory settings store, plus a click helper that aims at a tile's
// centre as the panel's own layout places it.
class ExportCsvDialogTest : public ::testing::Test {
protected:
    // Clicks go through the panel's layout, so they still land on the right tile if the tile sizes
    // change.
    void Click(CExportCsvDialog& dialog, int column, int tile)
    {
        QTest::mouseClick(&dialog.Panel(), Qt::LeftButton, Qt::NoModifier,
                          dialog.Panel().Layout().tiles[static_cast<std::size_t>(column)][static_cast<std::size_t>(tile)].center());
    }
    // Starts empty for each test; a test may write values into it before building a dialog.
    CMemorySettingsStore settings;
};

TEST_F(ExportCsvDialogTest, SavePathRulesSettingsAndTheHeaderBox)
{
    // A stored "0" must leave the header box unchecked. The curve data box, with nothing stored,
    // starts checked.
    settings.WriteGroupValue(CsvExportRules::SettingsGroup(), "MultiHeader", u"0");
    CExportCsvDialog dialog(settings);
    EXPECT_FALSE(dialog.MultiHeaderBox().isChecked());
    EXPECT_TRUE(dialog.CurveDataBox().isChecked());
    // The dialog must be shown and exposed before mouse events can reach the panel.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Default choices: one file, the selection.
    EXPECT_EQ(dialog.Panel().Chosen(CExportCsvDialog::colTarget), int(NCsvTarget::OneFile));
    EXPECT_EQ(dialog.Panel().Chosen(CExportCsvDialog::colData), int(CExportCsvDialog::dataSelection));

    // In the target column, tile 1 is separate files, which disables the multi-header box.
    Click(dialog, CExportCsvDialog::colTarget, 1);
    EXPECT_FALSE(dialog.MultiHeaderBox().isEnabled());
    // In the data column, tile 0 is all the objects, so the accepted choice later has "all" set.
    Click(dialog, CExportCsvDialog::colData, 0);
    // Hovering another tile puts a hover highlight into the screenshot next to the chosen tiles.
    QTest::mouseMove(&dialog.Panel(), dialog.Panel().Layout().tiles[0][2].center());
    testsupport::SaveScreenshot(dialog, "export_csv_dialog");

    // The chooser's answers are taken in order. Cancel, a ".txt" path and the too-short "x.csv"
    // are all refused; only the fourth, with an upper-case extension, is accepted.
    std::deque<std::optional<QString>> answers{std::nullopt, QString("/tmp/out.txt"), QString("x.csv"),
                                               QString("/tmp/data.CSV")};
    // Each accept asks the chooser once and uses up one answer.
    dialog.SetSavePathChooser([&](QWidget*) {
        auto a = answers.front();
        answers.pop_front();
        return a;
    });
    // A refused path keeps the dialog open, with a result of 0.
    for (int i = 0; i < 3; ++i) {
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << i;
        EXPECT_EQ(dialog.result(), 0) << i;
    }
    // Only the preloaded MultiHeader entry is there, so refused accepts store nothing.
    EXPECT_TRUE(settings.ReadGroup(CsvExportRules::SettingsGroup()).size() == 1);  // nothing written yet
    dialog.CurveDataBox().setChecked(false);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The path comes back exactly as chosen, with its upper-case extension kept.
    const SCsvExportChoice choice = dialog.Choice();
    EXPECT_EQ(choice.target, NCsvTarget::SeparateFiles);
    EXPECT_TRUE(choice.all);
    EXPECT_FALSE(choice.curveData);
    EXPECT_EQ(choice.path, u"/tmp/data.CSV");
    const auto stored = settings.ReadGroup(CsvExportRules::SettingsGroup());
    // After an accept all three settings are stored, GradeColumn included, even though its box was
    // never touched.
    EXPECT_EQ(stored, (std::vector<SSettingEntry>{{"ExportCurveData", u"0"}, {"GradeColumn", u"0"}, {"MultiHeader", u"0"}}));
}

// The grade column box is checked only by a stored "1". Nothing stored, "0" and "yes" all leave it
// off.
TEST_F(ExportCsvDialogTest, TheGradeColumnIsOffUntilChosenAndRemembered)
{
    const std::string group = CsvExportRules::SettingsGroup();
    struct Case { std::optional<std::u16string> stored; bool checked; };
    const Case cases[] = {{std::nullopt, false}, {u"1", true}, {u"0", false}, {u"yes", false}};
    for (const Case& c : cases) {
        // Each case gets its own store, so no case sees another's value.
        CMemorySettingsStore store;
        if (c.stored) store.WriteGroupValue(group, "GradeColumn", *c.stored);
        CExportCsvDialog dialog(store);
        EXPECT_EQ(dialog.GradeColumnBox().isChecked(), c.checked) << (c.stored ? Text::ToUtf8(*c.stored) : "none");
    }

    CExportCsvDialog dialog(settings);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Tile 2 is the clipboard, so accept finishes without a save path.
    Click(dialog, CExportCsvDialog::colTarget, 2);  // the clipboard: no save dialog
    dialog.GradeColumnBox().setChecked(true);
    testsupport::SaveScreenshot(dialog, "export_csv_dialog_grade");
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Choice().gradeColumn);
    // MakeJob copies gradeColumn from the choice, and a default choice has it off.
    EXPECT_TRUE(CsvExportRules::MakeJob(dialog.Choice(), {true}, false, NCsvVariant::Normal).gradeColumn);
    EXPECT_FALSE(CsvExportRules::MakeJob(SCsvExportChoice{}, {true}, false, NCsvVariant::Normal).gradeColumn);
    // A new dialog on the same store reads the accepted choice back.
    EXPECT_EQ(CExportCsvDialog(settings).GradeColumnBox().isChecked(), true);  // remembered
}

// Choosing the clipboard must never call the path chooser; a call fails the test from inside the
// chooser.
TEST_F(ExportCsvDialogTest, ClipboardTargetNeedsNoPath)
{
    CExportCsvDialog dialog(settings);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Click(dialog, CExportCsvDialog::colTarget, 2);
    dialog.SetSavePathChooser([](QWidget*) -> std::optional<QString> {
        ADD_FAILURE() << "no save dialog for the clipboard";
        return std::nullopt;
    });
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Choice().target, NCsvTarget::Clipboard);
    EXPECT_TRUE(dialog.Choice().path.empty());
}

// The dialog's files are the command line's, byte for byte.
class CsvDialogMatchesCli : public ::testing::Test {
protected:
    // Each CLI-matching test gets fresh instances of these members: a runtime, a temporary folder,
    // a scripted UI, an in-memory settings store and an owner widget.
    CRuntime runtime{CRuntime::SOptions{}};
    testsupport::TempDir dir;
    testsupport::ScriptedUi ui;
    CMemorySettingsStore settings;
    QWidget owner;  // the progress windows close themselves later; the owner ends them with the test
};

// Each case makes the same export twice, once through the dialog and once through the command
// line, into separate folders. It then compares the two folders' file names, file counts and
// contents.
TEST_F(CsvDialogMatchesCli, EveryChoiceWritesTheSameBytes)
{
    const std::string project = SONARK_TEST_DATA "/golden/current_extended.zvl";
    CSonarkDoc doc(dir.Path() / "curves", ui);
    ASSERT_TRUE(doc.Open(Text::FromUtf8(project)));
    const int count = doc.Objects().GetCount();
    // At least three objects are needed, so that the selection of first and last leaves a middle
    // object out.
    ASSERT_GE(count, 3);
    // The grid's selection: the first and the last object.
    std::vector<bool> chosen(static_cast<std::size_t>(count), false);
    chosen.front() = chosen.back() = true;
    // The command line's "--ids" gets the same first and last objects, as a comma-separated list
    // of their object ids.
    const std::string ids = std::to_string(doc.Objects().At(0).objectId) + "," +
                            std::to_string(doc.Objects().At(count - 1).objectId);

    const struct {
        const char* name;
        int target;  // tile: 0 one file, 1 separate files
        bool all;
        bool multiHeader;
        bool curveData;
        bool grade;
        Qt::KeyboardModifiers keys;
        // These are the flags the command line needs for the same choices; an empty list means its
        // defaults.
        std::vector<std::string> cli;
    } cases[] = {
        {"all", 0, true, true, true, false, Qt::NoModifier, {}},
        {"selection", 0, false, true, true, false, Qt::NoModifier, {"--ids", ids}},
        {"no_header", 0, true, false, true, false, Qt::NoModifier, {"--no-header"}},
        {"no_waveform", 0, false, true, false, false, Qt::NoModifier, {"--no-waveform", "--ids", ids}},
        {"each", 1, true, true, true, false, Qt::NoModifier, {"--each"}},
        {"raw", 0, true, true, true, false, Qt::ControlModifier | Qt::ShiftModifier, {"--raw"}},
        {"raw_each", 1, false, true, true, false, Qt::ControlModifier | Qt::ShiftModifier, {"--raw", "--each", "--ids", ids}},
        {"table", 0, true, true, true, false, Qt::ControlModifier | Qt::AltModifier, {"--table"}},
        {"grade", 0, true, true, true, true, Qt::NoModifier, {"--grade"}},
        {"grade_each", 1, false, true, true, true, Qt::NoModifier, {"--grade", "--each", "--ids", ids}},
    };
    for (const auto& c : cases) {
        // Failures inside the loop carry the case's name.
        SCOPED_TRACE(c.name);
        // Each case and each side writes into its own folder, so the file lists can be compared
        // one to one.
        const std::filesystem::path gui = dir.Path() / (std::string(c.name) + "_gui");
        const std::filesystem::path cli = dir.Path() / (std::string(c.name) + "_cli");
        std::filesystem::create_directories(gui);
        std::filesystem::create_directories(cli);

        CExportCsvDialog dialog(settings);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const auto& tiles = dialog.Panel().Layout().tiles;
        // tiles[0] is the target column and tiles[1] is the data column, where 0 is all and 1 is
        // the selection.
        QTest::mouseClick(&dialog.Panel(), Qt::LeftButton, Qt::NoModifier, tiles[0][static_cast<std::size_t>(c.target)].center());
        QTest::mouseClick(&dialog.Panel(), Qt::LeftButton, Qt::NoModifier, tiles[1][c.all ? 0 : 1].center());
        dialog.MultiHeaderBox().setChecked(c.multiHeader);
        dialog.CurveDataBox().setChecked(c.curveData);
        dialog.GradeColumnBox().setChecked(c.grade);
        const QString path = QString::fromStdString((gui / "out.csv").string());
        dialog.SetSavePathChooser([&](QWidget*) { return std::optional<QString>(path); });
        // Pressing the dialog's IDOK button goes through the same accept path a user's click
        // takes.
        QTest::mouseClick(dialog.findChild<QWidget*>("IDOK"), Qt::LeftButton);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        // The variant comes from the held keys, not from the dialog, so it is mapped here just as
        // the frame would map it.
        SCsvExport job =
            CsvExportRules::MakeJob(dialog.Choice(), chosen, doc.IsExtended(), CsvExportRules::VariantFor(c.keys));
        job.grading = Grading::Load(settings);  // as the object page keeps it; neither side has stored bands
        ASSERT_TRUE(RunCsvExportWithProgress(&owner, doc.Objects(), job));

        std::vector<std::string> args{"export-csv", project, "-o", (cli / "out.csv").string()};
        args.insert(args.end(), c.cli.begin(), c.cli.end());
        // XDG_CONFIG_HOME points at the temporary folder, so the command line reads its
        // configuration from there rather than from the user's.
        const auto run = clitest::RunCli(args, {{"XDG_CONFIG_HOME", dir.Path().string()}}, dir.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;

        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(cli)) names.push_back(e.path().filename().string());
        std::vector<std::string> guiNames;
        for (const auto& e : std::filesystem::directory_iterator(gui)) guiNames.push_back(e.path().filename().string());
        // Directory iteration order is unspecified, so both lists are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        std::sort(guiNames.begin(), guiNames.end());
        EXPECT_EQ(guiNames, names);
        // Separate files gives one file per object: every object with "all", or two for the
        // first-and-last selection. One file gives exactly one.
        EXPECT_EQ(names.size(), c.target == 1 ? (c.all ? std::size_t(count) : 2u) : 1u);
        for (const std::string& name : names) {
            const std::string bytes = clitest::ReadAll(gui / name);
            // A file of two bytes or fewer fails here, before the byte comparison.
            EXPECT_GT(bytes.size(), 2u) << name;
            EXPECT_EQ(bytes, clitest::ReadAll(cli / name)) << name;
            // The grade column is there when chosen and only then.
            const std::string heading("\t\0G\0r\0a\0d\0e\0", 12);
            EXPECT_EQ(bytes.find(heading) != std::string::npos, c.grade) << name;
        }
    }
}

}  // namespace

namespace {

// Files that cannot be created: one file tells and stops; separate files
// ask Abort / Retry / Ignore for each failure.
TEST_F(CsvDialogMatchesCli, FailuresAreToldOrAskedAsTheTargetSays)
{
    // The export's path lies in a "missing" folder that is never created, so every file open fails
    // with ENOENT.
    CSonarkDoc doc(dir.Path() / "curves", ui);
    ASSERT_TRUE(doc.Open(Text::FromUtf8(SONARK_TEST_DATA "/golden/current_extended.zvl")));
    // Separate files needs a second object, so that a second file is tried after the first is
    // skipped.
    ASSERT_GE(doc.Objects().GetCount(), 2);
    SCsvExportChoice choice;
    choice.all = true;
    choice.path = Text::FromUtf8((dir.Path() / "missing" / "out.csv").string());

    std::vector<std::u16string> told;
    std::deque<int> answers;
    std::vector<std::u16string> asked;
    SCsvRunQuestions questions;
    questions.fileFailed = [&](QWidget*, const std::u16string& m) { told.push_back(m); };
    // Each question is recorded, then answered with the next queued code.
    questions.askFileFailed = [&](QWidget*, const std::u16string& m) {
        asked.push_back(m);
        const int a = answers.front();
        answers.pop_front();
        return a;
    };

    choice.target = NCsvTarget::OneFile;
    // Nothing is chosen, but "all" is set, so every object is still exported.
    const std::vector<bool> none(static_cast<std::size_t>(doc.Objects().GetCount()), false);
    EXPECT_FALSE(RunCsvExportWithProgress(&owner, doc.Objects(), CsvExportRules::MakeJob(choice, none, true, NCsvVariant::Normal), questions));
    ASSERT_EQ(told.size(), 1u);
    // The one-file failure is told once, as the fixed text followed by the system's message for
    // ENOENT.
    EXPECT_EQ(told[0], u"Failed to open file " + choice.path + u"!\n" + Text::FromUtf8(std::strerror(ENOENT)));
    EXPECT_TRUE(asked.empty());

    // Retry the first file, then go on without it, then stop at the second.
    choice.target = NCsvTarget::SeparateFiles;
    // Retry repeats the first file, so the first two questions are identical. Ignore moves on to
    // the second file, which fails again, and Abort ends the run after three questions.
    answers = {ffRetry, ffIgnore, ffAbort};
    EXPECT_FALSE(RunCsvExportWithProgress(&owner, doc.Objects(), CsvExportRules::MakeJob(choice, none, true, NCsvVariant::Normal), questions));
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], asked[1]);
    EXPECT_NE(asked[1], asked[2]);
    // The second of the separate files is named "out2.csv", from the chosen "out.csv".
    EXPECT_NE(asked[2].find(u"out2.csv"), std::u16string::npos);
    // Failures on separate files go only through the question, so the told count stays at the
    // earlier one.
    EXPECT_EQ(told.size(), 1u);
}

}  // namespace
