#include "gui/shell/MainFrame.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileSystemWatcher>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>

#include <utility>

#include "base/Places.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "gui/dialogs/calc/CalcPoissonEModulusDlg.h"
#include "gui/dialogs/calc/MatDensityDlg.h"
#include "gui/dialogs/curves/ChangeConvCurveDlg.h"
#include "gui/kit/AppShell.h"
#include "gui/kit/ArchiveWorker.h"
#include "gui/kit/DocumentSignals.h"
#include "gui/kit/FileDialogFolders.h"
#include "gui/kit/FirstArrivalSetting.h"
#include "gui/kit/ObjectNames.h"
#include "gui/kit/ProgressWindow.h"
#include "gui/live/RcDlg.h"
#include "gui/pages/ChildView.h"
#include "gui/pages/SummaryView.h"
#include "gui/pages/TabGrid.h"
#include "gui/pages/TabMap.h"
#include "gui/pages/TabSheet.h"
#include "gui/pages/TabSummary.h"
#include "gui/paint/QtText.h"
#include "gui/shell/DroppedProject.h"
#include "gui/shell/FrameMenus.h"
#include "gui/shell/FrameStatusBar.h"
#include "gui/shell/FrameToolBar.h"
#include "gui/shell/HelpFiles.h"
#include "gui/shell/LogoButton.h"
#include "gui/shell/ObjectPageCommands.h"
#include "gui/shell/TestPointCommands.h"
#include "gui/shell/UpgradeTool.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "session/FastLink.h"

// Resources of a static library are linked only when asked for by name.
static void InitFrameResources()
{
    Q_INIT_RESOURCE(SonarklinkIcons);
}

namespace {

constexpr int kFrameId = 10;
constexpr int kClientViewId = 0xE900;
// The frame takes the screen's width less 2 pixels each side and 90 % of its height.
constexpr int kScreenMargin = 2;
constexpr double kHeightShare = 0.9;

}  // namespace

CMainFrame::CMainFrame(IAppShell& shell, const QStringList& arguments)
    : shell_(shell),
      runDevice_(ParseRunArguments(arguments).device),
      ui_(this),
      doc_(std::make_unique<CSonarkDoc>(Places::CurveFolder(), ui_)),
      recent_(shell.Settings())
{
    InitFrameResources();
    ui_.SetFolders(CFileDialogFolders(shell_.Settings(), *doc_));
    setWindowTitle(LoadString(StringId::mainWindowTitle));
    NameWindow(this, kFrameId);
    setWindowIcon(QIcon(QStringLiteral(":/icons/sonarklink.svg")));
    setAcceptDrops(true);

    progress_ = new CProgressWindow(this);
    archiveWorker_ = new CArchiveWorker(this);
    projectWatcher_ = new QFileSystemWatcher(this);
    connect(projectWatcher_, &QFileSystemWatcher::fileChanged, this, &CMainFrame::ProjectFileChanged);
    session_ = std::make_unique<CSession>(*doc_, ui_, queue_, progress_);
    signals_ = std::make_unique<CDocumentSignals>(*doc_);

    BuildWindow();
    ConnectSignals();
    PlaceOnScreen();
    menus_->SetRecentFiles(recent_.Files());
    RefreshTitle();
    UpdateCommands();
    if (!runDevice_.Missing().isEmpty()) {
        // Over the window once it shows, before anything is searched.
        QMetaObject::invokeMethod(
            this,
            [this] {
                ui_.ShowMessage(
                    Text::Format(Strings::Load(StringId::runDeviceMissing), {FromQString(runDevice_.Missing())}),
                    NMessageKind::Warning);
            },
            Qt::QueuedConnection);
    }
    OpenFromArguments(ParseRunArguments(arguments).files);
}

CMainFrame::~CMainFrame()
{
    // The flow first (its job is asked to stop); the views (with the live
    // strip) leave the session and the document before those go (the
    // window's children would otherwise be deleted after them); then the
    // session lets the instrument go.
    session_->Instrument().RemoveObserver(this);
    if (running_) session_->Flows().Cancel();
    running_.reset();
    signals_.reset();
    delete clientView_;
    clientView_ = nullptr;
    tabSheet_ = nullptr;
    objectPage_ = nullptr;
    session_.reset();
}

void CMainFrame::BuildWindow()
{
    clientView_ = new CChildView(*doc_, this);
    NameControl(clientView_, kClientViewId);
    setCentralWidget(clientView_);
    BuildTabSheet();

    menus_ = new CFrameMenus(menuBar());
    toolBar_ = new CFrameToolBar(this, *menus_);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    statusBar_ = new CFrameStatusBar(this);
    setStatusBar(statusBar_);

    upgradeTool_ = new CUpgradeTool(this);

    BuildLiveView();

    // F5 to F9 belong to the live view, wherever the focus is in the window.
    for (const int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this, key] { ForwardToLiveView(key); });
        liveKeys_.push_back(shortcut);
    }
}

void CMainFrame::BuildLiveView()
{
    // Made once, hidden; cmdLiveView opens it with the instrument and shows or hides it.
    auto* live = new CRcDlg(session_->Live(), *doc_, ui_, shell_.Settings(), clientView_);
    clientView_->SetLiveView(live);
    connect(live, &CRcDlg::stateChanged, this, &CMainFrame::LiveViewChanged);
    connect(live, &CRcDlg::openFinished, this, &CMainFrame::LiveViewOpened);
}

void CMainFrame::ToggleLiveView()
{
    auto* live = qobject_cast<CRcDlg*>(clientView_->LiveView());
    // A second toggle while the strip opens starts nothing.
    if (!live || live->IsOpening()) return;
    if (live->isVisible()) {
        live->hide();
        // The pages end above the strip, so that it covers no row.
        clientView_->layout()->setContentsMargins(0, 0, 0, 0);
        return;
    }
    liveCtrlShift_ = (QApplication::queryKeyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) ==
                     (Qt::ControlModifier | Qt::ShiftModifier);
    if (live->IsOpen()) return ShowLiveView();
    // The strip is shown once the instrument has answered; the window stays
    // usable meanwhile, its instrument commands off as during a flow.
    liveOpening_ = true;
    live->Open(liveCtrlShift_);
    UpdateCommands();
    ShowCursorState();
}

void CMainFrame::LiveViewOpened(bool opened)
{
    if (!std::exchange(liveOpening_, false)) return;  // not opened from here
    UpdateCommands();
    ShowCursorState();
    if (opened) ShowLiveView();
}

void CMainFrame::ShowLiveView()
{
    auto* live = qobject_cast<CRcDlg*>(clientView_->LiveView());
    // "Fast link" off keeps every use at 115200, the live view's too.
    live->SetForceDefaultSpeed(liveCtrlShift_ || TransferRateSetting(shell_.Settings()) != kTransferRateAuto);
    // The readings land on the object page: it comes to the front.
    tabSheet_->SetCurrentPage(0);
    live->show();
    clientView_->layout()->setContentsMargins(0, 0, 0, live->height() + 8);
}

void CMainFrame::BuildTabSheet()
{
    tabSheet_ = new CTabSheet(*doc_, clientView_);
    objectPage_ = new CTabGrid(*doc_, shell_, ui_, tabSheet_);
    objectPage_->SetSuggestFirstArrival([this] { return ReadSuggestFirstArrival(shell_.Settings()); });
    objectPage_->SetLiveViewVisible([this] {
        const QWidget* live = clientView_->LiveView();
        return live && live->isVisible();
    });
    // A running live measurement holds the objects: no sorting or deleting.
    objectPage_->SetLiveRunning([this] { return session_->Live().IsRunning(); });
    objectPage_->SetCurveChooser([this](const TConvCurve& current) { return ChooseConvCurve(this, *doc_, current); });
    objectPage_->SetPairCalculation(
        [this](int first, int second) { RunPairCalculation(this, *doc_, shell_.Settings(), first, second); });
    connect(objectPage_, &CTabGrid::densityClicked, this,
            [this](int k) { EditObjectDensity(this, *doc_, shell_.Settings(), k); });
    InstallObjectPageCommands(*objectPage_, *doc_, shell_);
    InstallTestPointCommands(*objectPage_, *doc_, ui_, shell_);
    tabSheet_->AddPage(objectPage_, objectPage_);
    summaryPage_ = new CTabSummary(*doc_, ui_, tabSheet_);
    summaryPage_->View().SetGrading(objectPage_->GradingTable());
    summaryPage_->SetFolders(CFileDialogFolders(shell_.Settings(), *doc_));
    tabSheet_->AddPage(summaryPage_, summaryPage_);
    mapPage_ = new CTabMap(*doc_, ui_, tabSheet_);
    mapPage_->SetGrading(objectPage_->GradingTable());
    mapPage_->SetFolders(CFileDialogFolders(shell_.Settings(), *doc_));
    // A click on a point selects its object on the objects page; that page's selection shows on the map.
    mapPage_->SetObjectSelector([this](int k) { objectPage_->SelectObject(k); });
    connect(objectPage_, &CTabGrid::statusTextChanged, mapPage_, &CTabMap::RefreshSelection);
    tabSheet_->AddPage(mapPage_, mapPage_);
    clientView_->SetTabSheet(tabSheet_, tabSheet_);
}

void CMainFrame::ConnectSignals()
{
    connect(menus_, &CFrameMenus::commandTriggered, this, &CMainFrame::RunCommand);
    connect(menus_, &CFrameMenus::recentFileTriggered, this, [this](const QString& path) { OpenProject(path); });
    connect(menus_, &CFrameMenus::menuAboutToShow, this, &CMainFrame::UpdateCommands);
    connect(toolBar_->Logo(), &QAbstractButton::clicked, this,
            [this] { OpenPage(kHomePageSetting, StringId::homePageAddress); });
    connect(signals_.get(), &CDocumentSignals::changed, this, [this] {
        RefreshTitle();
        clientView_->Refresh();
        UpdateCommands();
    });
    // The object page's selection and progress texts have their own pane.
    connect(objectPage_, &CTabGrid::statusTextChanged, statusBar_, &CFrameStatusBar::SetCounts);
    statusBar_->SetCounts(objectPage_->StatusText());
    connect(objectPage_, &CTabGrid::commandStateChanged, this, &CMainFrame::UpdateCommands);
    connect(tabSheet_, &CTabSheet::currentPageChanged, this, &CMainFrame::UpdateCommands);
    connect(progress_, &CProgressWindow::cancelRequested, this, [this] { session_->Flows().Cancel(); });
    CInstrument& instrument = session_->Instrument();
    instrument.SetLinkWait(
        [this](bool waiting) { Tell(waiting ? LoadString(StringId::waitingForInstrument) : QString()); });
    // Who holds the instrument, and whether one is connected, decides the commands.
    instrument.AddObserver(this, [this] {
        UpdateCommands();
        ShowCursorState();
    });
    connect(upgradeTool_, &CUpgradeTool::finished, this, &CMainFrame::UpdateCommands);
    ui_.busyChanged = [this](bool) { ShowCursorState(); };
    ui_.beforeDialog = [this] { progress_->ShowProgress(false); };
    // A project saved from any question (closing, downloading) is a recent
    // file too, once it is written.
    ui_.savePathChosen = [this](const QString& path) {
        savedPath_ = path;
        QMetaObject::invokeMethod(this, &CMainFrame::RememberSaved, Qt::QueuedConnection);
    };
}

void CMainFrame::PlaceOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const int height = static_cast<int>(area.height() * kHeightShare);
    setGeometry(area.x() + kScreenMargin, area.y() + kScreenMargin, area.width() - 2 * kScreenMargin, height);
}

void CMainFrame::OpenFromArguments(const QStringList& files)
{
    // Exactly one file: the project to open, or a curve file (a
    // double-clicked .zvc) for the curve library. The project is empty, so
    // no question comes first.
    if (files.size() != 1) return;
    if (IsCurveFileName(files.first())) ImportCurveFile(files.first());
    else OpenProject(files.first());
}

void CMainFrame::ImportCurveFile(const QString& path)
{
    const SCurveImport imported = doc_->ImportCurveFile(std::filesystem::path(path.toStdString()));
    if (imported.name.empty()) return;  // the library has said why
    statusBar_->showMessage(
        ToQString(Text::Format(FromQString(LoadString(StringId::curveImported)), {imported.name, FromQString(path)})));
}

void CMainFrame::SetConnectWizard(std::unique_ptr<IConnectWizard> wizard)
{
    wizard_ = std::move(wizard);
    session_->Instrument().SetWizard(wizard_.get());
}

void CMainFrame::SetUpdateCheck(std::function<bool(QWidget*)> check)
{
    updateCheck_ = std::move(check);
    UpdateCommands();
}

void CMainFrame::SetNewerProgram(const CVersion& version)
{
    newerProgram_ = version;
    menus_->SetNewVersions(newerProgram_, newerFirmware_);
}

void CMainFrame::SetNewerFirmware(const CVersion& version)
{
    newerFirmware_ = version;
    menus_->SetNewVersions(newerProgram_, newerFirmware_);
}

SCommandState CMainFrame::CommandState() const
{
    SCommandState s;
    s.hasWorkingObjects = doc_->Objects().GetCount() > 0;
    s.hasOriginal = doc_->OriginalData().GetCount() > 0;
    s.hasObjects = s.hasWorkingObjects || s.hasOriginal;
    s.modified = doc_->IsModified();
    s.connected = session_->Instrument().IsConnected();
    // The live view's opening holds the instrument as a flow would.
    s.flowRunning = running_.has_value() || session_->Live().IsOpening();
    s.extendedInstrument = s.connected && doc_->IsExtended();
    s.toolRunning = upgradeTool_->IsRunning();
    const QWidget* live = clientView_->LiveView();
    s.liveView = live != nullptr;
    s.liveVisible = live && live->isVisible();
    s.liveBusy = s.liveVisible && session_->Live().IsRunning();
    s.updateCheck = static_cast<bool>(updateCheck_);
    s.curveDialog = true;
    if (ICommandTarget* target = clientView_->CommandTarget())
        s.sheetAnswer = [target](int id) { return target->IsCommandEnabled(id); };
    return s;
}

void CMainFrame::UpdateCommands()
{
    menus_->UpdateEnabled(CommandState());
}

void CMainFrame::RefreshTitle()
{
    // Qt's mark for unsaved changes: "[*]" shows as "*" while modified.
    setWindowTitle(ToQString(doc_->GetTitle()) + QStringLiteral("[*]"));
    setWindowModified(doc_->IsModified());
    WatchProjectFile();
}

// The open project's file, so that a change by another program is told at
// once. A save renames a new file over the name, which ends the watch: it
// is taken up again after each change.
void CMainFrame::WatchProjectFile()
{
    const QString path = ToQString(doc_->GetPath());
    const QStringList watched = projectWatcher_->files();
    if (watched.size() == 1 && watched.front() == path) return;
    if (!watched.isEmpty()) projectWatcher_->removePaths(watched);
    if (!path.isEmpty()) projectWatcher_->addPath(path);
}

void CMainFrame::ProjectFileChanged(const QString& path)
{
    if (path != ToQString(doc_->GetPath())) return;
    if (!projectWatcher_->files().contains(path)) projectWatcher_->addPath(path);
    if (doc_->IsChangedOnDisk())
        Tell(ToQString(Text::Format(Strings::Load(StringId::projectChangedElsewhere), {doc_->GetPath()})));
}

void CMainFrame::Retranslate()
{
    menus_->SetNewVersions(newerProgram_, newerFirmware_);
    menus_->Retranslate();
    toolBar_->Retranslate();
    statusBar_->Retranslate();
    clientView_->Refresh();
    // Header texts, captions and the dates in the user's new formats.
    objectPage_->Retranslate();
    tabSheet_->RefreshCaptions();
    RefreshTitle();
    UpdateCommands();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    event->ignore();
    CInstrument& instrument = session_->Instrument();
    // The instrument's reply is not waited out at the end: it may stay at
    // the fast rate, and the next connection finds it there.
    if (instrument.IsLinkRestoring()) instrument.AbandonLinkRestore();
    if (running_) {
        // The flow stops first; the close goes on when it has ended.
        closePending_ = true;
        session_->Flows().Cancel();
        return;
    }
    if (session_->Live().IsRunning()) {
        // A live run stops first (remote mode left), so that what may be
        // saved is what the window shows; the close goes on at its end.
        closePending_ = true;
        session_->Live().Stop();
        return;
    }
    if (!projectReleased_) {
        if (!doc_->Close()) {
            closePending_ = false;
            return;
        }
        projectReleased_ = true;
        RememberSaved();
        RefreshTitle();
    }
    if (instrument.IsConnected()) {
        // The instrument goes back to its default speed before it is let go;
        // the flow waits for what the live view still says to it.
        closePending_ = true;
        StartFlow(session_->Flows().Disconnect(true));
        return;
    }
    closePending_ = false;
    Q_EMIT closing();
    menus_->SetNewVersions({}, {});
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedProject(event->mimeData()->urls()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QString path = DroppedProject(event->mimeData()->urls());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    // Let the drag end before the save question shows.
    QMetaObject::invokeMethod(this, [this, path] { OpenProject(path); }, Qt::QueuedConnection);
}
