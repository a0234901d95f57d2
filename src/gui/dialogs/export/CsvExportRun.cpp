/*
 * Runs the core text export with a wait cursor and a progress window. A small adapter routes the
 * core's progress and failure callbacks either to the scripted answers in SCsvRunQuestions or to
 * message boxes. For the clipboard target the export fills a local string, which reaches the
 * system clipboard only when the run finished.
 */
#include "gui/dialogs/export/CsvExportRun.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>

#include "gui/dialogs/export/ExportProgress.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

// Adapts ICsvExportUi to widgets. It holds references to the progress window and the questions, so
// it lives only for one RunCsvExportWithProgress call.
class CDialogCsvUi : public ICsvExportUi {
public:
    CDialogCsvUi(QWidget* parent, CExportProgress& progress, const SCsvRunQuestions& questions)
        : parent_(parent), progress_(progress), questions_(questions)
    {
    }
    void Progress(const std::u16string& text, int permille) override
    {
        progress_.SetText(ToQString(text));
        progress_.SetPosition(permille);
    }
    void FileFailed(const std::u16string& message) override
    {
        // A scripted answer replaces the warning box; returning the void call just ends the method
        // there.
        if (questions_.fileFailed) return questions_.fileFailed(parent_, message);
        QMessageBox::warning(parent_, LoadString(StringId::programName), ToQString(message));
    }
    int AskFileFailed(const std::u16string& message) override
    {
        if (questions_.askFileFailed) return questions_.askFileFailed(parent_, message);
        const auto answer =
            QMessageBox::critical(parent_, LoadString(StringId::programName), ToQString(message),
                                  QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Retry);
        // Maps the clicked button to the core's codes: Retry to ffRetry, Ignore to ffIgnore, and
        // any other result to ffAbort.
        return answer == QMessageBox::Retry ? ffRetry : answer == QMessageBox::Ignore ? ffIgnore : ffAbort;
    }

private:
    QWidget* parent_;
    CExportProgress& progress_;
    const SCsvRunQuestions& questions_;
};

}  // namespace

bool RunCsvExportWithProgress(QWidget* parent, const CSonarkData& list, const SCsvExport& job,
                              const SCsvRunQuestions& questions)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* progress = new CExportProgress(parent);
    progress->SetText(LoadString(StringId::preparingExport));
    progress->SetPosition(0);
    progress->show();
    CDialogCsvUi ui(parent, *progress, questions);
    std::u16string text;
    // Only the clipboard target gets an output string to fill; the file targets pass null.
    const bool done = RunCsvExport(list, job, ui, job.target == NCsvTarget::Clipboard ? &text : nullptr);
    if (done && job.target == NCsvTarget::Clipboard) QApplication::clipboard()->setText(ToQString(text));
    // The progress window is finished and the cursor restored after a failed run as well as a
    // successful one.
    progress->Finish();
    QApplication::restoreOverrideCursor();
    return done;
}
