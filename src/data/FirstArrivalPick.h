#pragma once
// A suggested first arrival of an object's waveform: the Akaike information
// criterion picker in Maeda's form,
//   AIC(k) = k·log(var(x[0..k-1])) + (n−k−1)·log(var(x[k..n-1])),
// whose minimum splits the window into the noise before the arrival and the
// signal after it. Computed in one pass over running sums; plain values, no
// state. Any thread.

#include <cstdint>
#include <optional>
#include <span>

struct TObject;

/// The pick: the first sample of the arrival.
struct SFirstArrivalPick {
    int sample = 0;          ///< index into the object's waveform
    double timeUs = 0;       ///< the sample's time after the trigger (µs)
    std::uint32_t time1 = 0; ///< the same as a Time 1 value (0.01 µs)
};

/// Windows shorter than this give no pick: their variances say nothing.
inline constexpr int kFirstArrivalMinSamples = 10;

/// The AIC minimum of `samples` with `zero` taken off (the zero line; it
/// keeps the running sums small), as an index into `samples`: the first
/// sample of the arrival, with at least two samples on either side. None
/// for fewer than kFirstArrivalMinSamples samples, a flat window, or a
/// minimum after which the signal is weaker than before it (the end of a
/// signal, not an onset). Noise alone still has a minimum somewhere.
std::optional<int> PickAicOnset(std::span<const std::uint16_t> samples, int zero);

/// The samples [first, last) the pick looks at: from the trigger (the first
/// sample at or after the pre-trigger part) to the instrument's measured
/// Time 1 plus a third of it again, so that an arrival a little later than
/// the instrument's Time 1 still lies inside, and at least two periods of
/// the object's probe frequency (a slowly rising wave needs them to stand
/// out from the noise) and at least 32 samples; clamped to the samples the
/// object has. Without a measured Time 1 the window runs to
/// the last sample. Empty (first == last) without samples or sampling rate.
struct SPickWindow {
    int first = 0;
    int last = 0;
};
SPickWindow FirstArrivalWindow(const TObject& object);

/// The pick of `object` within FirstArrivalWindow on the signal less its
/// zero line `zero` (the waveform analysis' zero level); none as above.
std::optional<SFirstArrivalPick> PickFirstArrival(const TObject& object, int zero);
