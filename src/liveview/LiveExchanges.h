#pragma once
// The live view's exchanges with the instrument, written against the driver
// alone so that they run as jobs on a worker (CJobRunner) while the window
// stays free. Each sets up the driver's cancel scope: a cancel of the
// runner's token ends the exchange that waits.

#include <optional>
#include <vector>

#include "device/lab/SonarkLabDevice.h"

class CCancelToken;

/// The settings record, or nothing when the instrument did not send it.
std::optional<TSonarkSettings> ReadSettingsExchange(Device::CSonarkLabDevice& lab, CCancelToken& cancel);
/// True when the instrument took the record.
bool WriteSettingsExchange(Device::CSonarkLabDevice& lab, CCancelToken& cancel, const TSonarkSettings& record);

/// The link at `baud` (0: the default 115200); true when the instrument follows.
bool LinkSpeedExchange(Device::CSonarkLabDevice& lab, CCancelToken& cancel, int baud);
/// Remote mode entered (`enter`) or left; false when the instrument did
/// not take it or its port went away.
bool RemoteModeExchange(Device::CSonarkLabDevice& lab, CCancelToken& cancel, bool enter);
/// What a hidden strip owes the instrument: remote mode left (when a run
/// was on) and the link back at its default speed.
void LeaveLinkExchange(Device::CSonarkLabDevice& lab, CCancelToken& cancel, bool leaveRemote);

struct SLiveReading {
    bool ok = false;
    std::vector<TSonarkObject> objects;
    double callSeconds = 0;  // how long the reading call took
};
/// One reading (command 5); ok only with at least one object.
SLiveReading ReadingExchange(Device::CSonarkLabDevice& lab, CCancelToken& cancel,
                             const Device::SReadingRequest& request);
