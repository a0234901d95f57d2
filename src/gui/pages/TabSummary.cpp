/*
 * Hosts the summary view as the page's only child, with a dialog-backed comment editor, and
 * refreshes it on each document signal. The frame's print and graphic-export commands are enabled
 * only while the summary has members. Print shows a dialog (or a plugged-in one) and draws through
 * PrintTo, scaling the view's logical width plus one average character to the page width. Export
 * saves a grab of the visible viewport, with the format chosen from the file's ending.
 */
#include "gui/pages/TabSummary.h"

#include <QFileDialog>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include "data/SonarkDoc.h"
#include "gui/kit/CommandTable.h"
#include "gui/kit/CommentDlg.h"
#include "gui/kit/DocumentSignals.h"
#include "gui/pages/SummaryView.h"
#include "gui/paint/QtPicture.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

// Printing widens the layout by one average character of an 11-pixel
// Arial, so that nothing touches the paper's edge.
double AverageCharWidth()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    const QString sample = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ");
    // The average is the sample's total advance divided by its character count.
    return QFontMetricsF(font).horizontalAdvance(sample) / sample.size();
}

}  // namespace

CTabSummary::CTabSummary(CSonarkDoc& doc, IDocumentUi& ui, QWidget* parent)
    : QWidget(parent), doc_(doc), ui_(ui), view_(new CSummaryView(doc, this))
{
    // The object name is "d" followed by kResourceId.
    setObjectName(QStringLiteral("d%1").arg(kResourceId));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // A cancelled dialog yields no value, so the view keeps the old comment.
    view_->SetCommentEditor([this](const QString& comment) -> std::optional<QString> {
        CCommentDlg dialog(comment, this);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Text();
    });
    signals_ = std::make_unique<CDocumentSignals>(doc_);
    for (auto signal : {&CDocumentSignals::summaryChanged, &CDocumentSignals::rowsRebuilt,
                        &CDocumentSignals::curvesChanged, &CDocumentSignals::appended})
        connect(signals_.get(), signal, view_, &CSummaryView::Refresh);
    // The object index is not needed; any single object's change redraws the whole summary.
    connect(signals_.get(), &CDocumentSignals::objectChanged, view_, [this](int) { view_->Refresh(); });
}

CTabSummary::~CTabSummary() = default;

bool CTabSummary::IsCommandEnabled(int commandId) const
{
    const bool members = doc_.Summary().GetMemberCount() > 0;
    // Both commands require at least one summary member; any other command is off.
    return (commandId == cmdPrint || commandId == cmdExportGraphic) && members;
}

void CTabSummary::RunCommand(int commandId)
{
    if (commandId == cmdPrint) Print();
    else if (commandId == cmdExportGraphic) ExportGraphic();
}

void CTabSummary::PrintTo(QPagedPaintDevice& device)
{
    QPainter p(&device);
    const double average = AverageCharWidth();
    const double logical = view_->LogicalWidth() + average;
    // The width is the view's logical width plus one average character, scaled to the device; for
    // example a logical width of 1190 with an average of 10 on a 4800-unit page gives a scale of
    // 4. The translate then shifts the drawing right by that one character.
    const double scale = device.width() / logical;
    p.scale(scale, scale);
    p.translate(average, 0);
    view_->Draw(p, view_->viewport()->width(), true);
}

void CTabSummary::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(LoadString(StringId::summaryPrintJob));
    printer.setFullPage(false);
    // A plugged-in dialog replaces the print dialog; the built-in one hides print-to-file and page
    // ranges, since the summary prints as a single page.
    const bool go = printDialog_ ? printDialog_(printer) : [&] {
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (go) PrintTo(printer);
    // The view is refreshed whether or not anything was printed.
    view_->Refresh();
}

QImage CTabSummary::VisiblePicture() const
{
    // Only the part of the view on screen is captured, not the whole summary.
    return view_->viewport()->grab().toImage();
}

bool CTabSummary::ExportPicture(const QString& path)
{
    const auto format = Pictures::PictureFormatFromPath(FromQString(path));
    // An ending with no known format returns false without a message.
    if (!format) return false;
    const Pictures::SPictureResult result = WriteImageFile(VisiblePicture(), path, *format);
    if (result.Ok()) return true;
    // Any failed write reports the encoding-failed message, whatever its cause.
    ui_.ShowMessage(FromQString(LoadString(StringId::encodingFailed)), NMessageKind::Error);
    return false;
}

QString CTabSummary::AskSavePath()
{
    if (chooseSavePath_) return chooseSavePath_();
    QFileDialog dialog(this, QString(), folders_.StartFolder(NFolderKind::exports));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.setNameFilters({LoadString(StringId::pngFileFilter) + QStringLiteral(" (*.png)"),
                           LoadString(StringId::bmpFileFilter) + QStringLiteral(" (*.bmp)"),
                           LoadString(StringId::jpgFileFilter) + QStringLiteral(" (*.jpg)"),
                           LoadString(StringId::allFilesFilter) + QStringLiteral(" (*.*)")});
    dialog.selectFile(LoadString(StringId::graphicDefaultName));
    return folders_.Run(dialog, NFolderKind::exports).value_or(QString());
}

void CTabSummary::ExportGraphic()
{
    const QString path = AskSavePath();
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty()) ExportPicture(path);
}
