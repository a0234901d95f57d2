#pragma once
// Waveform samples for the benchmarks: 12-bit noise from a small linear
// congruential generator, so that every run and every benchmark builds the
// same project from the object's index.

#include <cstdint>

#include "data/Samples.h"

namespace bench {

inline void FillNoise(TSamples& samples, int count, int seed)
{
    samples.resize(static_cast<std::size_t>(count));
    std::uint32_t x = static_cast<std::uint32_t>(seed) * 2654435761u + 1;
    for (auto& s : samples.Writable()) {
        x = x * 1664525u + 1013904223u;
        s = static_cast<std::uint16_t>(x >> 20);  // 12-bit samples
    }
}

}  // namespace bench
