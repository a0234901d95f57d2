// File > Export report (PDF) in the running frame: the save dialog's name
// gets ".pdf" when it lacks it, the waveforms are those of the objects
// selected in the grid, and a cancelled dialog writes nothing.
#include <QFileDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/FrameFixture.h"
#include "app/ModalAnswers.h"
#include "data/SummaryData.h"
#include "gui/dialogs/export/ReportDialog.h"
#include "data/SonarkDoc.h"
#include "gui/grid/GridCtrl.h"
#include "gui/kit/CommandTable.h"
#include "gui/pages/TabGrid.h"
#include "support/Screenshot.h"
#include "support/ShellOutput.h"

namespace {

namespace fs = std::filesystem;
using apptest::FrameFixture;
using apptest::ModalAnswers;

std::string PdfText(const fs::path& pdf)
{
    return testsupport::ShellOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
}

class ReportCommandTest : public FrameFixture {
protected:
    /// Runs the command: the report dialog gets `client` (and whatever
    /// `more` does), the save dialog `name` in the test's folder (empty: cancel).
    void Export(const std::string& name, const QString& client = {},
                const std::function<void(CReportDialog&)>& more = {})
    {
        ModalAnswers answers;
        const QString target = QString::fromStdString((dir.Path() / name).string());
        answers.Then([&client, &more](QWidget* dialog) {
            auto* report = qobject_cast<CReportDialog*>(dialog);
            ASSERT_NE(report, nullptr);
            if (!client.isNull()) report->Field(&SReportDetails::client)->setText(client);
            if (more) more(*report);
            QMetaObject::invokeMethod(report, "accept");
        });
        answers.Then([&target, &name](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            EXPECT_TRUE(files->selectedFiles().value(0).endsWith(QStringLiteral("current_extended report.pdf")))
                << files->selectedFiles().value(0).toStdString();
            if (name.empty()) {
                QMetaObject::invokeMethod(files, "reject");
                return;
            }
            ModalAnswers::ChooseFile(files, target);
        });
        Trigger(cmdExportReport);
        EXPECT_TRUE(answers.Done());
        EXPECT_TRUE(answers.texts.empty()) << "no failure told";
    }
};

TEST_F(ReportCommandTest, WritesTheReportWithTheSelectedWaveforms)
{
    MakeFrame();
    ASSERT_TRUE(frame->OpenProject(Golden("current_extended.zvl")));
    struct Case {
        const char* typed;
        const char* written;
        bool selectFirst;
    } cases[] = {
        {"plain", "plain.pdf", false},
        {"chosen.PDF", "chosen.PDF", true},
    };
    for (const Case& c : cases) {
        CGridCtrl& grid = frame->ObjectPage().Grid();
        for (int row = 1; row < grid.GetRowCount(); ++row) grid.SelectRowAsUser(row, false);
        grid.SelectRowAsUser(1, c.selectFirst);
        Export(c.typed);
        const fs::path pdf = dir.Path() / c.written;
        ASSERT_TRUE(fs::is_regular_file(pdf)) << c.written;
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find("Project report"), std::string::npos) << c.written;
        EXPECT_NE(text.find("current_extended.zvl"), std::string::npos) << c.written;
        EXPECT_EQ(text.find("Waveforms") != std::string::npos, c.selectFirst) << c.written;
    }
    EXPECT_FALSE(frame->Document().IsModified()) << "a report changes nothing";
}

// The title block is filled in the report dialog once and kept with the
// project; the summary pages are those ticked there.
TEST_F(ReportCommandTest, TheTitleBlockStaysWithTheProject)
{
    MakeFrame();
    ASSERT_TRUE(frame->OpenProject(Golden("current_extended.zvl")));
    frame->Document().SetInSummary(0, true);  // two direct readings (the third, a surface one, does not fit)
    frame->Document().SetInSummary(1, true);
    frame->Document().SetModified(false);
    Export("first.pdf", QStringLiteral("Stadtwerke Graz"), [](CReportDialog& d) {
        d.StandardBox()->setCurrentText(QStringLiteral("ASTM C597"));
        for (const auto& [quantity, check] : d.QuantityChecks()) check->setChecked(quantity == sqVelocity);
        testsupport::SaveScreenshot(d, QStringLiteral("report_dialog"));
    });
    EXPECT_TRUE(frame->Document().IsModified()) << "new details are the project's";
    EXPECT_EQ(frame->Document().ReportDetails().client, u"Stadtwerke Graz");
    const std::string text = PdfText(dir.Path() / "first.pdf");
    for (const char* part : {"Stadtwerke Graz", "ASTM C597", "Summary: Velocity"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_EQ(text.find("Summary: Time 1"), std::string::npos);

    // The next report's dialog starts with what the project keeps.
    Export("", {}, [](CReportDialog& d) {
        EXPECT_EQ(d.Field(&SReportDetails::client)->text(), QStringLiteral("Stadtwerke Graz"));
        EXPECT_EQ(d.StandardBox()->currentText(), QStringLiteral("ASTM C597"));
    });
}

TEST_F(ReportCommandTest, CancelledDialogWritesNothing)
{
    MakeFrame();
    ASSERT_TRUE(frame->OpenProject(Golden("current_extended.zvl")));
    Export("");
    for (const auto& entry : fs::directory_iterator(dir.Path())) EXPECT_NE(entry.path().extension(), ".pdf");
}

}  // namespace
