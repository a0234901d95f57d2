/*
 * Asks for a PDF path, gathers the report input from the settings and the chosen objects, and
 * writes the report under an application-modal progress window and a wait cursor. A warning is
 * shown when writing fails. Returns whether the report was written; a cancelled dialog returns
 * false without a message.
 */
#include "app/ReportCommand.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QMessageBox>

#include "app/QtText.h"
#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "export/ReportContent.h"
#include "export/ReportGrading.h"
#include "export/ReportPath.h"
#include "export/ui/ExportProgress.h"
#include "export/ui/ReportWriter.h"

namespace {

constexpr int txtFilter = 60664;
constexpr int txtWriting = 60667;
constexpr int txtFailed = 60668;
constexpr int txtDialogTitle = 60669;
constexpr int txtProgram = 57344;

QString AskPath(QWidget* parent, const CSonarkDoc& doc)
{
    // The default path is given both as the dialog's starting location and as the selected file,
    // so the dialog opens with the name already filled in.
    QFileDialog dialog(parent, LoadString(txtDialogTitle), ToQString(DefaultReportPath(doc)), LoadString(txtFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(ToQString(DefaultReportPath(doc)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return ToQString(ReportPathWithSuffix(FromQString(dialog.selectedFiles().front())));
}

}  // namespace

bool ExportReport(QWidget* parent, CSonarkDoc& doc, const std::vector<bool>& chosen, const ISettingsStore& settings)
{
    const QString path = AskPath(parent, doc);
    if (path.isEmpty()) return false;

    SReportInput input;
    input.now = QDateTime::currentSecsSinceEpoch();
    input.dateTimeFormat = ToQString(settings.ReadString("DTFormat").value_or(u"0")).toInt();
    input.grading = ReportGrading(settings, doc.Objects());
    // Only indexes below both the object count and the size of chosen are checked, so a shorter
    // chosen vector leaves the remaining objects out.
    for (int k = 0; k < doc.Objects().GetCount() && k < static_cast<int>(chosen.size()); ++k)
        if (chosen[static_cast<std::size_t>(k)]) input.waveforms.push_back(k);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* progress = new CExportProgress(parent);
    // Application-modal, so the rest of the program takes no input while Write runs below.
    progress->setWindowModality(Qt::ApplicationModal);
    progress->SetText(LoadString(txtWriting));
    progress->SetPosition(0);
    progress->show();
    CReportWriter writer(doc, BuildReportContent(doc, input));
    writer.SetProgress([progress](int permille) { progress->SetPosition(permille); });
    const SReportResult result = writer.Write(path);
    // The progress window and cursor are restored before any warning, so the message box does not
    // appear under the wait cursor.
    progress->Finish();
    QApplication::restoreOverrideCursor();
    if (!result.written) {
        // The failure text gets the path and the writer's error as its two placeholders.
        const std::u16string text = Text::Format(FromQString(LoadString(txtFailed)), {FromQString(path), FromQString(result.error)});
        QMessageBox::warning(parent, LoadString(txtProgram), ToQString(text));
    }
    return result.written;
}
