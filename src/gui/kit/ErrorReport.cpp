/*
 * Builds the contents of the report and error message boxes and shows them with every text from
 * the string table. ReportBoxFor chooses the caption, icon, buttons and extra text by kind, and
 * ErrorMessage builds a fixed error box. MakeMessageBox turns either kind of box into a
 * QMessageBox: it converts line breaks and replaces the texts of OK and Cancel. ExecMessageBox
 * runs that box modally.
 */
#include "gui/kit/ErrorReport.h"

#include <QAbstractButton>

#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

int CaptionId(NReportKind kind)
{
    switch (kind) {
    case NReportKind::information: return StringId::informationCaption;
    case NReportKind::warning: return StringId::warningCaption;
    case NReportKind::fatal: return StringId::fatalErrorCaption;
    case NReportKind::error: break;
    }
    // error, and any value outside the listed kinds, gets the error caption.
    return StringId::errorCaption;
}

QMessageBox::Icon IconOf(NReportKind kind)
{
    switch (kind) {
    case NReportKind::information: return QMessageBox::Information;
    case NReportKind::warning: return QMessageBox::Warning;
    case NReportKind::error:
    case NReportKind::fatal: break;
    }
    // Both error and fatal show the critical icon.
    return QMessageBox::Critical;
}

// The table's texts break lines the Windows way; a label shows a CR as a glyph.
QString DisplayText(QString text)
{
    // The text arrives by value, so the caller's copy keeps its CR LF.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Button texts of the standard buttons the boxes use.
int ButtonTextId(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return StringId::shellOk;
    case QMessageBox::Cancel: return StringId::shellCancel;
    // 0 makes the caller keep Qt's own text for this button.
    default: return 0;
    }
}

}  // namespace

SReportBox ReportBoxFor(NReportKind kind, const QString& text)
{
    SReportBox box;
    box.caption = LoadString(CaptionId(kind));
    box.text = text;
    // Only error and fatal ask for the log file.
    if (kind == NReportKind::error || kind == NReportKind::fatal) box.text += LoadString(StringId::sendLogFileRequest);
    box.icon = IconOf(kind);
    const bool mayCancel =
        kind == NReportKind::information || kind == NReportKind::warning || kind == NReportKind::error;
    box.buttons = mayCancel ? QMessageBox::StandardButtons(QMessageBox::Ok | QMessageBox::Cancel)
                            : QMessageBox::StandardButtons(QMessageBox::Ok);
    return box;
}

std::unique_ptr<QMessageBox> MakeMessageBox(const SReportBox& box, QWidget* owner)
{
    // Line breaks are converted only for display, so box.text keeps its CR LF.
    auto message = std::make_unique<QMessageBox>(box.icon, box.caption, DisplayText(box.text), box.buttons, owner);
    for (QAbstractButton* button : message->buttons()) {
        const int id = ButtonTextId(message->standardButton(button));
        if (id) button->setText(LoadString(id));
    }
    return message;
}

int ExecMessageBox(const SReportBox& box, QWidget* owner)
{
    // The box is destroyed as soon as exec returns its button.
    return MakeMessageBox(box, owner)->exec();
}

SReportBox ErrorMessage(int textId, int captionId)
{
    SReportBox box;
    box.caption = LoadString(captionId);
    box.text = LoadString(textId);
    box.icon = QMessageBox::Critical;
    // Unlike ReportBoxFor, this adds no log-file request and no Cancel.
    box.buttons = QMessageBox::Ok;
    return box;
}
