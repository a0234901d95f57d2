#pragma once
// Makes measurement objects the way the instrument would store them: a
// measurement block from the current settings and a synthesized waveform.
// Used for remote readings and for the demo objects of a fresh instrument.

#include <cstdint>

#include "InstrumentState.h"
#include "Random.h"

namespace sim {

struct ObjectRecipe {
    std::uint32_t id = 1;
    std::int64_t dateTime = 0;     // local wall clock counted as UTC
    std::uint8_t type = 1;         // measurement type
    int samples = 1024;
    int averaging = 1;
    std::uint32_t distance = 0;    // 1e-5 m; 0 = from the settings
    std::uint32_t velocity = 0;    // 0.01 m/s; 0 = from the settings
};

class ObjectFactory {
public:
    /// structureVersion goes into byte 0 of every block.
    ObjectFactory(Model model, std::uint8_t structureVersion, std::uint64_t seed);

    /// One object measured with the given settings record.
    StoredObject Make(const Bytes& settings, const ObjectRecipe& recipe);

    /// Appends count demo objects with varied distances, velocities and types,
    /// numbered from the settings' object counter, which is advanced.
    void AddDemoObjects(InstrumentState& state, int count, int samples, std::int64_t firstTime);

private:
    Model model_;
    std::uint8_t structureVersion_;
    Random rng_;
};

}  // namespace sim
