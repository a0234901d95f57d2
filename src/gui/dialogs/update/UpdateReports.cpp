/*
 * Hands reports from background update checks to the user-interface thread. Checks hold a shared
 * SMailbox rather than this object. Post queues a call to the owner under the mailbox's mutex, and
 * the destructor clears the owner under the same mutex, so any later report is dropped. The
 * program check and each firmware check read the account from the settings; when a server is set
 * but the password was withheld, a non-modal warning box says so once.
 */
#include "gui/dialogs/update/UpdateReports.h"

#include <QMessageBox>
#include <QWidget>

#include <mutex>

#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "session/InstrumentFirmwareCheck.h"
#include "update/UpdateAccount.h"

// Where the checks' threads leave their reports: a queued call to the owner
// while it lives, nothing afterwards.
struct CUpdateReports::SMailbox {
    std::mutex mutex;
    CUpdateReports* owner = nullptr;

    void Post(std::function<void(CUpdateReports&)> call)
    {
        std::lock_guard lock(mutex);
        if (!owner) return;
        CUpdateReports* to = owner;
        // The owner is the call's context object, so Qt drops the queued call if the owner is
        // destroyed before it runs.
        QMetaObject::invokeMethod(to, [to, call = std::move(call)] { call(*to); }, Qt::QueuedConnection);
    }

    void Close()
    {
        std::lock_guard lock(mutex);
        owner = nullptr;
    }
};

CUpdateReports::CUpdateReports(ISettingsStore& settings, QWidget* dialogParent, QObject* parent)
    : QObject(parent), settings_(settings), dialogParent_(dialogParent), mailbox_(std::make_shared<SMailbox>())
{
    mailbox_->owner = this;
}

CUpdateReports::~CUpdateReports()
{
    // Closing the mailbox before stopping the check makes the reports the stopping check still
    // sends get dropped.
    mailbox_->Close();
    programCheck_.Stop();
}

bool CUpdateReports::StartProgramCheck(const Update::SProductInfo& product)
{
    const Update::SUpdateAccount account = Update::ReadUpdateAccount(settings_);
    if (account.HasServer() && account.passwordWithheld) TellWithheldPasswordOnce();
    const auto mailbox = mailbox_;
    return programCheck_.Start(account, product, [mailbox](CVersion newest) {
        mailbox->Post([newest](CUpdateReports& reports) { Q_EMIT reports.newerProgram(newest); });
    });
}

FirmwareCheckFactory CUpdateReports::FirmwareFactory()
{
    const auto mailbox = mailbox_;
    Update::SFirmwareReports reports;
    reports.found = [mailbox](Update::SFirmwareFound found) {
        mailbox->Post([found](CUpdateReports& r) { Q_EMIT r.newerFirmware(found.firmware); });
    };
    reports.advise = [mailbox](const std::u16string& text) {
        mailbox->Post([text = ToQString(text)](CUpdateReports& r) { r.ShowBox(false, text); });
    };
    ISettingsStore& settings = settings_;
    // Captures the settings by reference and rereads the account for each new target. The warning
    // is posted through the mailbox, so the box appears on this object's thread whichever thread
    // calls the factory.
    return [mailbox, &settings, checks = MakeFirmwareCheckFactory(settings_, std::move(reports))](
               const Update::SFirmwareTarget& target) {
        const Update::SUpdateAccount account = Update::ReadUpdateAccount(settings);
        if (account.HasServer() && account.passwordWithheld)
            mailbox->Post([](CUpdateReports& r) { r.TellWithheldPasswordOnce(); });
        return checks(target);
    };
}

void CUpdateReports::TellWithheldPasswordOnce()
{
    // StartProgramCheck and the firmware factory share this flag, so each object shows this
    // warning at most once.
    if (toldWithheld_) return;
    toldWithheld_ = true;
    ShowBox(true, ToQString(Update::WithheldPasswordText()));
}

void CUpdateReports::ShowBox(bool warning, const QString& text)
{
    // Not modal to the whole program: a check's news must not stop the user's work.
    auto* box = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information,
                                LoadString(StringId::updateCaption), text, QMessageBox::Ok, dialogParent_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    Q_EMIT told(text);
}
