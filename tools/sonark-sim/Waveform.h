#pragma once
// Synthesis of a received ultrasonic signal: the 2048 zero line with noise,
// silent until the first arrival at Time 1, then a damped oscillation at the
// probe frequency.

#include <cstdint>
#include <vector>

#include "Random.h"

namespace sim {

struct WaveParams {
    int samples = 0;
    double samplingKHz = 1000;   // samples per millisecond
    double arrivalUs = 0;        // Time 1
    double probeKHz = 54;
    bool rising = true;          // direction of the first half wave
    double amplitude = 1200;     // peak counts above the zero line
    double noise = 10;           // standard deviation in counts for one pulse
    int averaging = 1;           // pulses averaged: noise falls with its square root
};

inline constexpr std::uint16_t kZeroLine = 2048;

/// Samples in 0..4095; deterministic for the generator's state.
std::vector<std::uint16_t> SynthesizeWaveform(const WaveParams& p, Random& rng);

/// Probe frequency in kHz for the instrument's probe code (54 for unknown codes).
double ProbeKHz(std::uint8_t code);

}  // namespace sim
