/*
 * Turns wave parameters into 12-bit samples of a noisy, damped sine that starts at the arrival
 * time. The caller's generator supplies the noise, so the same generator state gives the same
 * samples.
 */
#include "Waveform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

double ProbeKHz(std::uint8_t code)
{
    static constexpr double kHz[] = {24, 37, 54, 82, 150, 200, 220, 250, 500};
    // Codes past the end of the table fall back to 54 kHz.
    return code < std::size(kHz) ? kHz[code] : 54;
}

std::vector<std::uint16_t> SynthesizeWaveform(const WaveParams& p, Random& rng)
{
    std::vector<std::uint16_t> out(static_cast<std::size_t>(std::max(p.samples, 0)));
    // Rates that are not positive fall back to defaults. For example, 1000 kHz gives 1 us per
    // sample, and 54 kHz gives a period of about 18.5 us.
    const double dtUs = 1000.0 / (p.samplingKHz > 0 ? p.samplingKHz : 1000.0);
    const double periodUs = 1000.0 / (p.probeKHz > 0 ? p.probeKHz : 54.0);
    const double decayUs = 2.5 * periodUs;   // the ring-down of a damped probe
    const double riseUs = 0.25 * periodUs;   // the front of the arriving wave
    // Averaging n pulses divides the noise by the square root of n. For example, 10 counts over 4
    // pulses give 5.
    const double noise = p.noise / std::sqrt(static_cast<double>(std::max(p.averaging, 1)));
    const double sign = p.rising ? 1.0 : -1.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) * dtUs - p.arrivalUs;
        double v = kZeroLine + noise * rng.Gaussian();
        if (x > 0) {
            const double envelope = std::exp(-x / decayUs) * (1.0 - std::exp(-x / riseUs));
            v += sign * p.amplitude * envelope * std::sin(2.0 * std::numbers::pi * x / periodUs);
        }
        // Values are rounded and clamped to 0..4095, so large amplitudes clip at the ends.
        out[i] = static_cast<std::uint16_t>(std::clamp(std::lround(v), 0L, 4095L));
    }
    return out;
}

}  // namespace sim
