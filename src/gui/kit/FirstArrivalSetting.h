#pragma once
// "SuggestFirstArrival" in the "Settings" group: whether the waveform cells
// show a suggested first arrival (AIC) with its command. On unless the
// value says 0. User-interface thread.

class ISettingsStore;

bool ReadSuggestFirstArrival(const ISettingsStore& store);
void WriteSuggestFirstArrival(ISettingsStore& store, bool on);
