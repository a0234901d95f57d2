#pragma once
// The monotonic clock behind the overall time budget of an exchange. Tests
// inject their own so that a budget can be checked without waiting.

#include <cstdint>

namespace Device {

class IClock {
public:
    virtual ~IClock() = default;
    /// Milliseconds on a clock that never goes back.
    virtual std::int64_t NowMs() const = 0;
};

/// std::chrono::steady_clock. Any thread.
const IClock& SteadyClock();

}  // namespace Device
