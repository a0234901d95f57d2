/*
 * Puts the document's questions, messages and file choices in front of the user as modal Qt
 * dialogs. RunBox builds each message box, titles it with the program name and relabels its
 * standard buttons from the string table. Every dialog first calls the beforeDialog hook.
 * Yes/No/Cancel answers are turned into the document's yn codes. SetBusy counts nested begin and
 * end calls, and busyChanged hears only the first begin and the last end.
 */
#include "gui/shell/FrameDocumentUi.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "gui/dialogs/settings/SyncDialog.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

// The message box buttons keep the control ids automation knows them by
// (OK 1, Cancel 2, Yes 6, No 7).
struct SButton {
    // Matched against the box's buttons; only the buttons a box actually has are relabelled and
    // named.
    QMessageBox::StandardButton button;
    int controlId;
    int textId;
};
constexpr SButton kButtons[] = {
    {QMessageBox::Ok, 1, StringId::messageBoxOk},
    {QMessageBox::Cancel, 2, StringId::cancel},
    {QMessageBox::Yes, 6, StringId::messageBoxYes},
    {QMessageBox::No, 7, StringId::messageBoxNo},
    {QMessageBox::Retry, 4, StringId::retryButton},
};

QMessageBox::Icon IconOf(NMessageKind kind)
{
    switch (kind) {
    case NMessageKind::Warning: return QMessageBox::Warning;
    case NMessageKind::Error: return QMessageBox::Critical;
    case NMessageKind::Question: return QMessageBox::Question;
    // Information, and any value the switch does not match, fall through to the information icon.
    case NMessageKind::Information: break;
    }
    return QMessageBox::Information;
}

int RunBox(QWidget* parent, QMessageBox::Icon icon, const std::u16string& text, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton escape, QMessageBox::StandardButton enter = QMessageBox::NoButton)
{
    QMessageBox box(icon, LoadString(StringId::programName), ToQString(text), buttons, parent);
    for (const SButton& b : kButtons) {
        if (QAbstractButton* button = box.button(b.button)) {
            button->setText(LoadString(b.textId));
            NameControl(button, b.controlId, button->text());
        }
    }
    // The escape button is the answer when the user presses Esc or closes the box.
    box.setEscapeButton(escape);
    // Without an explicit enter button, the default button is left to QMessageBox.
    if (enter != QMessageBox::NoButton) box.setDefaultButton(enter);
    return box.exec();
}

}  // namespace

CFrameDocumentUi::CFrameDocumentUi(QWidget* parent) : parent_(parent)
{
}

void CFrameDocumentUi::BeforeDialog()
{
    if (beforeDialog) beforeDialog();
}

int CFrameDocumentUi::AskYesNoCancel(const std::u16string& text)
{
    return Ask(text, QMessageBox::Yes);
}

int CFrameDocumentUi::AskDestructive(const std::u16string& text)
{
    // Enter answers No here, so a destructive question is not confirmed by Enter alone.
    return Ask(text, QMessageBox::No);
}

bool CFrameDocumentUi::OfferRetry(const std::u16string& text)
{
    BeforeDialog();
    // True only when Retry is pressed; Esc and closing give Cancel, and so false.
    return RunBox(parent_, QMessageBox::Warning, text, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel,
                  QMessageBox::Retry) == QMessageBox::Retry;
}

int CFrameDocumentUi::Ask(const std::u16string& text, QMessageBox::StandardButton enter)
{
    BeforeDialog();
    const int button = RunBox(parent_, QMessageBox::Question, text,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel, enter);
    if (button == QMessageBox::Yes) return ynYes;
    if (button == QMessageBox::No) return ynNo;
    // Any other result, including the Cancel given by Esc, counts as cancel.
    return ynCancel;
}

void CFrameDocumentUi::ShowMessage(const std::u16string& text, NMessageKind kind)
{
    BeforeDialog();
    RunBox(parent_, IconOf(kind), text, QMessageBox::Ok, QMessageBox::Ok);
}

int CFrameDocumentUi::AskSynchronize(int total, int newOnly)
{
    BeforeDialog();
    CSyncDialog dialog(parent_, total, newOnly);
    return dialog.Ask();
}

QString CFrameDocumentUi::ProjectFilters() const
{
    return LoadString(StringId::projectFileFilters);
}

std::optional<std::u16string> CFrameDocumentUi::AskOpenPath()
{
    BeforeDialog();
    QFileDialog dialog(parent_, QString(), folders_.StartFolder(NFolderKind::projects), ProjectFilters());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Returns no path when the user cancels the dialog.
    const std::optional<QString> path = folders_.Run(dialog, NFolderKind::projects);
    if (!path) return std::nullopt;
    return FromQString(*path);
}

std::optional<std::u16string> CFrameDocumentUi::AskSavePath(const std::u16string& initialName)
{
    BeforeDialog();
    QFileDialog dialog(parent_, QString(), folders_.StartFolder(NFolderKind::projects), ProjectFilters());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suffix is added when the user types a name without one.
    dialog.setDefaultSuffix(QStringLiteral("zvl"));
    // Qt asks before an existing file is replaced.
    if (!initialName.empty()) dialog.selectFile(ToQString(initialName));
    const std::optional<QString> path = folders_.Run(dialog, NFolderKind::projects);
    if (!path) return std::nullopt;
    // Told before returning, so the listener hears the path even if the save then fails.
    if (savePathChosen) savePathChosen(*path);
    return FromQString(*path);
}

void CFrameDocumentUi::SetBusy(bool busy)
{
    const int before = busyDepth_;
    // Clamped at 0. Begin, begin, end, end gives depths 1, 2, 1, 0, and busyChanged fires only at
    // 0→1 and 1→0. An extra end at depth 0 stays at 0 and is silent.
    busyDepth_ = std::max(0, busyDepth_ + (busy ? 1 : -1));
    if ((before == 0) != (busyDepth_ == 0) && busyChanged) busyChanged(busyDepth_ > 0);
}
