/*
 * Derives the waveform levels, the direction at the measured first arrival and, when asked, a
 * suggested first arrival. It keeps the last result until the object or the flags change.
 */
#include "gui/paint/SeriesAnalysis.h"

#include "gui/paint/SeriesPaintCache.h"
#include "gui/paint/SeriesWindow.h"

SSeriesAnalysis AnalyzeSeries(const TObject& object, bool extended, bool suggest)
{
    SSeriesAnalysis a;
    a.levels = AnalyzeWaveform(object, extended);
    const SSeriesTimeBase base = SeriesTimeBase(object.samplingRate, object.sampleCount, object.calibrationOffset);
    if (!object.waveform.empty() && base.dt > 0) {
        // The measured time is divided by 100, shifted by t0 and divided by dt, then truncated to
        // a sample index. The dt > 0 guard avoids a division by zero, and an empty waveform leaves
        // falling false.
        const int sample = static_cast<int>((object.measuredTime1 / 100.0 - base.t0) / base.dt);
        a.falling = !IsFirstArrivalRising(object, extended, sample);
    }
    // The suggestion is measured against the zero level just found.
    if (suggest) a.pick = PickFirstArrival(object, a.levels.zeroLevel);
    return a;
}

const SSeriesAnalysis& CSeriesAnalysisMemo::Of(const TObject& object, bool extended, bool suggest)
{
    // The object is copied whole, so any changed field or sample forces a new analysis.
    if (!valid_ || extended != extended_ || suggest != suggest_ || !SameObjectValues(object, object_)) {
        value_ = AnalyzeSeries(object, extended, suggest);
        object_ = object;
        extended_ = extended;
        suggest_ = suggest;
        valid_ = true;
    }
    return value_;
}
