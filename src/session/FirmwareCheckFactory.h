#pragma once
// IFirmwareCheck and its factory: the background check for newer instrument firmware that
// the connection starts for a newly connected instrument and stops when the
// instrument goes. The check itself belongs to the update subsystem; the
// application hands the connection a factory that creates and starts one.

#include <functional>
#include <memory>

namespace Device {
class CZvDevice;
}

class IFirmwareCheck {
public:
    /// Destruction must not block for long once Stop was called.
    virtual ~IFirmwareCheck() = default;
    /// Ends the check; it reports nothing afterwards.
    virtual void Stop() = 0;
    /// The check has not finished yet.
    virtual bool IsRunning() const = 0;
};

/// Creates and starts a check for `device` (user-interface thread); may
/// return null when no check is wanted.
using FirmwareCheckFactory = std::function<std::unique_ptr<IFirmwareCheck>(Device::CZvDevice& device)>;
