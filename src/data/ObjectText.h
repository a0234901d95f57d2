#pragma once
// Texts of one object's values as the grid, the detail rows and the text
// export show them. Every formatter takes the list, the object's index and
// two flags:
//   metric   - values in metric units regardless of the object's unit system
//              (the export);
//   withUnit - append the unit text after one blank (the grid).
// An index at or beyond the end gives an empty text; a negative index throws
// std::invalid_argument like every list accessor. User-interface thread only.

#include <string>
#include <string_view>

class CSonarkData;

std::u16string Time1Text(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string Time2Text(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string VelocityText(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string DistanceText(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string CrackDepthText(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string CorrectionFactorText(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string TemperatureText(CSonarkData& list, int index, bool metric, bool withUnit);
/// Refreshes the object's curve from the library and its strength first, so
/// a renamed or deleted curve shows at once ("0.0", then "--" from the next
/// call on, since the object is left without a curve).
std::u16string StrengthText(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string CurveText(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string ReboundText(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string PulseLengthText(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string CalibrationTimeText(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string CalibrationOffsetText(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string GainText(CSonarkData& list, int index, bool metric, bool withUnit);
/// For an amplitude code without a text (see PulseAmplitudeCodeText) the
/// result is `unchanged`: callers that refresh a shown text pass it in.
std::u16string AmplitudeText(CSonarkData& list, int index, bool metric, bool withUnit,
                             std::u16string_view unchanged = {});
std::u16string ProbeFrequencyText(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string DensityText(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string Velocity2Text(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string PoissonText(CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string EModulusText(CSonarkData& list, int index, bool metric, bool withUnit);
/// The type's name from the string table; empty for codes beyond 6.
std::u16string MeasurementTypeText(CSonarkData& list, int index, bool metric, bool withUnit);

/// Probe frequency of the object in Hz; -1 for an unknown code or beyond the end.
int ProbeFrequencyHz(const CSonarkData& list, int index);
