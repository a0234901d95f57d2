#pragma once
// CFrameMenus: menu 10 of the main window built from the command table:
// one QAction per menu entry ("cmd<id>"; a command listed twice, such as
// cmdDownload under File > Open and under Sonark, has two), the recent files in
// the File menu, and the "New version available!" popup at the end of the
// menu bar. The actions live as long as this object; Retranslate builds
// the menus again from the string table (after a change of language).

#include <QObject>
#include <QStringList>
#include <map>
#include <vector>

#include "base/Version.h"
#include "gui/kit/CommandTable.h"

class QAction;
class QMenu;
class QMenuBar;

class CFrameMenus : public QObject {
    Q_OBJECT
public:
    /// Builds the menus into `bar`, whose window owns the actions.
    explicit CFrameMenus(QMenuBar* bar);

    /// Texts and menus again from the string table.
    void Retranslate();

    /// Every action of command `commandId` (menus and new-version popup).
    std::vector<QAction*> Actions(int commandId) const;
    /// The action the toolbar shows for `commandId` (the one with the fullest text).
    QAction* PrimaryAction(int commandId) const;

    /// Enables every action by the rules of the command table.
    void UpdateEnabled(const SCommandState& state);

    /// The recent files, newest first (at most kMaxRecentFiles are shown).
    void SetRecentFiles(const QStringList& files);
    /// The newer versions the update checks found (0 = none); the
    /// "New version available!" popup lists them, or goes when both are 0.
    void SetNewVersions(const CVersion& program, const CVersion& firmware);
    /// The new-version popup, or null.
    QMenu* NewVersionMenu() const { return newVersionMenu_; }

Q_SIGNALS:
    void commandTriggered(int commandId);
    void recentFileTriggered(const QString& path);
    /// A menu opens: a moment to bring the enable states up to date.
    void menuAboutToShow();

private:
    struct SAction {
        int commandId;
        int textId;
        QAction* action;
        QMenu* popup;  // where it sits (for a tool tip that needs its popup's title)
    };

    QAction* MakeAction(int commandId);
    QMenu* BuildPopup(const SMenuEntry& popup, QWidget* parent, std::size_t& next);
    void FillRecentFiles();
    void BuildNewVersionMenu();
    void SetToolTips();

    QMenuBar* bar_;
    std::vector<SAction> actions_;  // in menu order
    std::vector<QMenu*> menus_;
    QMenu* fileMenu_ = nullptr;
    QAction* recentPlace_ = nullptr;  // the separator after the recent files
    std::vector<QAction*> recentActions_;
    QStringList recentFiles_;
    QMenu* newVersionMenu_ = nullptr;
    std::vector<QAction*> newVersionActions_;
    CVersion newerProgram_;
    CVersion newerFirmware_;
    SCommandState lastState_;
};
