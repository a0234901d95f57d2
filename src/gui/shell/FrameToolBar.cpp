/*
 * Builds the main window's toolbar from ToolbarLayout: a zero entry becomes a separator, and any
 * other id becomes the menus' primary action for that id, with its command icon. An expanding
 * spacer then pushes the logo to the right end. Each button is named "c<id>" and watched by this
 * toolbar, which swallows double-clicks on tool buttons. Retranslate renews the title, the logo's
 * texts and each button's accessible name.
 */
#include "gui/shell/FrameToolBar.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QToolButton>

#include "gui/kit/CommandTable.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "gui/shell/FrameMenus.h"
#include "gui/shell/LogoButton.h"
#include "resources/StringIds.h"

namespace {

constexpr int kToolBarId = 0xE800;
const QSize kIconSize(30, 30);

}  // namespace

CFrameToolBar::CFrameToolBar(QWidget* parent, const CFrameMenus& menus) : QToolBar(parent)
{
    NameControl(this, kToolBarId);
    setIconSize(kIconSize);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const int id : ToolbarLayout()) {
        if (id == 0) {
            addSeparator();
            continue;
        }
        // The same QAction is in the menu, so the button and the menu item share their enabled
        // state and trigger.
        QAction* action = menus.PrimaryAction(id);
        action->setIcon(QIcon(QString::fromLatin1(CommandIcon(id))));
        addAction(action);
        if (QWidget* button = widgetForAction(action)) {
            // For example, id 42 gives the object name "c42".
            button->setObjectName(QStringLiteral("c%1").arg(id));
            button->installEventFilter(this);
        }
    }
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(spacer);
    logo_ = new CLogo(this);
    addWidget(logo_);
    // Runs only after logo_ is set, because Retranslate uses it.
    Retranslate();
}

void CFrameToolBar::Retranslate()
{
    setWindowTitle(LoadString(StringId::mainWindowTitle));
    logo_->Retranslate();
    // The spacer and the logo are not QToolButtons, so the cast skips them.
    for (QAction* action : actions())
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
            button->setAccessibleName(action->toolTip());
}

bool CFrameToolBar::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true drops the double-click, so the second press of a double-click never reaches
    // the button.
    if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<QToolButton*>(watched)) return true;
    return QToolBar::eventFilter(watched, event);
}
