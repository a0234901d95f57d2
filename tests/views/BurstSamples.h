// A waveform for view tests: a burst after 100 µs at 0.5 µs a sample.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace viewtest {

/// 1000 samples (500 µs) around the zero line 2048: faint noise for 200
/// samples, then a decaying burst.
inline std::vector<std::uint16_t> Burst()
{
    std::vector<std::uint16_t> w(1000);
    for (int i = 0; i < 1000; ++i) {
        const double s = i < 200 ? 6 * std::sin(i * 1.7) : 1500 * std::exp(-(i - 200) / 180.0) * std::sin((i - 200) * 0.21);
        w[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::lround(2048 + s));
    }
    return w;
}

}  // namespace viewtest
