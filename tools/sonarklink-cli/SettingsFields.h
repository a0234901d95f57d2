#pragma once
// The instrument settings that `settings` shows and changes: the fields of
// the live view (length unit, distance or velocity, pulse amplitude, gain,
// probe, pulse width, correction factor; on a Lab+ the strength unit and
// the curve slot in use), each with its name on the command line, its
// label, its value as shown and the entry that changes it with the live
// view's checks (data/SettingsEntry.h).

#include <optional>
#include <string>
#include <vector>

#include "JsonLayout.h"
#include "device/lab/SonarkSettings.h"

namespace cli {

/// What the fields need to know of the instrument.
struct SInstrumentKind {
    bool labPlus = false;
    std::u16string softwareVersion;
};

struct SSettingsField {
    std::string name;  // on the command line: "pulse-width"
    std::string key;   // in JSON: "pulseWidth"
    int label = 0;     // string table
    bool labPlusOnly = false;
};

/// Every field, in the order they are shown; the order they are applied
/// in is units first (lengths are read in the unit then in force), then
/// probe (it proposes a pulse width), then the rest as given.
const std::vector<SSettingsField>& SettingsFields();

/// The field a name means ("pulse-width", "pulseWidth", "PULSE_WIDTH"); null for none.
const SSettingsField* FindSettingsField(const std::string& name);

/// The field's value as shown ("0.150 m", "10x", "1 (Concrete)").
std::string FieldValueText(const SSettingsField& field, const TSonarkSettings& s, const SInstrumentKind& kind);
/// The field as JSON: {"stored", "value" (what `settings set` takes), ...}; null when the instrument has no such field.
ordered_json FieldJson(const SSettingsField& field, const TSonarkSettings& s, const SInstrumentKind& kind);

/// Applies "NAME=VALUE" of one field to `s`; nothing when it took, else why not
/// (the live view's range message, or the values the field takes).
std::optional<std::string> ApplyField(const SSettingsField& field, const std::string& value, TSonarkSettings& s,
                                      const SInstrumentKind& kind);

}  // namespace cli
