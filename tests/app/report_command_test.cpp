// File > Export report (PDF) in the running frame: the save dialog's name
// gets ".pdf" when it lacks it, the waveforms are those of the objects
// selected in the grid, and a cancelled dialog writes nothing.
#include <QFileDialog>
#include <QFileInfo>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/FrameFixture.h"
#include "app/ModalAnswers.h"
#include "data/SonarkDoc.h"
#include "gui/grid/GridCtrl.h"
#include "gui/kit/CommandTable.h"
#include "gui/pages/TabGrid.h"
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
    /// Runs the command, answering the save dialog with `name` in the test's folder (empty: cancel).
    void Export(const std::string& name)
    {
        ModalAnswers answers;
        const QString target = QString::fromStdString((dir.Path() / name).string());
        answers.Then([&target, &name](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            EXPECT_TRUE(files->selectedFiles().value(0).endsWith(QStringLiteral("current_extended report.pdf")))
                << files->selectedFiles().value(0).toStdString();
            if (name.empty()) {
                QMetaObject::invokeMethod(files, "reject");
                return;
            }
            files->selectFile(target);
            QMetaObject::invokeMethod(files, "accept");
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

TEST_F(ReportCommandTest, CancelledDialogWritesNothing)
{
    MakeFrame();
    ASSERT_TRUE(frame->OpenProject(Golden("current_extended.zvl")));
    Export("");
    for (const auto& entry : fs::directory_iterator(dir.Path())) EXPECT_NE(entry.path().extension(), ".pdf");
}

}  // namespace
