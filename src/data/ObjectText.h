#pragma once
// Texts of one object's values as the grid, the detail rows and the text
// export show them. Every formatter takes the list, the object's index and
// two flags:
//   metric   - values in metric units regardless of the object's unit system
//              (the export);
//   withUnit - append the unit text after one blank (the grid).
// An index at or beyond the end gives an empty text; a negative index throws
// std::invalid_argument like every list accessor. Formatting never changes
// the list. User-interface thread only.

#include <cstdint>
#include <string>
#include <string_view>

class CSonarkData;
struct TObject;

/// The text of a value that an object does not have (strength of a Crack
/// measurement, an object without curve).
inline constexpr std::u16string_view kNoValueText = u"--";

/// The units values are shown in. Lengths and velocities follow the
/// object's unit system (metres or feet), strengths its strength unit;
/// `metric` shows them in metres and MPa whatever the object's choice.
enum class NValueUnit : std::uint8_t { none, microseconds, length, velocity, celsius, strength };

/// The unit text of `unit` for object `o`; empty for none and for a unit
/// system without a length unit (a velocity then keeps its "/s").
std::u16string UnitText(NValueUnit unit, const TObject& o, bool metric);

/// The object's ID ("%d").
std::u16string ObjectIdText(const CSonarkData& list, int index, bool metric, bool withUnit);
/// The object's name as it is.
std::u16string NameText(const CSonarkData& list, int index, bool metric, bool withUnit);

std::u16string Time1Text(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string Time2Text(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string VelocityText(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string DistanceText(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string CrackDepthText(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string CorrectionFactorText(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string TemperatureText(const CSonarkData& list, int index, bool metric, bool withUnit);
/// "--" for Surface and Crack and for an object without a curve. The value
/// is the object's own: the document refreshes it when the library changes.
std::u16string StrengthText(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string CurveText(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string ReboundText(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string PulseLengthText(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string CalibrationTimeText(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string CalibrationOffsetText(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string GainText(const CSonarkData& list, int index, bool metric, bool withUnit);
/// For an amplitude code without a text (see PulseAmplitudeCodeText) the
/// result is `unchanged`: callers that refresh a shown text pass it in.
std::u16string AmplitudeText(const CSonarkData& list, int index, bool metric, bool withUnit,
                             std::u16string_view unchanged);
/// The same, empty for an amplitude code without a text.
std::u16string AmplitudeText(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string ProbeFrequencyText(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string DensityText(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string Velocity2Text(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string PoissonText(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string EModulusText(const CSonarkData& list, int index, bool metric, bool withUnit);
/// The type's name from the string table; empty for codes beyond 6.
std::u16string MeasurementTypeText(const CSonarkData& list, int index, bool metric, bool withUnit);
/// The same for a type code.
std::u16string MeasurementTypeName(std::uint8_t type);

/// The length unit of the object's unit system ("m", "ft"; empty for others).
std::u16string UnitSystemText(const CSonarkData& list, int index, bool metric, bool withUnit);
/// The name of the object's strength unit ("MPa", "psi"; empty for unknown codes).
std::u16string StrengthUnitText(const CSonarkData& list, int index, bool metric, bool withUnit);
/// "yes" (string table) for an object in the summary, else empty.
std::u16string InSummaryText(const CSonarkData& list, int index, bool metric, bool withUnit);

/// The test point's element; empty for an object without a test point.
std::u16string ElementText(const CSonarkData& list, int index, bool metric, bool withUnit);
/// The test point's x and y ("%0.3f" in the length unit); "--" without a test point.
std::u16string PointXText(const CSonarkData& list, int index, bool metric, bool withUnit);
std::u16string PointYText(const CSonarkData& list, int index, bool metric, bool withUnit);

/// Probe frequency of the object in Hz; -1 for an unknown code or beyond the end.
int ProbeFrequencyHz(const CSonarkData& list, int index);
