#pragma once
// CUpdateTasks: the update wizard's work off the user-interface thread. The
// search and the download run one at a time on a background runner with an
// abort flag; every report (progress, error texts, the end) is handed to
// the thread of this object with a queued call and comes out as a signal
// there. Cancel only raises the flag: the running job ends within about a
// second and reports its end as usual, so nobody waits on the
// user-interface thread.
//
// When the download's folder cannot be written, the job asks for another
// place: the chooser runs on this object's thread while the job waits (and
// gives up when the flag is raised).

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

#include "update/BackgroundCheck.h"
#include "update/InstallerDownload.h"
#include "update/ProgramCheck.h"
#include "update/UpdateAccount.h"

/// The end of a search.
struct SUpdateSearchEnd {
    bool reached = false;                          // the product folder was listed
    std::optional<Update::SInstallerFile> newest;  // newer than the program
    QString error;                                 // when not reached
};

class CUpdateTasks : public QObject {
    Q_OBJECT
public:
    /// Asked on this object's thread for a place (a full file path) to save
    /// the installer named `name`; nullopt: none chosen.
    using PlaceChooser = std::function<std::optional<std::filesystem::path>(const QString& name)>;

    CUpdateTasks(Update::SUpdateAccount account, Update::SProductInfo product, QObject* parent = nullptr);
    /// Raises the flag and joins a job still running (about a second at most).
    ~CUpdateTasks() override;

    /// Looks for the newest installer newer than the product; ends with searchEnded.
    void Search();
    /// Downloads `file` into `folder` and checks it; ends with downloadEnded.
    void Download(Update::SInstallerFile file, std::filesystem::path folder, PlaceChooser choosePlace);
    /// Asks the running job to stop and returns at once.
    void Cancel();
    /// A job was started and its end has not been reported yet.
    bool IsBusy() const { return busy_; }

Q_SIGNALS:
    /// The product folder is open; its listing is being read.
    void searchReceiving();
    void searchEnded(const SUpdateSearchEnd& end);
    void progressChanged(int percent);
    void progressTextChanged(const QString& text);
    void downloadEnded(const Update::SDownloadResult& result);
    /// An FTP error text to show in a box (show-errors is on in the wizard).
    void errorToShow(const QString& text);

private:
    /// Runs `call` on this object's thread later; dropped when the object is gone.
    void Post(std::function<void()> call);
    void Begin(Update::CBackgroundCheck::Job job);
    std::unique_ptr<Update::CUpdateConnection> MakeConnection(const std::atomic<bool>& abort);
    std::optional<std::filesystem::path> AskPlace(const PlaceChooser& choose, const std::u16string& name,
                                                  const std::atomic<bool>& abort);

    Update::SUpdateAccount account_;
    Update::SProductInfo product_;
    bool busy_ = false;
    Update::CBackgroundCheck runner_;  // last: joined before the rest goes
};
