/*
 * Reads and writes the on/off setting as an integer; only a stored 0 turns it off, so a stored 5
 * reads as on.
 */
#include "gui/kit/FirstArrivalSetting.h"

#include "base/SettingsStore.h"

namespace {

constexpr const char* kName = "SuggestFirstArrival";

}  // namespace

bool ReadSuggestFirstArrival(const ISettingsStore& store)
{
    // Missing or unreadable: the default, on.
    return store.ReadInt(kName).value_or(1) != 0;
}

void WriteSuggestFirstArrival(ISettingsStore& store, bool on)
{
    store.WriteInt(kName, on ? 1 : 0);
}
