#pragma once
// Zero line and signal extremes of an object's waveform, and the direction of
// its first arrival, for the waveform views. Sample values are 12-bit counts.
// Negative indexes throw std::invalid_argument like every list accessor.

class CSonarkData;
struct TObject;

struct SWaveformLevels {
    int zeroLevel = 2048;
    int minimum = 0;
    int maximum = 4095;
};

/// Levels of one object. `extended` (Lab+ data) takes the zero line the
/// instrument reported; otherwise it is the median of the samples in the
/// first half of the time before the first arrival (at most 49, an odd
/// number), or 2048 when there are too few. Extremes are taken over the
/// samples the instrument reported; with none they keep 0 and 4095.
SWaveformLevels AnalyzeWaveform(const TObject& object, bool extended);
/// The same for object `index` of `list`, extended when its document is;
/// the defaults beyond the end.
SWaveformLevels AnalyzeWaveform(const CSonarkData& list, int index);
/// The zero line of object `index` alone (as AnalyzeWaveform has it), for
/// callers that need no extremes.
int ZeroLevel(const CSonarkData& list, int index);

/// True when the signal rises at `sample`: Lab+ data says so itself;
/// otherwise the next few samples (fewer for higher probe frequencies) vote.
/// False for a sample outside the waveform.
bool IsFirstArrivalRising(const TObject& object, bool extended, int sample);
bool IsFirstArrivalRising(const CSonarkData& list, int index, int sample);
