#pragma once
// The firmware check: are there firmware or operating-system packages on
// the update server newer than what the connected instrument runs? It also
// counts the checks that could not reach the server and, now and then,
// advises the user to let the PC reach the Internet.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "update/BackgroundCheck.h"
#include "update/UpdateAccount.h"
#include "update/UpdateSearch.h"

class ISettingsStore;

namespace Update {

/// What the check needs to know about the instrument.
struct SFirmwareTarget {
    std::u16string typeCode;    // the server folder: the signature as "%08x"
    std::u16string deviceName;  // for the advice text
    std::vector<SInstalledComponent> components;
};

/// The failure counter after one more unreachable check.
struct SFailCounter {
    int count = 0;
    int limit = 100;
    bool advise = false;  // the counter passed the limit: advise the user now
    friend bool operator==(const SFailCounter&, const SFailCounter&) = default;
};
SFailCounter CountUnreachable(int count, int limit);

struct SFirmwareReports {
    /// Newest versions found (0 when none); called when the server was reached.
    std::function<void(SFirmwareFound)> found;
    /// The advice text (string 22032) to show with the information icon.
    std::function<void(const std::u16string&)> advise;
};

enum class NFirmwareCheck { reached, unreachable, stopped, insecure };

/// One check, on the calling thread: opens the type's folder (errors not
/// shown), searches it and keeps the failure counter in the settings. A
/// server that refuses the TLS the password needs answered all the same:
/// it is no reason to advise the user to go online (insecure, not counted).
NFirmwareCheck RunFirmwareCheck(const SUpdateAccount& account, const SFirmwareTarget& target,
                                ISettingsStore& settings, const SFirmwareReports& reports,
                                const std::atomic<bool>* abort = nullptr);

class CFirmwareCheck {
public:
    /// Runs the check for `target` on a thread of its own after the
    /// previous one (waited for up to 3 s, then stopped). False, and
    /// nothing starts, when the account has no server. `settings` must
    /// outlive this object and allow calls from any thread; the reports
    /// are called on the check's thread.
    bool Start(SFirmwareTarget target, const SUpdateAccount& account, ISettingsStore& settings,
               SFirmwareReports reports);
    /// Stops a running check and waits for it (about a second at most).
    void Stop() { runner_.Stop(); }
    bool IsRunning() const { return runner_.IsRunning(); }

private:
    CBackgroundCheck runner_;
};

}  // namespace Update
