#include "gui/shell/FrameMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "base/Text.h"
#include "gui/kit/LetterMenu.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "gui/shell/RecentFiles.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// Versions in the new-version texts: A.B.C.
constexpr int kVersionForm = 3;

// The commands met in the layout's order, one per menu entry.
void CollectEntries(const std::vector<SMenuEntry>& entries, std::vector<const SMenuEntry*>& out)
{
    // Depth-first walk in layout order; separators and the recent-files place add nothing.
    // BuildPopup consumes actions_ in this same order.
    for (const SMenuEntry& e : entries) {
        if (e.kind == NMenuEntry::command) out.push_back(&e);
        if (e.kind == NMenuEntry::popup) CollectEntries(e.entries, out);
    }
}

}  // namespace

CFrameMenus::CFrameMenus(QMenuBar* bar) : QObject(bar), bar_(bar)
{
    std::vector<const SMenuEntry*> entries;
    CollectEntries(MenuLayout(), entries);
    // Each action is made once here; its popup stays null until Retranslate places it.
    for (const SMenuEntry* e : entries) actions_.push_back({e->commandId, e->textId, MakeAction(e->commandId), nullptr});
    Retranslate();
}

QAction* CFrameMenus::MakeAction(int commandId)
{
    // Parented to this object, so the action outlives every menu rebuild.
    auto* action = new QAction(this);
    NameAction(action, commandId);
    connect(action, &QAction::triggered, this, [this, commandId] { Q_EMIT commandTriggered(commandId); });
    return action;
}

void CFrameMenus::Retranslate()
{
    bar_->clear();
    // Old menus are deleted through the event loop rather than at once.
    for (QMenu* menu : menus_) menu->deleteLater();
    menus_.clear();
    // The new-version popup was in menus_ and is already scheduled for deletion; nulling the
    // pointer stops BuildNewVersionMenu from removing and deleting it again.
    newVersionMenu_ = nullptr;
    // Index into actions_ that BuildPopup advances as it meets command entries.
    std::size_t next = 0;
    for (const SMenuEntry& popup : MenuLayout()) bar_->addMenu(BuildPopup(popup, bar_, next));
    FillRecentFiles();
    BuildNewVersionMenu();
    SetToolTips();
    // Re-applies the last command state, so the new actions come up enabled correctly.
    UpdateEnabled(lastState_);
}

QMenu* CFrameMenus::BuildPopup(const SMenuEntry& popup, QWidget* parent, std::size_t& next)
{
    QMenu* menu = new CLetterMenu(LoadString(popup.textId), parent);
    menus_.push_back(menu);
    connect(menu, &QMenu::aboutToShow, this, &CFrameMenus::menuAboutToShow);
    for (const SMenuEntry& e : popup.entries) {
        switch (e.kind) {
        case NMenuEntry::command: {
            // Pairs this entry with the next action in collection order; this holds only while the
            // layout is walked exactly as CollectEntries walked it.
            SAction& a = actions_[next++];
            a.action->setText(LoadString(a.textId));
            a.popup = menu;
            menu->addAction(a.action);
            break;
        }
        case NMenuEntry::separator: menu->addSeparator(); break;
        case NMenuEntry::popup: menu->addMenu(BuildPopup(e, menu, next)); break;
        case NMenuEntry::recentFiles:
            // The recent-files entry marks this menu as the File menu. The separator placed here
            // is the anchor the recent files are inserted before.
            fileMenu_ = menu;
            recentPlace_ = menu->addSeparator();
            break;
        }
    }
    return menu;
}

void CFrameMenus::SetRecentFiles(const QStringList& files)
{
    recentFiles_ = files;
    FillRecentFiles();
    UpdateEnabled(lastState_);
}

void CFrameMenus::FillRecentFiles()
{
    // Later: the action being triggered may be one of them.
    for (QAction* action : recentActions_) {
        // Each action is taken out of the menu at once, even though its deletion waits.
        if (fileMenu_) fileMenu_->removeAction(action);
        action->deleteLater();
    }
    recentActions_.clear();
    // Until a menu with a recent-files place exists, the list is only remembered.
    if (!fileMenu_ || !recentPlace_) return;
    const int shown = std::min<int>(static_cast<int>(recentFiles_.size()), kMaxRecentFiles);
    for (int i = 0; i < shown; ++i) {
        auto* action = new QAction(RecentFileLabel(i, recentFiles_[i]), this);
        NameAction(action, cmdRecentFirst + i);
        action->setStatusTip(recentFiles_[i]);
        // The path is captured by value, so a later list change does not alter what an existing
        // action opens.
        connect(action, &QAction::triggered, this, [this, path = recentFiles_[i]] { Q_EMIT recentFileTriggered(path); });
        fileMenu_->insertAction(recentPlace_, action);
        recentActions_.push_back(action);
    }
    // The separator shows only when at least one recent file is listed.
    recentPlace_->setVisible(shown > 0);
}

void CFrameMenus::SetNewVersions(const CVersion& program, const CVersion& firmware)
{
    newerProgram_ = program;
    newerFirmware_ = firmware;
    BuildNewVersionMenu();
    UpdateEnabled(lastState_);
}

void CFrameMenus::BuildNewVersionMenu()
{
    for (QAction* action : newVersionActions_) action->deleteLater();
    newVersionActions_.clear();
    if (newVersionMenu_) {
        // The popup is taken off the bar and out of menus_ before it is deleted, so Retranslate
        // never touches it again.
        bar_->removeAction(newVersionMenu_->menuAction());
        std::erase(menus_, newVersionMenu_);
        newVersionMenu_->deleteLater();
        newVersionMenu_ = nullptr;
    }
    // With both versions zero there is no popup at all.
    if (newerProgram_.IsZero() && newerFirmware_.IsZero()) return;
    newVersionMenu_ = new CLetterMenu(LoadString(StringId::newVersionAvailable), bar_);
    menus_.push_back(newVersionMenu_);
    connect(newVersionMenu_, &QMenu::aboutToShow, this, &CFrameMenus::menuAboutToShow);
    const auto add = [this](int commandId, int textId, const CVersion& version) {
        QAction* action = MakeAction(commandId);
        // The version is formatted with three parts (A.B.C) into the text loaded by textId.
        action->setText(ToQString(Text::Format(Strings::Load(textId), {version.ToString(kVersionForm)})));
        newVersionMenu_->addAction(action);
        newVersionActions_.push_back(action);
    };
    if (!newerProgram_.IsZero()) add(cmdCheckUpdates, StringId::updateProgramTo, newerProgram_);
    if (!newerFirmware_.IsZero()) add(cmdUpgrade, StringId::updateFirmwareTo, newerFirmware_);
    // Added last, so the popup sits at the end of the menu bar.
    bar_->addMenu(newVersionMenu_);
}

std::vector<QAction*> CFrameMenus::Actions(int commandId) const
{
    std::vector<QAction*> found;
    for (const SAction& a : actions_)
        if (a.commandId == commandId) found.push_back(a.action);
    for (QAction* action : newVersionActions_)
        if (action->objectName() == QStringLiteral("cmd%1").arg(commandId)) found.push_back(action);
    return found;
}

QAction* CFrameMenus::PrimaryAction(int commandId) const
{
    QAction* best = nullptr;
    for (const SAction& a : actions_) {
        if (a.commandId != commandId) continue;
        // The action with the longest plain label wins; on a tie the first in menu order stays.
        if (!best || PlainLabel(a.action->text()).size() > PlainLabel(best->text()).size()) best = a.action;
    }
    return best;
}

void CFrameMenus::SetToolTips()
{
    // A one-word entry of a nested popup ("Project" under "Open") says
    // where it sits: "Open Project".
    for (const SAction& a : actions_) {
        QString tip = PlainLabel(a.action->text());
        // An action counts as nested when its popup's parent is another menu rather than the bar.
        const bool nested = a.popup && qobject_cast<QMenu*>(a.popup->parent());
        if (nested && !tip.contains(QLatin1Char(' '))) tip = PlainLabel(a.popup->title()) + QLatin1Char(' ') + tip;
        a.action->setToolTip(tip);
        a.action->setIconText(tip);
        // The status prompt while the pointer rests on the command.
        a.action->setStatusTip(tip);
    }
}

void CFrameMenus::UpdateEnabled(const SCommandState& state)
{
    // Stored so that rebuilds and recent-file changes can reapply the same state.
    lastState_ = state;
    for (const SAction& a : actions_) a.action->setEnabled(IsCommandEnabled(a.commandId, state));
    for (QAction* action : newVersionActions_) {
        // The id is read back from the object name by skipping "cmd", so "cmd1234" gives 1234.
        const int id = action->objectName().mid(3).toInt();
        action->setEnabled(IsCommandEnabled(id, state));
    }
    // Opening a recent project is opening a project.
    for (QAction* action : recentActions_) action->setEnabled(IsCommandEnabled(cmdOpenProject, state));
}
