/*
 * Builds measurement objects, each a block plus a synthesized waveform, from the settings record
 * and a recipe, and fills an instrument with demonstration objects. Make takes distance and
 * velocity from the recipe when they are nonzero, otherwise from the settings with floors. It then
 * derives transit times and corrected velocity with scatter from rng_, copies the selected curve
 * into Lab+ blocks to compute strength, and passes the arrival time to SynthesizeWaveform.
 * AddDemoObjects calls Make repeatedly and advances the object counter and the timestamp after
 * each object.
 */
#include "ObjectFactory.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "CurveSlot.h"
#include "Waveform.h"

namespace sim {
namespace {

constexpr std::uint8_t kDemoTypes[] = {1, 1, 4, 5, 6, 2, 3, 1};

std::uint32_t Settings32(const Bytes& s, std::size_t at) { return Get32(s.data() + at); }
std::uint16_t Settings16(const Bytes& s, std::size_t at) { return Get16(s.data() + at); }

}  // namespace

ObjectFactory::ObjectFactory(Model model, std::uint8_t structureVersion, std::uint64_t seed)
    : model_(model), structureVersion_(structureVersion), rng_(seed)
{
}

StoredObject ObjectFactory::Make(const Bytes& s, const ObjectRecipe& r)
{
    StoredObject o;
    o.block.assign(BlockSize(model_), 0);
    std::uint8_t* b = o.block.data();

    // Both fall back to settings with floors: distance at least 1000 (0.01 m) and velocity at
    // least 10000 (100 m/s). A stored correction of 0 is read as 100, a factor of 1.
    const std::uint32_t distance = r.distance ? r.distance : std::max<std::uint32_t>(Settings32(s, settings::kDistance), 1000);
    const std::uint32_t velocity = r.velocity ? r.velocity : std::max<std::uint32_t>(Settings32(s, settings::kVelocity), 10000);
    const std::uint16_t correction = Settings16(s, settings::kCorrection) ? Settings16(s, settings::kCorrection) : 100;
    // Time 1 in 0.01 us = distance (1e-5 m) / velocity (0.01 m/s) x 1e5, with
    // the scatter of a real measurement.
    const double t1 = static_cast<double>(distance) * 1e5 / velocity * rng_.Between(0.995, 1.005);
    // Example: 0.15 m (15000) at 4000 m/s (400000) gives 15000 x 1e5 / 400000 = 3750, i.e. 37.5 us
    // before scatter. The velocity is then worked back from the rounded time, and a correction of
    // 100 leaves it unchanged.
    const std::uint32_t time1 = static_cast<std::uint32_t>(std::lround(t1));
    const double measuredVelocity = static_cast<double>(distance) * 1e5 / time1;   // 0.01 m/s
    const std::uint32_t corrected = static_cast<std::uint32_t>(std::lround(measuredVelocity * correction / 100.0));

    b[block::kVersion] = structureVersion_;
    b[block::kType] = r.type;
    Put64(b + block::kDateTime, static_cast<std::uint64_t>(r.dateTime));
    Put32(b + block::kObjectId, r.id);
    Put16(b + block::kCorrection, correction);
    Put16(b + block::kPulseLength, Settings16(s, settings::kPulseLength));
    b[block::kAmplitude] = s[settings::kAmplitude];
    b[block::kProbe] = s[settings::kProbe];
    Put32(b + block::kDistance, distance);
    // Crack depth is filled only for type 3, as a third of the distance, and Time 2 is set to 1.5
    // times Time 1.
    Put32(b + block::kCrackDepth, r.type == 3 ? distance / 3 : 0);
    Put32(b + block::kTime1, time1);
    Put32(b + block::kTime2, time1 + time1 / 2);
    Put32(b + block::kVelocity, corrected);
    b[block::kGain] = s[settings::kGain];
    b[block::kDistanceFromVelocity] = 0;
    Put16(b + block::kCalibrationOffset, 0);
    Put16(b + block::kActualAmplitude, 250);
    Put16(b + block::kActualGain, 10);
    Put16(b + block::kSampleCount, static_cast<std::uint16_t>(std::max(r.samples, 0)));

    const bool rising = true;
    if (model_ == Model::LabPlus) {
        b[block::kPolarity] = rising ? 1 : 0;
        Put16(b + block::kTemperature, static_cast<std::uint16_t>(static_cast<std::int16_t>(200 + rng_.Below(60))));
        // A curve index past the last slot falls back to slot 4, so the copy stays inside the
        // curve area.
        const std::uint8_t slot = std::min<std::uint8_t>(s[settings::kCurveIndex], kCurveSlots - 1);
        const std::uint8_t* curve = s.data() + settings::kCurves + kCurveSlotSize * slot;
        std::copy_n(curve, kCurveSlotSize, b + block::kCurve);
        const std::uint16_t rebound = Settings16(s, settings::kRebound + 2 * slot);
        Put16(b + block::kRebound, rebound);
        // Types 2 and 3 get strength 0. The value is stored in tenths and clamped to 0 .. 4e9 so
        // that it fits the uint32 field.
        const bool strengthApplies = r.type != 2 && r.type != 3;
        const double strength = strengthApplies
            ? CurveStrength(DecodeCurveSlot(std::span<const std::uint8_t, 49>(curve, 49)), corrected / 100.0,
                            correction / 100.0, rebound / 10.0)
            : 0.0;
        Put32(b + block::kStrength, static_cast<std::uint32_t>(std::lround(std::clamp(strength * 10, 0.0, 4e9))));
    }

    WaveParams w;
    w.samples = r.samples;
    w.samplingKHz = Settings16(s, settings::kSamplingRate);
    w.arrivalUs = time1 / 100.0;
    w.probeKHz = ProbeKHz(s[settings::kProbe]);
    w.rising = rising;
    w.amplitude = rng_.Between(700, 1600);
    w.averaging = r.averaging;
    o.waveform = SynthesizeWaveform(w, rng_);
    return o;
}

void ObjectFactory::AddDemoObjects(InstrumentState& state, int count, int samples, std::int64_t firstTime)
{
    std::int64_t when = firstTime;
    for (int i = 0; i < count; ++i) {
        ObjectRecipe r;
        r.id = state.ObjectCounter();
        r.dateTime = when;
        // Types cycle through the eight demo types, so objects i and i + 8 get the same type.
        r.type = kDemoTypes[static_cast<std::size_t>(i) % std::size(kDemoTypes)];
        r.samples = samples;
        r.distance = 10000 + 1000 * rng_.Below(41);                    // 0.10 - 0.50 m
        r.velocity = static_cast<std::uint32_t>(rng_.Between(350000, 460000));
        state.objects.push_back(Make(state.settings, r));
        state.SetObjectCounter(r.id + 1);
        when += 45 + rng_.Below(600);
    }
}

}  // namespace sim
