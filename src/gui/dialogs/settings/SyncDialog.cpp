/*
 * Builds the synchronize question: a line that counts the objects already in the project, the
 * question, and three buttons. Each button ends the modal run with its own answer code through
 * done(). Ask runs the dialog and turns any other result into the cancel answer.
 */
#include "gui/dialogs/settings/SyncDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Text.h"
#include "data/DocumentUi.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr int kDialogId = 1134;
constexpr int kAddAllButton = 1084;
constexpr int kNewOnlyButton = 1090;
constexpr int kCancelButton = 2;

QString Formatted(int textId, std::initializer_list<Text::FormatArg> args)
{
    return ToQString(Text::Format(Strings::Load(textId), args));
}

// The button belongs to the dialog. Clicking it ends exec() with `answer`, so the caller gets the
// answer code directly.
QPushButton* AddButton(QBoxLayout* row, QDialog* dialog, int controlId, const QString& text, int answer)
{
    auto* button = new QPushButton(text, dialog);
    NameControl(button, controlId, text);
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, answer] { dialog->done(answer); });
    row->addWidget(button);
    return button;
}

}  // namespace

CSyncDialog::CSyncDialog(QWidget* parent, int total, int newOnly) : QDialog(parent)
{
    setWindowTitle(LoadString(StringId::syncCaption));
    NameWindow(this, kDialogId);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    // Example: total 5 and newOnly 2 give already 3, shown with the plural text as {3, 5}; the
    // singular text is used only when exactly one object is already there.
    const int already = total - newOnly;
    auto* count = new QLabel(Formatted(already == 1 ? StringId::syncCountOne : StringId::syncCount, {already, total}),
                             this);
    layout->addWidget(count);

    auto* question = new QLabel(LoadString(StringId::syncQuestion), this);
    layout->addWidget(question);
    layout->addSpacing(6);

    auto* buttons = new QHBoxLayout;
    QPushButton* all = AddButton(buttons, this, kAddAllButton, Formatted(StringId::syncAddAll, {total}), answerAll);
    QPushButton* newOnes =
        AddButton(buttons, this, kNewOnlyButton, Formatted(StringId::syncNewOnly, {newOnly}), answerNewOnly);
    QPushButton* cancel = AddButton(buttons, this, kCancelButton, LoadString(StringId::cancel), answerCancel);
    layout->addLayout(buttons);

    // Adding only the new objects keeps the project free of doubles: the
    // choice that Enter takes.
    newOnes->setDefault(true);
    newOnes->setFocus();
    // Tab goes through the buttons in the order they stand, from left to right.
    setTabOrder(all, newOnes);
    setTabOrder(newOnes, cancel);
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int CSyncDialog::Ask()
{
    const int result = exec();
    // Closing the window or Escape is Cancel.
    return result == answerAll || result == answerNewOnly ? result : answerCancel;
}
