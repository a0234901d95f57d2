#pragma once
// CAutoUpdate: the "Check for updates..." wizard. The search page looks on
// the update server for an installer newer than this program; the download
// page fetches it with a progress bar, checks its SHA-256 against the
// checksum published beside it and starts it only when they match. Then
// the wizard ends with OK and the caller closes the program so that the
// installer can replace it. An installer that could not be verified is
// kept, the page says where, and nothing runs.
//
// The server work runs on CUpdateTasks' background runner; the wizard only
// shows its reports. Cancel (or Escape, or closing the window) raises the
// job's stop flag and closes the wizard when the job has ended, without
// waiting on the user-interface thread. FTP errors are shown on the page
// and in an error box (show-errors).

#include <QWizard>

#include <filesystem>

#include "gui/dialogs/update/InstallerStart.h"
#include "gui/dialogs/update/UpdateTasks.h"
#include "update/UpdateAccount.h"

class ISettingsStore;
class CUpdateDownloadPage;
class CUpdateSearchPage;

struct SUpdateWizardOptions {
    Update::SProductInfo product = Update::ThisProduct();
    /// Where the installer is saved first; empty: the program's folder.
    std::filesystem::path folder;
    /// Starts a verified installer; empty: StartInstallerDetached.
    InstallerStarter start;
    /// Another place when the folder cannot be written; empty: a save dialog.
    CUpdateTasks::PlaceChooser choosePlace;
};

class CAutoUpdate : public QWizard {
    Q_OBJECT
public:
    /// The search starts as soon as the wizard is shown.
    CAutoUpdate(Update::SUpdateAccount account, SUpdateWizardOptions options, QWidget* parent = nullptr);
    ~CAutoUpdate() override;

    /// True once a verified installer was started (the wizard then ends with OK).
    bool InstallerStarted() const { return installerStarted_; }
    /// While a job runs: stop it and close when it has ended.
    void reject() override;

    CUpdateSearchPage* SearchPage() const { return searchPage_; }
    CUpdateDownloadPage* DownloadPage() const { return downloadPage_; }

private:
    void SetUpButtons();
    void StartSearch();
    void StartDownload();
    void OnSearchEnded(const SUpdateSearchEnd& end);
    void OnDownloadEnded(const Update::SDownloadResult& result);
    void OnVerified(const std::filesystem::path& installer);
    void ShowErrorBox(const QString& text);
    std::optional<std::filesystem::path> ChoosePlace(const QString& name);
    /// Only "Finish" (or nothing) stays usable at the end of a page's work.
    void SetCancelEnabled(bool enabled);

    Update::SUpdateAccount account_;
    SUpdateWizardOptions options_;
    CUpdateTasks* tasks_ = nullptr;
    CUpdateSearchPage* searchPage_ = nullptr;
    CUpdateDownloadPage* downloadPage_ = nullptr;
    std::optional<Update::SInstallerFile> found_;
    std::filesystem::path lastPlace_;  // where the installer was to be written last
    bool closing_ = false;
    bool installerStarted_ = false;
};

/// Runs the wizard modally over `parent` with the account of `settings`;
/// true when the installer was started and the program should end.
bool RunUpdateWizard(QWidget* parent, ISettingsStore& settings);
