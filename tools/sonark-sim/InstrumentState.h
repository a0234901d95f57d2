#pragma once
// What the simulated instrument remembers between power cycles: its stored
// objects, its settings record (object counter, curve slots and rebound
// values included) and its clock. Identity texts and protocol behaviour come
// from the command line instead.

#include <cstdint>
#include <vector>

#include "Bytes.h"
#include "Model.h"

namespace sim {

struct StoredObject {
    Bytes block;                           // BlockSize(model) bytes
    std::vector<std::uint16_t> waveform;   // 12-bit samples on the 2048 zero line

    bool operator==(const StoredObject&) const = default;
};

struct InstrumentState {
    Model model = Model::LabPlus;
    Bytes settings;                        // SettingsSize(model) bytes
    std::vector<StoredObject> objects;
    bool clockSet = false;
    std::int64_t clockOffset = 0;          // instrument clock minus the host's local wall clock, seconds

    /// A new instrument: default settings, counter 1, no objects. Lab+ curve
    /// slots use float cells when floatCurves (firmware 2.2.9 or later).
    static InstrumentState Fresh(Model model, bool floatCurves);

    std::uint32_t ObjectCounter() const;
    void SetObjectCounter(std::uint32_t counter);

    bool operator==(const InstrumentState&) const = default;
};

}  // namespace sim
