#pragma once
// The command line's device selection: one search on the device thread,
// on the port given with --port (or --device), else on every port, ending
// at the first instrument. The outcome of each port goes to the user
// interface; when all ports are searched, numbers without a device are not
// mentioned. The search is summed up, so that the caller can tell a port
// that could not be opened from one where no instrument answered.

#include <mutex>

#include "device/search/SearchSummary.h"
#include "session/ConnectWizard.h"

namespace cli {

class CCliUi;

/// The search's status text for an event, as the program words it, with
/// the port's device: "Search Sonark Lab device on Serial COM3 (/dev/ttyUSB0):..."
/// and the outcome on a second line.
std::u16string SearchStatusText(const Device::SSearchEvent& event);

class CCliWizard : public IConnectWizard {
public:
    /// port: the only port to search; 0 = every port.
    CCliWizard(CCliUi& ui, int port) : ui_(ui), port_(port) {}

    std::optional<SWizardResult> Run(const std::u16string& settingsKey, const std::u16string& caption,
                                     int deviceType) override;

    /// The last search summed up (empty before the first).
    Device::CSearchSummary LastSearch() const;

private:
    void Show(const Device::SSearchEvent& event, bool everyPort);

    CCliUi& ui_;
    int port_;
    mutable std::mutex lock_;       // summary_: events come on the device thread
    Device::CSearchSummary summary_;
};

}  // namespace cli
