#pragma once
// CUpdateReports: the background update checks as the main frame sees
// them. It starts the program check at start-up and makes the firmware
// checks the connection starts for each new instrument; their reports come
// from the checks' threads and are handed to the user-interface thread with
// queued calls, where they come out as signals for the new-version submenu.
// The advice after repeatedly unreachable firmware checks is shown in an
// information box; a password the settings hold but that was not used
// (others can read the file) is told once, in a warning box. FTP errors are
// never shown for background checks.
//
// Reports of checks still running when this object goes are dropped: the
// checks reach it through a mailbox that it closes in its destructor.

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "base/Version.h"
#include "session/FirmwareCheckFactory.h"
#include "update/ProgramCheck.h"

class ISettingsStore;
class QWidget;

class CUpdateReports : public QObject {
    Q_OBJECT
public:
    /// `settings` must outlive this object and every check it made;
    /// `dialogParent` (may be null) owns the boxes it shows.
    CUpdateReports(ISettingsStore& settings, QWidget* dialogParent, QObject* parent = nullptr);
    /// Stops the program check (joins it; about a second at most).
    ~CUpdateReports() override;
    CUpdateReports(const CUpdateReports&) = delete;
    CUpdateReports& operator=(const CUpdateReports&) = delete;

    /// Starts the program check with the account of the settings; false
    /// when no server is set. User-interface thread.
    bool StartProgramCheck(const Update::SProductInfo& product = Update::ThisProduct());
    /// For CSonarkConnection::SetFirmwareCheckFactory: firmware checks that
    /// report here. Valid while this object lives.
    FirmwareCheckFactory FirmwareFactory();

Q_SIGNALS:
    /// The newest program version on the server, 0 when none is newer.
    void newerProgram(CVersion version);
    /// The newest firmware version for the connected instrument, 0 when none.
    void newerFirmware(CVersion version);
    /// A box was shown (the advice, or why the password was not used).
    void told(const QString& text);

private:
    struct SMailbox;

    void TellWithheldPasswordOnce();
    void ShowBox(bool warning, const QString& text);

    ISettingsStore& settings_;
    QPointer<QWidget> dialogParent_;
    std::shared_ptr<SMailbox> mailbox_;
    bool toldWithheld_ = false;
    Update::CProgramCheck programCheck_;
};
