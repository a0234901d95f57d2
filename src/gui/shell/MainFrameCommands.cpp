// The commands of menu 10 and the toolbar: the project commands run here on
// the document, the instrument commands start flows (MainFrameFlows.cpp),
// the tab sheet's commands go to the tab sheet once it exists.
#include <QFileInfo>

#include "data/Grading.h"
#include "data/SonarkDoc.h"
#include "gui/dialogs/curves/CustomCurvesDlg.h"
#include "gui/kit/AppShell.h"
#include "gui/kit/DocumentSignals.h"
#include "gui/pages/ChildView.h"
#include "gui/pages/ObjectClipboard.h"
#include "gui/pages/SummaryView.h"
#include "gui/pages/TabGrid.h"
#include "gui/pages/TabMap.h"
#include "gui/pages/TabSummary.h"
#include "gui/paint/QtText.h"
#include "gui/shell/FrameMenus.h"
#include "gui/shell/HelpFiles.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/ReportCommand.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// Keeps the wait cursor for a step of the document's.
class CBusyScope {
public:
    explicit CBusyScope(IDocumentUi& ui) : ui_(ui) { ui_.SetBusy(true); }
    ~CBusyScope() { ui_.SetBusy(false); }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

private:
    IDocumentUi& ui_;
};

}  // namespace

void CMainFrame::RunCommand(int commandId)
{
    // A key or a stale toolbar state must not start what the rules forbid.
    if (!IsCommandEnabled(commandId, CommandState())) return;
    switch (commandId) {
    case cmdOpenProject: OpenWithDialog(); break;
    case cmdDownload: Download(false); break;
    case cmdAddProject: AddProject(); break;
    case cmdDownloadAppend: Download(true); break;
    case cmdCloseProject: CloseProject(); break;
    case cmdSaveProject: SaveProject(false); break;
    case cmdSaveProjectAs: SaveProject(true); break;
    case cmdRestoreOriginal: RestoreOriginal(); break;
    case cmdExportReport:
        ExportReport(this, *doc_, ObjectClipboard::ChosenObjects(objectPage_->Grid(), doc_->Objects().GetCount()),
                     shell_.Settings());
        break;
    case cmdArchive: RunArchive(); break;
    case cmdSettings: RunSettings(); break;
    case cmdExit: close(); break;
    case cmdDeleteAll: StartFlow(session_->Flows().DeleteAll()); break;
    case cmdResetCounter: StartFlow(session_->Flows().ResetCounter()); break;
    case cmdUpgrade: Upgrade(); break;
    case cmdCurves: RunCurvesDialog(this, *doc_, &session_->Flows()); break;
    case cmdDisconnect: StartFlow(session_->Flows().Disconnect(false)); break;
    case cmdCheckUpdates: CheckForUpdates(); break;
    case cmdManual: OpenHelpFile(StringId::manualFile); break;
    case cmdUpgradeHelp: OpenHelpFile(StringId::upgradeHelpFile); break;
    case cmdFeedback: OpenPage(kFeedbackPageSetting, StringId::feedbackAddress); break;
    case cmdAbout: shell_.ShowAbout(this); break;
    case cmdLiveView: ToggleLiveView(); break;
    default:
        if (IsSheetCommand(commandId)) clientView_->CommandTarget()->RunCommand(commandId);
        break;
    }
    UpdateCommands();
}

bool CMainFrame::OpenProject(const QString& path)
{
    if (!IsCommandEnabled(cmdOpenProject, CommandState())) return false;
    if (!QFileInfo(path).isFile()) {
        // A recent file that was moved or deleted: say so and forget it.
        TellNotOpened(path);
        recent_.Remove(path);
        menus_->SetRecentFiles(recent_.Files());
        return false;
    }
    clientView_->ActivateObjectsPage();
    const bool opened = doc_->Open(FromQString(QFileInfo(path).absoluteFilePath()));
    if (opened) RememberProject();
    RefreshTitle();
    UpdateCommands();
    return opened;
}

void CMainFrame::OpenWithDialog()
{
    clientView_->ActivateObjectsPage();
    if (doc_->Open(std::u16string())) RememberProject();
    RefreshTitle();
}

void CMainFrame::AddProject()
{
    clientView_->ActivateObjectsPage();
    doc_->AddProject(std::u16string());
    RefreshTitle();
}

void CMainFrame::CloseProject()
{
    CBusyScope busy(ui_);
    doc_->Close();
    RefreshTitle();
}

void CMainFrame::SaveProject(bool askName)
{
    if (askName ? doc_->SaveAs() : doc_->Save()) RememberProject();
    RefreshTitle();
}

void CMainFrame::RememberProject()
{
    if (doc_->GetPath().empty()) return;
    recent_.Add(ToQString(doc_->GetPath()));
    menus_->SetRecentFiles(recent_.Files());
}

void CMainFrame::RememberSaved()
{
    const QFileInfo saved(savedPath_);
    savedPath_.clear();
    if (!saved.isFile()) return;
    recent_.Add(saved.absoluteFilePath());
    menus_->SetRecentFiles(recent_.Files());
}

void CMainFrame::RestoreOriginal()
{
    if (ui_.AskYesNoCancel(Strings::Load(StringId::restoreOriginalQuestion)) == ynYes) doc_->RestoreOriginal();
}

void CMainFrame::RunSettings()
{
    // The live view steps aside while the settings dialog shows.
    QWidget* live = clientView_->LiveView();
    const bool liveShown = live && live->isVisible();
    if (liveShown) live->hide();
    if (shell_.RunSettingsDialog(this)) {
        Retranslate();
        // The views show dates and texts again in the new form.
        signals_->OnDocumentChanged({NDocChange::rowsRebuilt});
    }
    // The grading may have changed with the dialog's OK; the pages redraw only when it did.
    const TGradingTable grading = Grading::Load(shell_.Settings());
    objectPage_->SetGrading(grading);
    summaryPage_->View().SetGrading(grading);
    mapPage_->SetGrading(grading);
    if (liveShown) live->show();
}

void CMainFrame::CheckForUpdates()
{
    // A started installer replaces the program: the project is put away first.
    if (!doc_->Close()) return;
    RefreshTitle();
    if (updateCheck_(this)) close();
}
