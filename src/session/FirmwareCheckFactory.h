#pragma once
// IFirmwareCheck and its factory: the background check for newer instrument firmware that
// the connection holds for a newly connected instrument and stops when the
// instrument goes. The check itself belongs to the update subsystem; the
// application hands the connection a factory that creates and starts one
// from what the instrument's worker read of it.

#include <functional>
#include <memory>

#include "update/FirmwareCheck.h"

class IFirmwareCheck {
public:
    /// Destruction must not block for long once Stop was called.
    virtual ~IFirmwareCheck() = default;
    /// Ends the check; it reports nothing afterwards.
    virtual void Stop() = 0;
    /// The check has not finished yet.
    virtual bool IsRunning() const = 0;
};

/// Creates and starts a check for the instrument described by `target`
/// (user-interface thread); may return null when no check is wanted.
using FirmwareCheckFactory = std::function<std::unique_ptr<IFirmwareCheck>(const Update::SFirmwareTarget& target)>;
