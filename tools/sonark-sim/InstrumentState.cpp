/*
 * Builds the settings record of a new instrument and reads or writes the object counter kept
 * inside that record. Fresh zeroes a record of the model's size and fills the fields both models
 * share. Only a Lab+ gets the fields from offset 59 on, because they lie past the end of the
 * 59-byte Lab record.
 */
#include "InstrumentState.h"

#include <span>

#include "CurveSlot.h"

namespace sim {
namespace {

// Slots 0-2 hold typical curves, 3 and 4 are empty, as on an instrument
// that left the factory with a few curves loaded.
std::vector<CurveDef> DefaultCurves()
{
    // Slots 3 and 4 stay default-constructed with type 255, for which CurveStrength gives 0.
    return {
        {1, {0.0185, 0.00175, 0, 0}, 3000, 5000, "Concrete"},
        {0, {0.0, 0.0, 0.01, -20.0}, 3200, 5200, "Linear"},
        {2, {5e-11, 2.6, 1.4, 0}, 3000, 5000, "SonReb"},
        {},
        {},
    };
}

}  // namespace

InstrumentState InstrumentState::Fresh(Model model, bool floatCurves)
{
    InstrumentState s;
    s.model = model;
    s.settings.assign(SettingsSize(model), 0);
    std::uint8_t* p = s.settings.data();
    p[0] = model == Model::LabPlus ? 0x21 : 0x10;
    Put32(p + settings::kObjectCounter, 1);
    Put16(p + settings::kCorrection, 100);
    Put32(p + settings::kCalibrationTime, 1250);
    Put16(p + settings::kPulseLength, 100);
    p[settings::kUnitSystem] = 0;
    p[settings::kGain] = 1;
    p[settings::kAmplitude] = 1;
    p[settings::kProbe] = 2;
    Put32(p + settings::kDistance, 15000);     // 0.15 m
    Put32(p + settings::kVelocity, 400000);    // 4000 m/s
    Put16(p + settings::kSamplingRate, 1000);  // 1 MHz
    if (model == Model::LabPlus) {
        Put16(p + settings::kZeroLevel, 2048);
        p[settings::kStrengthUnit] = 0;
        p[settings::kCurveIndex] = 0;
        const auto curves = DefaultCurves();
        // Five 49-byte slots from offset 67 end at 312, where the five 2-byte rebound values
        // start; these end at 322, the Lab+ record size. Each rebound of 400 is in tenths, so it
        // means 40.0.
        for (int k = 0; k < kCurveSlots; ++k) {
            EncodeCurveSlot(curves[static_cast<std::size_t>(k)], floatCurves,
                            std::span<std::uint8_t, 49>(p + settings::kCurves + kCurveSlotSize * k, 49));
            Put16(p + settings::kRebound + 2 * k, 400);
        }
    }
    return s;
}

std::uint32_t InstrumentState::ObjectCounter() const { return Get32(settings.data() + settings::kObjectCounter); }

void InstrumentState::SetObjectCounter(std::uint32_t counter) { Put32(settings.data() + settings::kObjectCounter, counter); }

}  // namespace sim
