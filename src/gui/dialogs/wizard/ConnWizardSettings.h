#pragma once
// The device selection wizard's remembered choices (the "ConnWizard" values
// it shares with the maker's upgrade tool) and the rules by which they are
// read from and written to a settings group. Pure functions.

#include <string>
#include <vector>

#include "base/SettingsStore.h"

/// The wizard's choices; the defaults are those of a first start.
struct SConnWizardSettings {
    bool express = true;
    int deviceType = 0;      // NTypes
    int port = 1;            // the typed COM port number, 1-9999
    int interface = 0;       // NPorts value of the chosen interface; 0 = none yet
    bool scan = true;        // try every serial port
    bool stopAtFirst = true;
    std::u16string address;  // network address (not used by the Lab)
};

/// The choices a group's values give: each value by its own rule, a
/// missing or unreadable value as on a first start.
SConnWizardSettings ReadConnWizardSettings(const std::vector<SSettingEntry>& values);

/// The values to store, in the order they are written, by the write rules.
std::vector<SSettingEntry> ConnWizardValues(const SConnWizardSettings& settings);

/// Reads the choices from `group` of `store`; an empty group name gives the
/// first-start choices.
SConnWizardSettings LoadConnWizardSettings(const ISettingsStore& store, const std::string& group);
/// Writes the choices into `group`, stopping at the first value that cannot
/// be stored; false then. An empty group name writes nothing.
bool SaveConnWizardSettings(ISettingsStore& store, const std::string& group, const SConnWizardSettings& settings);
