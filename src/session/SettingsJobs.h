#pragma once
// The instrument's settings record as jobs of a flow (see InstrumentJobs.h):
// read it, or write it and read back what the instrument keeps. They run
// on the job worker with the runner's cancel token.

#include "device/lab/SonarkLabDevice.h"
#include "device/lab/SonarkSettings.h"
#include "session/InstrumentJobs.h"

class CCancelToken;

struct SSettingsRead {
    NJobEnd end = NJobEnd::failed;
    TSonarkSettings settings;
};

/// The settings record (command 12).
SSettingsRead ReadSettingsJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel);

/// Writes the record (command 13), then reads it again: the record that
/// comes back is what the instrument now uses.
SSettingsRead WriteSettingsJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel, const TSonarkSettings& record);
