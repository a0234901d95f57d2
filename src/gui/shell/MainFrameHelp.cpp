// The help commands and web pages of the main window, the keys the live
// view takes, and the frame's messages.
#include <QDesktopServices>
#include <QKeyEvent>
#include <QShortcut>
#include <QCoreApplication>
#include <QUrl>

#include "base/Text.h"
#include "gui/kit/AppShell.h"
#include "gui/pages/ChildView.h"
#include "gui/paint/QtText.h"
#include "gui/shell/FrameStatusBar.h"
#include "gui/shell/HelpFiles.h"
#include "gui/shell/MainFrame.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

void CMainFrame::OpenHelpFile(int nameTextId)
{
    const QString name = LoadString(nameTextId);
    const QString path = FindHelpFile(shell_.WorkingFolder(), ReadOnlyDataFolder(), name);
    if (path.isEmpty()) {
        TellNotOpened(name);
        return;
    }
    OpenAddress(QUrl::fromLocalFile(path), path);
}

void CMainFrame::OpenPage(std::string_view setting, int defaultTextId)
{
    const QUrl address = PageAddress(shell_.Settings(), setting, defaultTextId);
    OpenAddress(address, address.toDisplayString());
}

void CMainFrame::OpenAddress(const QUrl& address, const QString& shown)
{
    if (!QDesktopServices::openUrl(address)) TellNotOpened(shown);
}

void CMainFrame::TellNotOpened(const QString& what)
{
    ui_.ShowMessage(Text::Format(Strings::Load(StringId::notFoundOrNotOpened), {FromQString(what)}),
                    NMessageKind::Error);
}

void CMainFrame::Tell(const QString& text)
{
    statusBar_->showMessage(text);
}

void CMainFrame::ForwardToLiveView(int key)
{
    QWidget* live = clientView_->LiveView();
    if (!live) return;
    // The key passes the shortcut map again on its way: the frame's own
    // shortcuts step aside, or they would catch it once more.
    for (QShortcut* shortcut : liveKeys_) shortcut->setEnabled(false);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(live, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(live, &release);
    for (QShortcut* shortcut : liveKeys_) shortcut->setEnabled(true);
}
