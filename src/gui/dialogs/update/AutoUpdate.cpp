/*
 * The update wizard has a search page and a download page, and CUpdateTasks does the work behind
 * them. Entering the search page starts a search. Its end shows the version found, that there is
 * no update, or a failure. Entering the download page downloads the installer found; the tasks ask
 * for its place through ChoosePlace. A verified download starts the installer and accepts the
 * wizard. Cancel while a task runs only marks closing_ and cancels the task; the task's end report
 * then closes the wizard. Options the caller leaves empty get the program's folder, a detached
 * start and the installer place dialog.
 */
#include "gui/dialogs/update/AutoUpdate.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>

#include "base/Places.h"
#include "gui/dialogs/update/InstallerPlaceDialog.h"
#include "gui/dialogs/update/UpdateDownloadPage.h"
#include "gui/dialogs/update/UpdateSearchPage.h"
#include "gui/dialogs/update/UpdateTexts.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

namespace fs = std::filesystem;

// The buttons of a wizard sheet as the instrument software names them.
constexpr int kBackControl = 12323;
constexpr int kNextControl = 12324;
constexpr int kFinishControl = 12325;
constexpr int kCancelControl = 2;

QString PathText(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

QString VersionText(CVersion version)
{
    return ToQString(version.ToString(3));
}

}  // namespace

CAutoUpdate::CAutoUpdate(Update::SUpdateAccount account, SUpdateWizardOptions options, QWidget* parent)
    : QWizard(parent), account_(std::move(account)), options_(std::move(options))
{
    // Empty options are filled here, so the rest of the class can call `start` and `choosePlace`
    // without checks.
    if (options_.folder.empty()) options_.folder = QCoreApplication::applicationDirPath().toStdString();
    if (!options_.start) options_.start = StartInstallerDetached;
    if (!options_.choosePlace)
        options_.choosePlace = [this](const QString& name) { return AskInstallerPlace(this, name); };

    setWindowTitle(LoadString(StringId::updateCaption));
    NameWindow(this, StringId::updateCaption);
    setWizardStyle(QWizard::ClassicStyle);
    setOptions(QWizard::NoBackButtonOnStartPage | QWizard::DisabledBackButtonOnLastPage);
    setMinimumSize(520, 320);

    // The tasks belong to the wizard and exist before the pages and connections that use them.
    tasks_ = new CUpdateTasks(account_, options_.product, this);
    searchPage_ = new CUpdateSearchPage(ToQString(options_.product.name), this);
    downloadPage_ = new CUpdateDownloadPage(this);
    addPage(searchPage_);
    addPage(downloadPage_);
    SetUpButtons();

    connect(searchPage_, &CUpdateSearchPage::entered, this, &CAutoUpdate::StartSearch);
    connect(downloadPage_, &CUpdateDownloadPage::entered, this, &CAutoUpdate::StartDownload);
    connect(tasks_, &CUpdateTasks::searchReceiving, searchPage_, &CUpdateSearchPage::ShowReceiving);
    connect(tasks_, &CUpdateTasks::searchEnded, this, &CAutoUpdate::OnSearchEnded);
    connect(tasks_, &CUpdateTasks::progressChanged, downloadPage_, &CUpdateDownloadPage::SetPercent);
    connect(tasks_, &CUpdateTasks::progressTextChanged, downloadPage_, &CUpdateDownloadPage::SetProgressText);
    connect(tasks_, &CUpdateTasks::downloadEnded, this, &CAutoUpdate::OnDownloadEnded);
    connect(tasks_, &CUpdateTasks::errorToShow, this, &CAutoUpdate::ShowErrorBox);
}

CAutoUpdate::~CAutoUpdate()
{
    // A job still running ends at its flag; its reports die with the tasks.
    tasks_->Cancel();
}

void CAutoUpdate::SetUpButtons()
{
    const struct {
        QWizard::WizardButton which;
        int text;
        int control;
    } buttons[] = {
        {QWizard::BackButton, StringId::updateBack, kBackControl},
        {QWizard::NextButton, StringId::updateNext, kNextControl},
        {QWizard::FinishButton, StringId::updateFinish, kFinishControl},
        {QWizard::CancelButton, StringId::updateCancel, kCancelControl},
    };
    // Each wizard button gets its text and a control name made from the same id and text.
    for (const auto& b : buttons) {
        setButtonText(b.which, LoadString(b.text));
        NameControl(button(b.which), b.control, LoadString(b.text));
    }
}

void CAutoUpdate::SetCancelEnabled(bool enabled)
{
    button(QWizard::CancelButton)->setEnabled(enabled);
}

void CAutoUpdate::StartSearch()
{
    // Clearing the last find means a repeated search never leaves an old installer for
    // StartDownload, which does nothing without one.
    found_.reset();
    searchPage_->ShowConnecting();
    // The notice about a withheld password is shown only when the account withholds it; otherwise
    // any earlier notice is cleared.
    searchPage_->ShowNotice(account_.passwordWithheld ? ToQString(Update::WithheldPasswordText()) : QString());
    SetCancelEnabled(true);
    // Without a server, no search starts: the failure names the settings file and Cancel is
    // disabled, as after any search that ends with nothing to download.
    if (!account_.HasServer()) {
        searchPage_->ShowFailure(Formatted(StringId::noUpdateServer, PathText(Places::SettingsFile())));
        SetCancelEnabled(false);
        return;
    }
    tasks_->Search();
}

void CAutoUpdate::OnSearchEnded(const SUpdateSearchEnd& end)
{
    // When the user cancelled during the search, its end report only finishes the close.
    if (closing_) {
        QWizard::reject();
        return;
    }
    // An unreachable server shows its error, or the connection-failed text when the error is
    // empty. A server that was reached but has no newer version shows that there is no update.
    if (!end.reached || !end.newest) {
        if (!end.reached)
            searchPage_->ShowFailure(end.error.isEmpty() ? LoadString(StringId::ftpConnectFailed) : end.error);
        else searchPage_->ShowNoUpdate();
        SetCancelEnabled(false);
        return;
    }
    found_ = end.newest;
    // Cancel stays enabled after a find, so the user can still leave before downloading.
    searchPage_->ShowFound(VersionText(found_->version), VersionText(options_.product.version));
}

void CAutoUpdate::StartDownload()
{
    if (!found_) return;
    const QString name = ToQString(found_->name);
    downloadPage_->ShowStart(name);
    SetCancelEnabled(true);
    // The place is first set to the default folder plus the installer's name, so a failed write
    // names that path unless ChoosePlace records another one.
    lastPlace_ = options_.folder / fs::path(name.toStdString());
    // The tasks ask for a place through ChoosePlace, which records the place chosen and shows it.
    tasks_->Download(*found_, options_.folder, [this](const QString& n) { return ChoosePlace(n); });
}

std::optional<fs::path> CAutoUpdate::ChoosePlace(const QString& name)
{
    // When the chooser gives no place, lastPlace_ and the page stay as they were, and nullopt goes
    // back to the tasks.
    auto place = options_.choosePlace(name);
    if (place) {
        lastPlace_ = *place;
        downloadPage_->ShowPlace(QString::fromStdString(place->filename().string()));
    }
    return place;
}

void CAutoUpdate::OnDownloadEnded(const Update::SDownloadResult& result)
{
    if (closing_) {
        QWizard::reject();
        return;
    }
    // Cancel is disabled for every outcome; only a verified download goes on to start the
    // installer.
    SetCancelEnabled(false);
    switch (result.status) {
    case Update::NDownloadStatus::verified:
        OnVerified(result.path);
        return;
    case Update::NDownloadStatus::notVerified: {
        // The text tells a missing checksum apart from one that does not match.
        const int text = result.checksum == Update::NChecksumState::missing ? StringId::installerChecksumMissing
                                                                            : StringId::installerChecksumMismatch;
        downloadPage_->ShowVerdict(Formatted(text, PathText(result.path)));
        return;
    }
    case Update::NDownloadStatus::failed:
        downloadPage_->ShowFailure(result.error.empty() ? LoadString(StringId::ftpConnectFailed)
                                                        : ToQString(result.error));
        return;
    case Update::NDownloadStatus::notWritable:
        // The path named is the last one recorded, by the default set in StartDownload or by
        // ChoosePlace.
        downloadPage_->ShowFailure(Formatted(StringId::installerNotWritable, PathText(lastPlace_)));
        return;
    case Update::NDownloadStatus::cancelled:
        downloadPage_->ShowFailure(LoadString(StringId::installerNoPlace));
        return;
    }
}

void CAutoUpdate::OnVerified(const fs::path& installer)
{
    downloadPage_->ShowStarting(LoadString(StringId::installerStarting));
    QString error;
    // If the start fails, the wizard stays open with the path and the error, and installerStarted_
    // stays false.
    if (!options_.start(installer, error)) {
        downloadPage_->ShowVerdict(Formatted(StringId::installerNotStarted, PathText(installer), error));
        return;
    }
    installerStarted_ = true;
    // Accepting ends exec(), so RunUpdateWizard returns true.
    accept();
}

void CAutoUpdate::ShowErrorBox(const QString& text)
{
    // No error box opens once a close has begun. The box is not modal and deletes itself when it
    // is closed.
    if (closing_) return;
    auto* box = new QMessageBox(QMessageBox::Critical, LoadString(StringId::updateCaption), ShownText(text),
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void CAutoUpdate::reject()
{
    // With no task running, Cancel or Escape closes the wizard at once.
    if (!tasks_->IsBusy()) {
        QWizard::reject();
        return;
    }
    // A second Cancel or Escape during the stop is ignored.
    if (closing_) return;
    closing_ = true;
    tasks_->Cancel();
    // All buttons are disabled, so nothing new can start until the running task reports its end.
    for (const auto which : {QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton, QWizard::CancelButton})
        button(which)->setEnabled(false);
    // The stopping text goes on whichever page is showing.
    if (currentPage() == downloadPage_) downloadPage_->ShowStopping();
    else searchPage_->ShowStopping();
}

bool RunUpdateWizard(QWidget* parent, ISettingsStore& settings)
{
    // Empty options take the defaults from the constructor. The return value is true only when the
    // installer was started.
    CAutoUpdate wizard(Update::ReadUpdateAccount(settings), {}, parent);
    wizard.exec();
    return wizard.InstallerStarted();
}
