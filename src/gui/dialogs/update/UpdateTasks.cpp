/*
 * Runs the wizard's search and download as jobs on a CBackgroundCheck and turns their callbacks
 * into queued calls that emit signals on this object's thread. Begin sets busy_ and starts a job.
 * The job's last act is a posted call that clears busy_ and emits searchEnded or downloadEnded, so
 * IsBusy() stays true until that end is delivered. Cancel only requests a stop through the
 * runner's abort flag, which each job passes to its connection and callbacks; the destructor stops
 * the runner.
 */
#include "gui/dialogs/update/UpdateTasks.h"

#include <chrono>
#include <future>
#include <memory>

#include "gui/paint/QtText.h"

namespace {

// How often a job that waits for the user's choice looks at its flag.
constexpr std::chrono::milliseconds kChoiceFlagPoll{100};

}  // namespace

CUpdateTasks::CUpdateTasks(Update::SUpdateAccount account, Update::SProductInfo product, QObject* parent)
    : QObject(parent), account_(std::move(account)), product_(std::move(product))
{
}

CUpdateTasks::~CUpdateTasks()
{
    runner_.Stop();
}

void CUpdateTasks::Post(std::function<void()> call)
{
    // Because this object is the context, Qt drops the queued call once the object is destroyed,
    // so late reports from a job vanish.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void CUpdateTasks::Begin(Update::CBackgroundCheck::Job job)
{
    // The previous job has reported its end, so its thread is done or about to be.
    busy_ = true;
    runner_.Start(std::move(job));
}

void CUpdateTasks::Cancel()
{
    runner_.RequestStop();
}

std::unique_ptr<Update::CUpdateConnection> CUpdateTasks::MakeConnection(const std::atomic<bool>& abort)
{
    // Each job makes its own connection on its own thread. The connection keeps a pointer to the
    // runner's abort flag, so Cancel reaches the FTP calls under way.
    auto connection = std::make_unique<Update::CUpdateConnection>(account_, product_.name);
    connection->SetAbortFlag(&abort);
    connection->SetErrorDisplay([this](const std::u16string& text) {
        Post([this, text = ToQString(text)] { Q_EMIT errorToShow(text); });
    });
    return connection;
}

void CUpdateTasks::Search()
{
    Begin([this](const std::atomic<bool>& abort) {
        const auto connection = MakeConnection(abort);
        const Update::SInstallerSearch search = Update::SearchInstaller(
            *connection, product_.version, [this] { Post([this] { Q_EMIT searchReceiving(); }); });
        // The connection's error text is collected after every search, whether or not the folder
        // was reached.
        const SUpdateSearchEnd end{search.reached, search.newest, ToQString(connection->GetError())};
        Post([this, end] {
            busy_ = false;
            Q_EMIT searchEnded(end);
        });
    });
}

void CUpdateTasks::Download(Update::SInstallerFile file, std::filesystem::path folder, PlaceChooser choosePlace)
{
    Begin([this, file = std::move(file), folder = std::move(folder),
           choosePlace = std::move(choosePlace)](const std::atomic<bool>& abort) {
        const auto connection = MakeConnection(abort);
        Update::SDownloadCallbacks callbacks;
        callbacks.abort = &abort;
        callbacks.percent = [this](int percent) { Post([this, percent] { Q_EMIT progressChanged(percent); }); };
        callbacks.text = [this](const std::u16string& text) {
            Post([this, text = ToQString(text)] { Q_EMIT progressTextChanged(text); });
        };
        if (choosePlace)
            callbacks.choosePlace = [this, &choosePlace, &abort](const std::u16string& name) {
                return AskPlace(choosePlace, name, abort);
            };
        const Update::SDownloadResult result = Update::DownloadInstaller(*connection, file, folder, callbacks);
        Post([this, result] {
            busy_ = false;
            Q_EMIT downloadEnded(result);
        });
    });
}

std::optional<std::filesystem::path> CUpdateTasks::AskPlace(const PlaceChooser& choose, const std::u16string& name,
                                                            const std::atomic<bool>& abort)
{
    // Shared with the posted question, which may run after the job gave up.
    struct SQuestion {
        std::promise<std::optional<std::filesystem::path>> answer;
        std::atomic<bool> abandoned{false};
        PlaceChooser choose;
    };
    const auto question = std::make_shared<SQuestion>();
    // The chooser is copied into the shared question because the posted call may run after this
    // job has returned and `choose` is gone.
    question->choose = choose;
    std::future<std::optional<std::filesystem::path>> chosen = question->answer.get_future();
    Post([question, name = ToQString(name)] {
        // A question the job already gave up on is never shown, since no one would read its
        // answer.
        if (!question->abandoned) question->answer.set_value(question->choose(name));
    });
    // The job waits here, never the user-interface thread; a raised flag ends
    // the wait even while the question is still open.
    while (chosen.wait_for(kChoiceFlagPoll) != std::future_status::ready) {
        if (abort) {
            question->abandoned = true;
            return std::nullopt;
        }
    }
    // Also nullopt when the chooser itself returned nullopt, for example when the save dialog was
    // cancelled.
    return chosen.get();
}
