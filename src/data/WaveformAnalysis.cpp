/*
 * Derives a waveform's zero line, extremes and first-arrival direction. Extended (Lab+) data takes
 * the zero line and direction stored in the object, while other data computes them from the
 * samples. The list overloads look the object up and take extended from the list's owner.
 */
#include "data/WaveformAnalysis.h"

#include <algorithm>
#include <vector>

#include "data/SonarkData.h"

namespace {

constexpr int kMaxZeroSamples = 49;

// Samples in the first half of the time before the measured first arrival,
// made odd so that the median is one sample. 0 when the rate is unknown.
int ZeroLevelSampleCount(const TObject& o)
{
    if (o.samplingRate == 0) return 0;
    const double samplePeriodUs = 1000.0 / o.samplingRate;
    // Example: n = 12.7 truncates to 12 and drops to the odd 11, while an n of 50 or more is
    // capped at 49.
    const double n = o.measuredTime1 / 100.0 / samplePeriodUs * 0.5;
    if (n >= kMaxZeroSamples + 1) return kMaxZeroSamples;
    const int count = static_cast<int>(n);
    return count > 0 && count % 2 == 0 ? count - 1 : count;
}

int MedianZeroLevel(const TObject& o)
{
    const int n = ZeroLevelSampleCount(o);
    // With no sample before the arrival there is nothing to take a median of.
    if (n <= 0 || static_cast<std::size_t>(n) >= o.waveform.size()) return SWaveformLevels{}.zeroLevel;
    // Works on a copy so the object's samples keep their order.
    std::vector<std::uint16_t> head(o.waveform.begin(), o.waveform.begin() + n);
    // (n - 1) / 2 is the exact middle of the odd count, such as index 5 of 11.
    const auto middle = head.begin() + (n - 1) / 2;
    std::nth_element(head.begin(), middle, head.end());
    return *middle;
}

int ZeroLevelOf(const TObject& o, bool extended)
{
    return extended ? o.zeroLevel : MedianZeroLevel(o);
}

int ArrivalSteps(std::uint8_t probeFrequency)
{
    if (probeFrequency >= 5 && probeFrequency <= 7) return 3;
    if (probeFrequency >= 8) return 1;
    return 5;
}

bool IsExtended(const CSonarkData& list)
{
    // A list without an owner counts as not extended.
    return list.GetOwner() && list.GetOwner()->IsExtended();
}

}  // namespace

SWaveformLevels AnalyzeWaveform(const TObject& object, bool extended)
{
    SWaveformLevels levels;
    const std::size_t count = std::min<std::size_t>(object.sampleCount, object.waveform.size());
    if (count > 0) {
        const auto [low, high] = std::minmax_element(object.waveform.begin(), object.waveform.begin() + count);
        levels.minimum = *low;
        levels.maximum = *high;
    }
    levels.zeroLevel = ZeroLevelOf(object, extended);
    return levels;
}

SWaveformLevels AnalyzeWaveform(const CSonarkData& list, int index)
{
    const TObject* o = list.GetObject(index);
    return o ? AnalyzeWaveform(*o, IsExtended(list)) : SWaveformLevels{};
}

int ZeroLevel(const CSonarkData& list, int index)
{
    const TObject* o = list.GetObject(index);
    return o ? ZeroLevelOf(*o, IsExtended(list)) : SWaveformLevels{}.zeroLevel;
}

bool IsFirstArrivalRising(const TObject& object, bool extended, int sample)
{
    if (extended) return object.risingFirstArrival != 0;
    const auto& w = object.waveform;
    if (sample < 0) return false;
    const int steps = ArrivalSteps(object.probeFrequency);
    int votes = 0;
    // Each step compares a sample with the next one: a rise adds one, while a fall or an equal
    // value subtracts one. Counting stops at the waveform's end, so a tie, or no step at all as
    // for a sample past the end, gives false.
    for (std::size_t i = static_cast<std::size_t>(sample), k = 0;
         k < static_cast<std::size_t>(steps) && i + 1 < w.size(); ++i, ++k)
        votes += w[i + 1] > w[i] ? 1 : -1;
    return votes > 0;
}

bool IsFirstArrivalRising(const CSonarkData& list, int index, int sample)
{
    const TObject* o = list.GetObject(index);
    return o && IsFirstArrivalRising(*o, IsExtended(list), sample);
}
