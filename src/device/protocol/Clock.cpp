/*
 * SteadyClock returns one function-local static CSteadyClock, built on first call, that reports
 * steady_clock milliseconds.
 */
#include "device/protocol/Clock.h"

#include <chrono>

namespace Device {
namespace {

class CSteadyClock final : public IClock {
public:
    std::int64_t NowMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace

const IClock& SteadyClock()
{
    static const CSteadyClock clock;
    return clock;
}

}  // namespace Device
