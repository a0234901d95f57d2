// The instrument commands of the main window: each starts one flow of the
// core (download, delete all, counter reset, letting the instrument go),
// which runs while the window stays live; the frame keeps the running task,
// shows the busy state and reacts when it has ended.
#include <QCoreApplication>
#include <exception>
#include <utility>

#include "base/Places.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "gui/kit/AppShell.h"
#include "gui/pages/ChildView.h"
#include "gui/paint/QtText.h"
#include "gui/shell/FrameMenus.h"
#include "gui/shell/FrameStatusBar.h"
#include "gui/shell/HelpFiles.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/UpgradeTool.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

void CMainFrame::StartFlow(CTask<NFlowResult> flow, FlowThen then)
{
    if (running_) return;  // one at a time; the commands are disabled meanwhile
    // "FastLink" (on unless 0), as the settings dialog left it: transfers at
    // the fastest link the instrument takes.
    session_->Flows().SetTransferRate(TransferRateSetting(shell_.Settings()));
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
    FlowThen then = std::move(then_);
    then_ = nullptr;
    if (result == NFlowResult::stopped) Tell(LoadString(StringId::transferStopped));
    if (then) then(result);
    ShowCursorState();
    RefreshTitle();
    UpdateCommands();
    Q_EMIT flowFinished(result);
    if (closePending_ && !running_) close();
}

void CMainFrame::LiveViewChanged()
{
    // A close that stopped the live run goes on once the run has ended.
    if (closePending_ && !running_ && !session_->Live().IsRunning()) {
        close();
        return;
    }
    ShowCursorState();
    UpdateCommands();
}

void CMainFrame::ShowCursorState()
{
    // The wait cursor while a transfer or a file works, a busy arrow while a
    // flow waits for its next step; the progress window keeps its own.
    if (ui_.IsBusy()) setCursor(Qt::WaitCursor);
    else if (running_ || session_->Live().IsOpening()) setCursor(Qt::BusyCursor);
    else unsetCursor();
}

void CMainFrame::Download(bool append)
{
    StartFlow(session_->Flows().Download(append), [this](NFlowResult result) {
        if (result != NFlowResult::done && result != NFlowResult::incomplete) return;
        clientView_->ActivateObjectsPage();
        ArchiveDownload();
    });
}

// The upgrade tool needs the serial port: the instrument goes back to its
// default speed and is let go first, then the tool starts.
void CMainFrame::Upgrade()
{
    StartFlow(session_->Flows().Disconnect(true), [this](NFlowResult) { LaunchUpgradeTool(); });
}

void CMainFrame::LaunchUpgradeTool()
{
    // The firmware the tool is about to install is no longer news.
    SetNewerFirmware(CVersion());
    shell_.WriteUpgradeToolSettings();
    QString error;
    const QString tool = UpgradeToolPath(shell_.Settings(), QCoreApplication::applicationDirPath());
    if (tool.isEmpty()) {
        const std::u16string file = Text::FromUtf8(Places::SettingsFile().string());
        ui_.ShowMessage(Text::Format(Strings::Load(StringId::upgradeToolRefused), {file, file}), NMessageKind::Error);
    } else if (!upgradeTool_->Start(tool, error)) {
        TellNotOpened(error);
    }
    UpdateCommands();
}
