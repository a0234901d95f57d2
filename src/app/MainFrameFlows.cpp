// The instrument commands of the main window: each starts one flow of the
// core (download, delete all, counter reset, letting the instrument go),
// which runs while the window stays live; the frame keeps the running task,
// shows the busy state and reacts when it has ended.
#include <QCoreApplication>
#include <exception>
#include <utility>

#include "app/AppShell.h"
#include "app/ChildView.h"
#include "app/FrameMenus.h"
#include "app/FrameStatusBar.h"
#include "app/HelpFiles.h"
#include "app/MainFrame.h"
#include "app/QtText.h"
#include "app/UpgradeTool.h"
#include "data/SonarkDoc.h"
#include "liveview/RcDlg.h"

namespace {

constexpr int kStoppedText = 60123;
constexpr int kLinkWaitText = 60946;

}  // namespace

void CMainFrame::StartFlow(CTask<NFlowResult> flow, FlowThen then)
{
    if (running_ || waitingFlow_) return;  // one at a time; the commands are disabled meanwhile
    if (LiveLinkBusy(false)) {
        // The live view still opens, shows or sets the link back: the flow
        // starts once it is done.
        waitingFlow_.emplace(std::move(flow));
        waitingThen_ = std::move(then);
        Tell(LoadString(kLinkWaitText));
        UpdateCommands();
        ShowCursorState();
        return;
    }
    // The live view leaves the instrument to the flow meanwhile.
    PauseLiveView(true);
    // "FastLink" (on unless 0), as the settings dialog left it: transfers at
    // the fastest link the instrument takes.
    flows_->SetTransferRate(TransferRateSetting(shell_.Settings()));
    running_.emplace(std::move(flow));
    then_ = std::move(then);
    UpdateCommands();
    ShowCursorState();
    // The task calls back from its last step: it is taken apart afterwards,
    // from the event loop.
    running_->Start([this] { QMetaObject::invokeMethod(this, &CMainFrame::FinishFlow, Qt::QueuedConnection); });
}

void CMainFrame::FinishFlow()
{
    if (!running_ || !running_->IsDone()) return;
    NFlowResult result = NFlowResult::failed;
    try {
        result = running_->Result();
    } catch (const std::exception& e) {
        shell_.ReportError(NReportKind::error, QString::fromUtf8(e.what()));
    }
    running_.reset();
    // After a cancel at the fast link the instrument still sends: the live
    // view waits until the link is back.
    if (!flows_->IsLinkRestoring()) PauseLiveView(false);
    FlowThen then = std::move(then_);
    then_ = nullptr;
    if (result == NFlowResult::stopped) Tell(LoadString(kStoppedText));
    if (then) then(result);
    ShowCursorState();
    RefreshTitle();
    UpdateCommands();
    Q_EMIT flowFinished(result);
    if (liveTogglePending_ && !flows_->IsLinkRestoring()) LinkRestored();
    if (closePending_ && !running_) close();
}

bool CMainFrame::LiveLinkBusy(bool openingOnly) const
{
    const auto* live = qobject_cast<const CRcDlg*>(clientView_->LiveView());
    return live && (openingOnly ? live->IsOpening() : live->IsLinkBusy());
}

void CMainFrame::LiveViewChanged()
{
    if (!LiveLinkBusy(false) && !running_) {
        if (waitingFlow_) {
            CTask<NFlowResult> flow = std::move(*waitingFlow_);
            waitingFlow_.reset();
            Tell(QString());
            StartFlow(std::move(flow), std::exchange(waitingThen_, nullptr));
        } else if (closePending_) {
            close();
            return;
        }
    }
    ShowCursorState();
    UpdateCommands();
}

void CMainFrame::PauseLiveView(bool paused)
{
    if (auto* live = qobject_cast<CRcDlg*>(clientView_->LiveView())) live->SetPaused(paused);
}

void CMainFrame::LinkRestored()
{
    if (running_) return;  // the running flow goes on, and unpauses when it ends
    PauseLiveView(false);
    if (std::exchange(liveTogglePending_, false)) {
        Tell(QString());
        ToggleLiveView();
    }
    UpdateCommands();
}

void CMainFrame::ShowCursorState()
{
    // The wait cursor while a transfer or a file works, a busy arrow while a
    // flow waits for its next step; the progress window keeps its own.
    if (ui_.IsBusy()) setCursor(Qt::WaitCursor);
    else if (running_ || waitingFlow_ || LiveLinkBusy(true)) setCursor(Qt::BusyCursor);
    else unsetCursor();
}

void CMainFrame::Download(bool append)
{
    StartFlow(flows_->Download(append), [this](NFlowResult result) {
        if (result == NFlowResult::done || result == NFlowResult::incomplete) clientView_->ActivateObjectsPage();
    });
}

// The upgrade tool needs the serial port: the instrument goes back to its
// default speed and is let go first, then the tool starts.
void CMainFrame::Upgrade()
{
    StartFlow(flows_->Disconnect(true), [this](NFlowResult) { LaunchUpgradeTool(); });
}

void CMainFrame::LaunchUpgradeTool()
{
    // The firmware the tool is about to install is no longer news.
    SetNewerFirmware(CVersion());
    shell_.WriteUpgradeToolSettings();
    QString error;
    const QString tool = UpgradeToolPath(shell_.Settings(), QCoreApplication::applicationDirPath());
    if (!upgradeTool_->Start(tool, error)) TellNotOpened(error);
    UpdateCommands();
}
