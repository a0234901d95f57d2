#pragma once
// The program check: is there an installer on the update server newer than
// this program? Run in the background at start-up, and in the foreground
// by the update wizard and the command line.

#include <functional>
#include <optional>

#include "update/BackgroundCheck.h"
#include "update/UpdateAccount.h"
#include "update/UpdateConnection.h"
#include "update/UpdateSearch.h"

namespace Update {

struct SInstallerSearch {
    bool reached = false;                  // the product folder was opened and listed
    std::optional<SInstallerFile> newest;  // newer than the program; nullopt: none
};

/// Opens the product folder, looks for the newest installer newer than
/// `current` (its size asked from the server when the listing has none)
/// and closes the connection. Errors are shown as the connection is set.
/// `opened` is called once the folder is open, before it is listed.
SInstallerSearch SearchInstaller(CUpdateConnection& connection, CVersion current,
                                 const std::function<void()>& opened = {});

class CProgramCheck {
public:
    /// The newest installer's version, 0 when the server has nothing newer.
    /// Called on the check's thread; the GUI queues it to its own thread.
    using Report = std::function<void(CVersion newest)>;

    /// Starts the check on a thread of its own, after the previous one
    /// (waited for up to 3 s, then stopped). False, and nothing starts,
    /// when the account has no server. Nothing is reported when the server
    /// cannot be reached or the check is stopped.
    bool Start(const SUpdateAccount& account, const SProductInfo& product, Report report);
    /// Stops a running check and waits for it.
    void Stop() { runner_.Stop(); }
    bool IsRunning() const { return runner_.IsRunning(); }

private:
    CBackgroundCheck runner_;
};

}  // namespace Update
