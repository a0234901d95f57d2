#pragma once
// CMainFrame: the program's one top-level window. It owns the project
// document and the session (the instrument, its flows and the live run), and
// shows menu 10, the toolbar with the logo, the status bar, the client view
// and the progress window of transfers.
//
// Instrument work runs as flows (CInstrumentFlows): each is a task of this
// thread whose exchanges run as jobs on a worker, so the window keeps
// painting while a transfer runs. One flow at a time; while one runs the
// commands that would touch the project or the instrument are disabled,
// and a close request first stops the flow (Cancel) and closes once it
// has ended. The frame is never destroyed under a running flow's feet:
// the flow is cancelled and destroyed before the flows and the connection.
//
// The instrument belongs to the session (CSession): the flows and the live
// view borrow it, and its lease rules keep them apart. A cancelled transfer
// at the fast link ends at once, while the worker still waits for the
// instrument's reply and sets the link back: until the link is back the
// live view's Start stays off, the next flow (or the live view's opening)
// waits with a note in the status bar, and a close gives the wait up
// instead of sitting it out.
//
// User-interface thread throughout.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/Version.h"
#include "gui/kit/CommandTable.h"
#include "gui/kit/QtUiQueue.h"
#include "gui/shell/FrameDocumentUi.h"
#include "gui/shell/RecentFiles.h"
#include "gui/shell/RunArguments.h"
#include "session/Session.h"

class CArchiveWorker;
class CChildView;
class CDocumentSignals;
class CFrameMenus;
class CFrameStatusBar;
class CFrameToolBar;
class CProgressWindow;
class CSonarkDoc;
class CTabGrid;
class CTabMap;
class CTabSummary;
class CTabSheet;
class CUpgradeTool;
class IAppShell;
class IConnectWizard;
class QFileSystemWatcher;
class QShortcut;
class QUrl;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    /// `shell` must outlive the frame. `arguments` are the program's, its
    /// own name first: `--device PATH` adds that serial device to the port
    /// table while the frame lives, and a single file argument is opened
    /// as the project. The runtime (streams, port table, device thread)
    /// must be up.
    CMainFrame(IAppShell& shell, const QStringList& arguments);
    /// Stops a running flow and lets the instrument go.
    ~CMainFrame() override;

    CSonarkDoc& Document() { return *doc_; }
    CSession& Session() { return *session_; }
    CInstrumentFlows& Flows() { return session_->Flows(); }
    CChildView& ClientView() { return *clientView_; }
    CTabSheet& TabSheet() { return *tabSheet_; }
    CTabGrid& ObjectPage() { return *objectPage_; }
    CTabSummary& SummaryPage() { return *summaryPage_; }
    CTabMap& MapPage() { return *mapPage_; }
    CFrameMenus& Menus() { return *menus_; }
    CFrameToolBar& ToolBar() { return *toolBar_; }
    CFrameStatusBar& StatusBar() { return *statusBar_; }
    CProgressWindow& ProgressWindow() { return *progress_; }
    CFrameDocumentUi& DocumentUi() { return ui_; }
    /// The worker that archives this window's downloads (File > Archive... has its own).
    CArchiveWorker& ArchiveWorker() { return *archiveWorker_; }
    const CRecentFiles& RecentFiles() const { return recent_; }

    /// The interactive connection (the device selection wizard); the frame owns it.
    void SetConnectWizard(std::unique_ptr<IConnectWizard> wizard);
    /// The update check of cmdCheckUpdates: runs modally over the given window
    /// and returns true when the program is to end (an installer was started).
    void SetUpdateCheck(std::function<bool(QWidget*)> check);

    /// An instrument flow (or the instrument's release) runs.
    bool IsFlowRunning() const { return running_.has_value(); }
    /// What the commands' enable rules see now.
    SCommandState CommandState() const;
    /// Carries out command `commandId` when it is enabled.
    void RunCommand(int commandId);
    /// Opens a project file (a dropped or recent file), asking to save a
    /// modified project first; false when it was not opened.
    bool OpenProject(const QString& path);

public Q_SLOTS:
    /// A newer program version was found (0: none); the "New version available!" menu follows.
    void SetNewerProgram(const CVersion& version);
    /// A newer firmware for the connected instrument was found (0: none).
    void SetNewerFirmware(const CVersion& version);
    /// Recomputes the enable states of every command.
    void UpdateCommands();
    /// "Zelvar Sonarklink", and " - " with the project's name when it has one.
    void RefreshTitle();

Q_SIGNALS:
    /// A flow has ended with `result` (after its messages).
    void flowFinished(NFlowResult result);
    /// The window is about to close for good (the update checks stop now).
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    using FlowThen = std::function<void(NFlowResult)>;

    void BuildWindow();
    void BuildTabSheet();
    void BuildLiveView();
    void ToggleLiveView();
    /// The live view's opening has ended: shown when it can be used.
    void LiveViewOpened(bool opened);
    void ShowLiveView();
    void ConnectSignals();
    void PlaceOnScreen();
    void OpenFromArguments(const QStringList& files);
    /// A curve file named on the command line joins the curve library; the
    /// status bar says under which name.
    void ImportCurveFile(const QString& path);
    void Retranslate();

    // Instrument flows (MainFrameFlows.cpp).
    void StartFlow(CTask<NFlowResult> flow, FlowThen then = {});
    void FinishFlow();
    void Download(bool append);
    void Upgrade();
    void LaunchUpgradeTool();
    void ShowCursorState();
    /// The live view's run or link work changed: a waiting close goes on.
    void LiveViewChanged();

    // Project commands (MainFrameCommands.cpp).
    void OpenWithDialog();
    void AddProject();
    void CloseProject();
    void SaveProject(bool askName);
    void RestoreOriginal();
    void RunSettings();

    // The measurement archive (MainFrameArchive.cpp).
    void RunArchive();
    /// After a download, when the settings say so: its objects go to the
    /// archive on the archive's worker; the status bar tells how it went.
    void ArchiveDownload();
    void CheckForUpdates();
    void RememberProject();
    /// Takes the path last chosen in a save dialog into the recent files
    /// once the file is there.
    void RememberSaved();

    // Pages and help files (MainFrameHelp.cpp).
    void OpenHelpFile(int nameTextId);
    void OpenPage(std::string_view setting, int defaultTextId);
    void OpenAddress(const QUrl& address, const QString& shown);
    void ForwardToLiveView(int key);
    /// The message pane's text.
    void Tell(const QString& text);
    /// "<what> was not found or could not be opened."
    void TellNotOpened(const QString& what);
    void WatchProjectFile();
    void ProjectFileChanged(const QString& path);

    IAppShell& shell_;
    CRunDevice runDevice_;
    CFrameDocumentUi ui_;
    std::unique_ptr<CSonarkDoc> doc_;
    CQtUiQueue queue_;
    std::unique_ptr<IConnectWizard> wizard_;
    CProgressWindow* progress_ = nullptr;
    std::unique_ptr<CSession> session_;
    // After the session: a flow waiting for a job is destroyed before it.
    std::optional<CTask<NFlowResult>> running_;
    FlowThen then_;
    std::unique_ptr<CDocumentSignals> signals_;
    CArchiveWorker* archiveWorker_ = nullptr;  // a child: its thread is joined when the frame goes
    CRecentFiles recent_;
    std::function<bool(QWidget*)> updateCheck_;
    CVersion newerProgram_;
    CVersion newerFirmware_;
    QString savedPath_;  // chosen in a save dialog, not yet among the recent files

    CChildView* clientView_ = nullptr;
    CTabSheet* tabSheet_ = nullptr;
    CTabGrid* objectPage_ = nullptr;
    CTabSummary* summaryPage_ = nullptr;
    CTabMap* mapPage_ = nullptr;
    CFrameMenus* menus_ = nullptr;
    CFrameToolBar* toolBar_ = nullptr;
    CFrameStatusBar* statusBar_ = nullptr;
    CUpgradeTool* upgradeTool_ = nullptr;
    QFileSystemWatcher* projectWatcher_ = nullptr;
    std::vector<QShortcut*> liveKeys_;  // F5 to F9

    bool closePending_ = false;     // close once the running flow has ended
    bool liveOpening_ = false;        // the live view opens for the toggle command
    bool liveCtrlShift_ = false;      // Ctrl and Shift were held at the toggle
    bool projectReleased_ = false;  // the close has closed the project already
};
