#pragma once
// The firmware check for the connected instrument: what the update
// subsystem needs to know about the instrument is read from its driver
// here, so that the update subsystem never sees a driver.

#include <optional>

#include "session/FirmwareCheckFactory.h"
#include "update/FirmwareCheck.h"

class ISettingsStore;

namespace Device {
class CZvDevice;
}

/// Asks the instrument for its identity, signature and installed
/// components; nullopt when any of them fails (then no check starts).
/// Call on the thread that uses the driver.
std::optional<Update::SFirmwareTarget> ReadFirmwareTarget(Device::CZvDevice& device);

/// The factory the connection object uses: a started check for each newly
/// connected instrument, with the account read from `settings` at that
/// moment; null when no server is set.
FirmwareCheckFactory MakeFirmwareCheckFactory(ISettingsStore& settings, Update::SFirmwareReports reports);
