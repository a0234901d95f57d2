/*
 * Builds a menu whose actions carry their choice's value, runs it modally at the point and reads
 * the value back from the chosen action.
 */
#include "gui/kit/ChoicePopup.h"

#include <QMenu>

#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"

std::optional<int> ChoosePopup(QWidget* parent, QPoint globalPos, const std::vector<SChoice>& choices)
{
    QMenu menu(parent);
    for (const SChoice& choice : choices) {
        QAction* action = menu.addAction(LoadString(choice.textId));
        action->setData(choice.value);
        NameAction(action, choice.textId);
    }
    const QAction* chosen = menu.exec(globalPos);
    if (!chosen) return std::nullopt;
    return chosen->data().toInt();
}
