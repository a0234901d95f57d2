#pragma once
// IConnectWizard: how the connection object lets the user pick and connect
// an instrument interactively. The GUI shows the device selection wizard;
// the command line searches the ports it was given; tests script it.

#include <memory>
#include <optional>
#include <string>

namespace Device {
class CZvDevice;
}

struct SWizardResult {
    std::unique_ptr<Device::CZvDevice> driver;  // identified, with its open port
    int port = 0;                               // serial port number of the connection
};

class IConnectWizard {
public:
    virtual ~IConnectWizard() = default;
    /// Runs modally. `settingsKey` is where the wizard keeps its choices,
    /// `caption` its title, `deviceType` the preset instrument type.
    /// Nothing when the user did not finish with an instrument.
    virtual std::optional<SWizardResult> Run(const std::u16string& settingsKey, const std::u16string& caption,
                                             int deviceType) = 0;
};
