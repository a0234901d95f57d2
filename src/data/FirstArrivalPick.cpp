#include "data/FirstArrivalPick.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/Object.h"
#include "data/SettingCodes.h"

namespace {

// A 12-bit sample cannot show a variance below one count's rounding; below
// it log(var) would only measure the rounding (and log(0) is no number).
constexpr double kVarianceFloor = 1.0 / 12.0;
// Each part keeps at least two samples: one sample has no variance.
constexpr int kMinPart = 2;
// Room after the instrument's Time 1: a third of it again, at least two
// periods of the probe and at least this. Its threshold fires late rather
// than early, and a long quiet tail after the burst would only blur the
// minimum.
constexpr int kMinMargin = 32;

struct SSums {
    double count = 0;
    double sum = 0;
    double squares = 0;

    double Mean() const { return sum / count; }
    double Variance() const { return std::max(squares / count - Mean() * Mean(), 0.0); }
};

double LogVariance(const SSums& s)
{
    return std::log(std::max(s.Variance(), kVarianceFloor));
}

/// Samples after the instrument's Time 1 that the window keeps at least:
/// two periods of the probe, so that a wave that rises slowly shows more
/// than its first, weak swing (less than that often left the minimum at the
/// window's end: no pick); kMinMargin for an unknown probe or a short period.
int MarginAfterTime1(const TObject& o)
{
    const int probeHz = ProbeFrequencyHz(o.probeFrequency, o.softwareVersion);
    if (probeHz <= 0) return kMinMargin;
    const double twoPeriods = 2.0 * o.samplingRate * 1000.0 / probeHz;
    return std::max(static_cast<int>(std::ceil(twoPeriods)), kMinMargin);
}

}  // namespace

std::optional<int> PickAicOnset(std::span<const std::uint16_t> samples, int zero)
{
    const int n = static_cast<int>(samples.size());
    if (n < kFirstArrivalMinSamples) return std::nullopt;
    SSums total;
    for (const std::uint16_t s : samples) {
        const double x = static_cast<double>(s) - zero;
        total.count += 1;
        total.sum += x;
        total.squares += x * x;
    }
    if (total.Variance() <= kVarianceFloor) return std::nullopt;

    SSums head;
    double best = std::numeric_limits<double>::infinity();
    int pick = -1;
    bool rises = false;
    for (int k = 1; k <= n - kMinPart; ++k) {
        const double x = static_cast<double>(samples[static_cast<std::size_t>(k - 1)]) - zero;
        head.count += 1;
        head.sum += x;
        head.squares += x * x;
        if (k < kMinPart) continue;
        const SSums tail{total.count - head.count, total.sum - head.sum, total.squares - head.squares};
        const double aic = k * LogVariance(head) + (n - k - 1) * LogVariance(tail);
        if (aic < best) {
            best = aic;
            pick = k;
            rises = tail.Variance() > head.Variance();
        }
    }
    // An arrival raises the signal: a minimum where it falls is the end of
    // a signal that started before the window, not its onset.
    if (pick < 0 || !rises) return std::nullopt;
    return pick;
}

SPickWindow FirstArrivalWindow(const TObject& o)
{
    const int count = static_cast<int>(std::min<std::size_t>(o.sampleCount, o.waveform.size()));
    if (o.samplingRate == 0 || count == 0) return {};
    const double dt = 1000.0 / o.samplingRate;
    const double before = std::abs(o.calibrationOffset / 100.0);
    const int first = std::min(static_cast<int>(std::floor(before / dt)), count);
    if (o.measuredTime1 == 0) return {first, count};
    // The sample shown at the instrument's Time 1 (as the waveform cell places it).
    const double atTime1 = (o.measuredTime1 / 100.0 + before) / dt;
    if (atTime1 >= count) return {first, count};
    const int s1 = std::max(static_cast<int>(atTime1), first);
    const int margin = std::max((s1 - first) / 3, MarginAfterTime1(o));
    return {first, std::min(count, s1 + margin + 1)};
}

std::optional<SFirstArrivalPick> PickFirstArrival(const TObject& o, int zero)
{
    const SPickWindow w = FirstArrivalWindow(o);
    if (w.last <= w.first) return std::nullopt;
    const std::span<const std::uint16_t> window(o.waveform.data() + w.first, static_cast<std::size_t>(w.last - w.first));
    const auto onset = PickAicOnset(window, zero);
    if (!onset) return std::nullopt;
    SFirstArrivalPick pick;
    pick.sample = w.first + *onset;
    const double dt = 1000.0 / o.samplingRate;
    pick.timeUs = pick.sample * dt - std::abs(o.calibrationOffset / 100.0);
    pick.time1 = static_cast<std::uint32_t>(std::max<long>(std::lround(pick.timeUs * 100), 0));
    return pick;
}
