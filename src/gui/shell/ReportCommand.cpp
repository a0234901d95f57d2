/*
 * Runs the PDF report export: the report dialog, a save dialog, then the report written behind an
 * application-modal progress window. Chosen objects are counted for the dialog, and the dialog's
 * title block is stored in the document before the file is asked for, so a cancelled save still
 * keeps it. The input comes from the settings and the chosen flags, and the return value tells
 * whether the file was written.
 */
#include "gui/shell/ReportCommand.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "export/ReportContent.h"
#include "export/ReportGrading.h"
#include "export/ReportPath.h"
#include "gui/dialogs/export/ExportProgress.h"
#include "gui/dialogs/export/ReportDialog.h"
#include "gui/kit/FileDialogFolders.h"
#include "gui/paint/QtText.h"
#include "gui/paint/ReportWriter.h"
#include "resources/StringIds.h"

namespace {

QString AskPath(QWidget* parent, const CSonarkDoc& doc, CFileDialogFolders& folders)
{
    // The offered name is the project's; the folder is the exports' (see CFileDialogFolders).
    QFileDialog dialog(parent, LoadString(StringId::reportDialogTitle), folders.StartFolder(NFolderKind::exports),
                       LoadString(StringId::reportFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Only the file name of the default report path is offered; the folder is the exports' start
    // folder.
    dialog.selectFile(QFileInfo(ToQString(DefaultReportPath(doc))).fileName());
    const std::optional<QString> chosen = folders.Run(dialog, NFolderKind::exports);
    // An empty string means the save dialog was cancelled; ExportReport returns false on it.
    if (!chosen) return {};
    return ToQString(ReportPathWithSuffix(FromQString(*chosen)));
}

}  // namespace

bool ExportReport(QWidget* parent, CSonarkDoc& doc, const std::vector<bool>& chosen, ISettingsStore& settings)
{
    int selected = 0;
    // Counting stops at the shorter of object count and flag list: with 5 objects and 3 flags only
    // the first 3 flags count.
    for (int k = 0; k < doc.Objects().GetCount() && k < static_cast<int>(chosen.size()); ++k)
        selected += chosen[static_cast<std::size_t>(k)] ? 1 : 0;
    CReportDialog dialog(doc, selected, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    const SReportChoice choice = dialog.Choice();
    // The title block stays with the project, written or not.
    doc.SetReportDetails(choice.details);
    CFileDialogFolders folders(settings, doc);
    const QString path = AskPath(parent, doc, folders);
    if (path.isEmpty()) return false;

    SReportInput input;
    input.now = QDateTime::currentSecsSinceEpoch();
    // A missing "DTFormat" value reads as "0"; text that is not a number also converts to 0.
    input.dateTimeFormat = ToQString(settings.ReadString("DTFormat").value_or(u"0")).toInt();
    input.grading = ReportGrading(settings, doc.Objects());
    input.mapGrading = Grading::Load(settings);
    // Waveform indices are the flagged object indices in ascending order, under the same bounds as
    // the count above.
    if (choice.waveforms)
        for (int k = 0; k < doc.Objects().GetCount() && k < static_cast<int>(chosen.size()); ++k)
            if (chosen[static_cast<std::size_t>(k)]) input.waveforms.push_back(k);
    input.details = choice.details;
    input.quantities = choice.quantities;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* progress = new CExportProgress(parent);
    // Application-modal, so no other window takes input while the report is written on this
    // thread.
    progress->setWindowModality(Qt::ApplicationModal);
    progress->SetText(LoadString(StringId::reportWriting));
    progress->SetPosition(0);
    progress->show();
    CReportWriter writer(doc, BuildReportContent(doc, input));
    // The writer reports progress in thousandths, passed straight on to the progress window.
    writer.SetProgress([progress](int permille) { progress->SetPosition(permille); });
    const SReportResult result = writer.Write(path);
    progress->Finish();
    QApplication::restoreOverrideCursor();
    if (!result.written) {
        // The message names the target path and the writer's own error text.
        const std::u16string text = Text::Format(FromQString(LoadString(StringId::reportFailed)),
                                                 {FromQString(path), FromQString(result.error)});
        QMessageBox::warning(parent, LoadString(StringId::programName), ToQString(text));
    }
    return result.written;
}
