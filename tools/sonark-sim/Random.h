#pragma once
// A small deterministic generator (SplitMix64), so that --seed gives the same
// demo objects and noise on every machine and library.

#include <cmath>
#include <cstdint>
#include <numbers>

namespace sim {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform in [lo, hi).
    double Between(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    /// Integer uniform in [0, n); n > 0.
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(Next() % n); }
    /// Standard normal deviate (Box-Muller).
    double Gaussian()
    {
        const double u = 1.0 - Uniform();  // (0, 1]
        const double v = Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
    }

private:
    std::uint64_t state_;
};

}  // namespace sim
