#pragma once
// The command line's device selection: one search on the device thread,
// on the port given with --port (or --device), else on every port, ending
// at the first instrument. Search texts go to the user interface; when all
// ports are searched, ports that do not exist are not mentioned.

#include "session/ConnectWizard.h"

namespace cli {

class CCliUi;

class CCliWizard : public IConnectWizard {
public:
    /// port: the only port to search; 0 = every port.
    CCliWizard(CCliUi& ui, int port) : ui_(ui), port_(port) {}

    std::optional<SWizardResult> Run(const std::u16string& settingsKey, const std::u16string& caption,
                                     int deviceType) override;

private:
    CCliUi& ui_;
    int port_;
};

}  // namespace cli
