#pragma once
// What the waveform cell reads off an object's samples for every paint (the
// zero line and extremes, the first arrival's direction, the suggested first
// arrival), kept while the object's values stay the same: each is a scan of
// all samples, and the suggestion one with a logarithm per sample, far more
// than the rest of a paint.

#include <optional>

#include "data/FirstArrivalPick.h"
#include "data/Object.h"
#include "data/WaveformAnalysis.h"

struct SSeriesAnalysis {
    SWaveformLevels levels;
    bool falling = false;  // the signal falls at the measured Time 1
    std::optional<SFirstArrivalPick> pick;  // only when the suggestion is asked for
};

/// The analysis of `object` (Lab+ data when `extended`), with the suggested
/// first arrival when `suggest`.
SSeriesAnalysis AnalyzeSeries(const TObject& object, bool extended, bool suggest);

class CSeriesAnalysisMemo {
public:
    /// AnalyzeSeries of the arguments, computed again only when one of them
    /// differs from the last call's (the object value by value).
    const SSeriesAnalysis& Of(const TObject& object, bool extended, bool suggest);

private:
    bool valid_ = false;
    TObject object_;
    bool extended_ = false;
    bool suggest_ = false;
    SSeriesAnalysis value_;
};
