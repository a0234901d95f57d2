/*
 * Builds one constant table that describes every measurement-object field, and checks it at
 * compile time. Each entry joins an enumeration value to plain function pointers: readers that
 * turn a TObject member into the listed variant, readers that fetch a row's shown number through
 * CSonarkData by index, and sort keys. Static assertions tie the table to the enumeration order,
 * so lookups can index it directly. They also check that names and JSON keys are unique, that each
 * sort mode belongs to one grid column, and that each view lists its fields once, each with what
 * that view needs. The exported functions read this table and convert the velocity between its
 * in-memory and stored forms.
 */
#include "data/ObjectFields.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/SonarkData.h"
#include "data/TestPoint.h"
#include "resources/StringIds.h"

namespace {

using F = NObjectField;

// --- stored values --------------------------------------------------------------------------

template <auto Member>
TStoredValue Whole(const TObject& o)
{
    // Widening every integral member, signed or unsigned and of any width, to int64 puts all of
    // them in one variant alternative, so listings need only one case for whole numbers.
    return static_cast<std::int64_t>(o.*Member);
}

// Used for the members held as floating point (Poisson's ratio, E-modulus, density, second
// velocity), which land in the double alternative.
template <auto Member>
TStoredValue Real(const TObject& o)
{
    return static_cast<double>(o.*Member);
}

// Text members go into the u16string alternative, so the member's type must convert to it.
template <auto Member>
TStoredValue Words(const TObject& o)
{
    return o.*Member;
}

// GUIDs as braced upper-case text, as the file holds them.
template <auto Member>
TStoredValue GuidText(const TObject& o)
{
    return (o.*Member).ToString();
}

// Listed as text rather than as a number, in the form the version's own ToString gives.
TStoredValue VersionText(const TObject& o)
{
    return o.version.ToString(4);
}

// The listed value is the file's form, with the correction factor, not the in-memory velocity. The
// uint32 result always fits the int64 alternative.
TStoredValue StoredVelocity(const TObject& o)
{
    return std::int64_t{CorrectedVelocity(o)};
}

// --- numbers shown, in the object's own units ----------------------------------------------

template <auto Member, int Divisor>
double Scaled(const CSonarkData& list, int index)
{
    // A row index with no object gives 0.0 instead of dereferencing null.
    const TObject* o = list.GetObject(index);
    // The raw member is a scaled integer. For example, a correction factor of 105 with Divisor 100
    // shows 1.05, and a temperature of 235 with Divisor 10 shows 23.5.
    return o ? (o->*Member) / static_cast<double>(Divisor) : 0.0;
}

// Times go through the list's own getters rather than Scaled, so any handling those getters apply
// stays in one place.
double Time1Us(const CSonarkData& list, int index)
{
    return list.GetTime1Us(index);
}

double Time2Us(const CSonarkData& list, int index)
{
    return list.GetTime2Us(index);
}

// These shown readers all pass false to the list's getters, matching the object's own units that
// the shown value is defined in.
double ShownDistance(const CSonarkData& list, int index)
{
    return list.GetDistance(index, false);
}

double ShownCrackDepth(const CSonarkData& list, int index)
{
    return list.GetCrackDepth(index, false);
}

double ShownVelocity(const CSonarkData& list, int index)
{
    return list.GetVelocity(index, false);
}

double ShownStrength(const CSonarkData& list, int index)
{
    return list.GetStrength(index, false, 4);
}

// Test point coordinates are converted with PointLength according to the object's unit system. A
// missing object gives 0.0.
template <auto Member>
double ShownCoordinate(const CSonarkData& list, int index)
{
    const TObject* o = list.GetObject(index);
    return o ? PointLength(o->*Member, o->unitSystem) : 0.0;
}

// --- sort keys ------------------------------------------------------------------------------

template <auto Member>
std::int64_t Key(const TObject& o)
{
    // The plain numeric sort key: the stored integer itself, so sorting needs no scaling.
    return o.*Member;
}

// The velocity as the grid shows it, so that rows that look equal sort by their id.
std::int64_t ShownVelocityKey(const TObject& o)
{
    // llround rounds half away from zero, and the product is taken before rounding, so the key
    // follows the displayed value rather than the raw stored integer.
    return std::llround(EffectiveVelocity(o) * LengthFactor(o, false));
}

// Designated initializers must follow SObjectField's member order. Members left out take their
// defaults: null functions, heading 0, smKeep and NJsonForm::none. The entry for each enumeration
// value must sit at that value's position, which the assertion below enforces. A new field
// therefore goes in at the place its enumerator has.
constexpr std::array<SObjectField, kObjectFieldCount> kFields{{
    {.field = F::version, .name = "version", .stored = VersionText, .jsonKey = "version", .json = NJsonForm::plain},
    {.field = F::deviceName,
     .name = "deviceName",
     .stored = Words<&TObject::deviceName>,
     .jsonKey = "instrument/deviceName",
     .json = NJsonForm::plain},
    {.field = F::serialNumber,
     .name = "serialNumber",
     .stored = Words<&TObject::serialNumber>,
     .jsonKey = "instrument/serialNumber",
     .json = NJsonForm::plain},
    {.field = F::softwareVersion,
     .name = "softwareVersion",
     .stored = Words<&TObject::softwareVersion>,
     .jsonKey = "instrument/softwareVersion",
     .json = NJsonForm::plain},
    {.field = F::hardwareRevision, .name = "hardwareRevision", .stored = Words<&TObject::hardwareRevision>},
    {.field = F::signature, .name = "signature", .stored = Words<&TObject::signature>},
    {.field = F::objectId,
     .name = "objectId",
     .stored = Whole<&TObject::objectId>,
     .text = ObjectIdText,
     .heading = StringId::columnId,
     .numeric = true,
     .ascending = smIdAscending,
     .descending = smIdDescending,
     .sortKey = Key<&TObject::objectId>,
     .jsonKey = "id",
     .json = NJsonForm::plain,
     .csv = {u"ID                ", 18}},
    {.field = F::comment,
     .name = "comment",
     .stored = Words<&TObject::comment>,
     .jsonKey = "comment",
     .json = NJsonForm::plain},
    {.field = F::name,
     .name = "name",
     .stored = Words<&TObject::name>,
     .text = NameText,
     .heading = StringId::columnName,
     .ascending = smNameAscending,
     .descending = smNameDescending,
     .jsonKey = "name",
     .json = NJsonForm::plain,
     .csv = {u"Name              ", 18}},
    {.field = F::dateTime,
     .name = "dateTime",
     .stored = Whole<&TObject::dateTime>,
     .heading = StringId::columnDateTime,
     .ascending = smDateAscending,
     .descending = smDateDescending,
     .sortKey = Key<&TObject::dateTime>,
     .jsonKey = "dateTime",
     .json = NJsonForm::composed,
     .csv = {u"Date & Time       ", 18}},
    {.field = F::correctionFactor,
     .name = "correctionFactor",
     .stored = Whole<&TObject::correctionFactor>,
     .text = CorrectionFactorText,
     .shown = Scaled<&TObject::correctionFactor, 100>,
     .heading = StringId::columnCorrection,
     .numeric = true,
     .ascending = smCorrectionAscending,
     .descending = smCorrectionDescending,
     .sortKey = Key<&TObject::correctionFactor>,
     .jsonKey = "correctionFactor",
     .json = NJsonForm::quantity,
     .csv = {u"Correction Factor ", 18}},
    {.field = F::crackDepth,
     .name = "crackDepth",
     .stored = Whole<&TObject::crackDepth>,
     .text = CrackDepthText,
     .unit = NValueUnit::length,
     .shown = ShownCrackDepth,
     .heading = StringId::columnCrackDepth,
     .numeric = true,
     .ascending = smCrackDepthAscending,
     .descending = smCrackDepthDescending,
     .sortKey = Key<&TObject::crackDepth>,
     .jsonKey = "crackDepth",
     .json = NJsonForm::quantity,
     .csv = {u"Crack Depth [m]   ", 18}},
    {.field = F::gain,
     .name = "gain",
     .stored = Whole<&TObject::gain>,
     .text = GainText,
     .jsonKey = "gain",
     .json = NJsonForm::code,
     .csv = {u"Gain           ", 15},
     .csvExtended = {u"Gain     ", 9}},
    {.field = F::distance,
     .name = "distance",
     .stored = Whole<&TObject::distance>,
     .text = DistanceText,
     .unit = NValueUnit::length,
     .shown = ShownDistance,
     .heading = StringId::columnDistance,
     .numeric = true,
     .ascending = smDistanceAscending,
     .descending = smDistanceDescending,
     .sortKey = Key<&TObject::distance>,
     .jsonKey = "distance",
     .json = NJsonForm::quantity,
     .csv = {u" Distance [m]     ", 18}},
    {.field = F::measurementType,
     .name = "measurementType",
     .stored = Whole<&TObject::measurementType>,
     .text = MeasurementTypeText,
     .heading = StringId::columnMeasurementType,
     .ascending = smTypeAscending,
     .descending = smTypeDescending,
     .sortKey = Key<&TObject::measurementType>,
     .jsonKey = "measurementType",
     .json = NJsonForm::code,
     .csv = {u"Measurement Type  ", 18}},
    {.field = F::probeFrequency,
     .name = "probeFrequency",
     .stored = Whole<&TObject::probeFrequency>,
     .text = ProbeFrequencyText,
     .jsonKey = "probe",
     .json = NJsonForm::composed,
     .csv = {u"Frequency [kHz]     ", 20}},
    {.field = F::velocity,
     .name = "velocity",
     .stored = Whole<&TObject::velocity>,
     .text = VelocityText,
     .unit = NValueUnit::velocity,
     .shown = ShownVelocity,
     .heading = StringId::columnVelocity,
     .numeric = true,
     .ascending = smVelocityAscending,
     .descending = smVelocityDescending,
     .sortKey = ShownVelocityKey,
     .jsonKey = "velocity",
     .json = NJsonForm::quantity,
     .csv = {u"Velocity [m/s]    ", 18}},
    {.field = F::correctedVelocity, .name = "correctedVelocity", .stored = StoredVelocity},
    {.field = F::measuredTime1,
     .name = "measuredTime1",
     .stored = Whole<&TObject::measuredTime1>,
     .unit = NValueUnit::microseconds,
     .shown = Scaled<&TObject::measuredTime1, 100>,
     .jsonKey = "measuredTime1",
     .json = NJsonForm::quantity},
    {.field = F::time1,
     .name = "time1",
     .stored = Whole<&TObject::time1>,
     .text = Time1Text,
     .unit = NValueUnit::microseconds,
     .shown = Time1Us,
     .heading = StringId::columnTime1,
     .numeric = true,
     .ascending = smTime1Ascending,
     .descending = smTime1Descending,
     .sortKey = Key<&TObject::time1>,
     .jsonKey = "time1",
     .json = NJsonForm::quantity,
     .csv = {u"Time 1 [µs]       ", 18}},
    {.field = F::time2,
     .name = "time2",
     .stored = Whole<&TObject::time2>,
     .text = Time2Text,
     .unit = NValueUnit::microseconds,
     .shown = Time2Us,
     .heading = StringId::columnTime2,
     .numeric = true,
     .ascending = smTime2Ascending,
     .descending = smTime2Descending,
     .sortKey = Key<&TObject::time2>,
     .jsonKey = "time2",
     .json = NJsonForm::quantity,
     .csv = {u"Time 2 [µs]       ", 18}},
    {.field = F::pulseAmplitude,
     .name = "pulseAmplitude",
     .stored = Whole<&TObject::pulseAmplitude>,
     .text = AmplitudeText,
     .jsonKey = "pulseAmplitude",
     .json = NJsonForm::code,
     .csv = {u"Amplitude [V]     ", 18}},
    {.field = F::pulseLength,
     .name = "pulseLength",
     .stored = Whole<&TObject::pulseLength>,
     .text = PulseLengthText,
     .unit = NValueUnit::microseconds,
     .shown = Scaled<&TObject::pulseLength, 10>,
     .jsonKey = "pulseLength",
     .json = NJsonForm::quantity},
    {.field = F::unitSystem,
     .name = "unitSystem",
     .stored = Whole<&TObject::unitSystem>,
     .text = UnitSystemText,
     .jsonKey = "unitSystem",
     .json = NJsonForm::code},
    {.field = F::distanceFromVelocity, .name = "distanceFromVelocity", .stored = Whole<&TObject::distanceFromVelocity>},
    {.field = F::calibrationTime,
     .name = "calibrationTime",
     .stored = Whole<&TObject::calibrationTime>,
     .text = CalibrationTimeText,
     .unit = NValueUnit::microseconds,
     .shown = Scaled<&TObject::calibrationTime, 100>,
     .csv = {u"Calibration Time [µs] ", 22}},
    {.field = F::calibrationOffset,
     .name = "calibrationOffset",
     .stored = Whole<&TObject::calibrationOffset>,
     .text = CalibrationOffsetText,
     .unit = NValueUnit::microseconds,
     .shown = Scaled<&TObject::calibrationOffset, 100>,
     .csv = {u"Calibration Time Offset [µs] ", 29}},
    {.field = F::actualAmplitude, .name = "actualAmplitude", .stored = Whole<&TObject::actualAmplitude>},
    {.field = F::actualGain, .name = "actualGain", .stored = Whole<&TObject::actualGain>},
    {.field = F::sampleCount, .name = "sampleCount", .stored = Whole<&TObject::sampleCount>},
    {.field = F::waveform, .name = "waveform", .jsonKey = "samples", .json = NJsonForm::composed},
    {.field = F::samplingRate, .name = "samplingRate", .stored = Whole<&TObject::samplingRate>},
    {.field = F::reserved, .name = "reserved", .stored = Whole<&TObject::reserved>},
    {.field = F::expanded, .name = "expanded", .stored = Whole<&TObject::expanded>},
    {.field = F::guid,
     .name = "guid",
     .stored = GuidText<&TObject::guid>,
     .jsonKey = "guid",
     .json = NJsonForm::plain},
    {.field = F::zeroLevel, .name = "zeroLevel", .stored = Whole<&TObject::zeroLevel>},
    {.field = F::risingFirstArrival, .name = "risingFirstArrival", .stored = Whole<&TObject::risingFirstArrival>},
    {.field = F::temperature,
     .name = "temperature",
     .stored = Whole<&TObject::temperature>,
     .text = TemperatureText,
     .unit = NValueUnit::celsius,
     .shown = Scaled<&TObject::temperature, 10>,
     .heading = StringId::columnTemperature,
     .numeric = true,
     .ascending = smTemperatureAscending,
     .descending = smTemperatureDescending,
     .sortKey = Key<&TObject::temperature>,
     .jsonKey = "temperature",
     .json = NJsonForm::quantity,
     .csv = {u"Ambient Temperature [°C]  ", 26}},
    {.field = F::compressiveStrength,
     .name = "compressiveStrength",
     .stored = Whole<&TObject::compressiveStrength>,
     .text = StrengthText,
     .unit = NValueUnit::strength,
     .shown = ShownStrength,
     .heading = StringId::columnStrength,
     .numeric = true,
     .ascending = smStrengthAscending,
     .descending = smStrengthDescending,
     .sortKey = Key<&TObject::compressiveStrength>,
     .jsonKey = "strength",
     .json = NJsonForm::quantity,
     .csv = {u"Compressive Strength [MPa]  ", 28}},
    {.field = F::strengthUnit,
     .name = "strengthUnit",
     .stored = Whole<&TObject::strengthUnit>,
     .text = StrengthUnitText,
     .jsonKey = "strengthUnit",
     .json = NJsonForm::code},
    {.field = F::curve,
     .name = "curve",
     .text = CurveText,
     .heading = StringId::columnCurve,
     .jsonKey = "curve",
     .json = NJsonForm::composed,
     .csv = {u"Conversion Curve  ", 18}},
    {.field = F::reboundValue,
     .name = "reboundValue",
     .stored = Whole<&TObject::reboundValue>,
     .text = ReboundText,
     .shown = Scaled<&TObject::reboundValue, 10>,
     .heading = StringId::columnRebound,
     .numeric = true,
     .ascending = smReboundAscending,
     .descending = smReboundDescending,
     .sortKey = Key<&TObject::reboundValue>,
     .jsonKey = "rebound",
     .json = NJsonForm::quantity,
     .csv = {u"Rebound Value  ", 15}},
    {.field = F::inSummary,
     .name = "inSummary",
     .stored = Whole<&TObject::inSummary>,
     .text = InSummaryText,
     .heading = StringId::columnInSummary,
     .jsonKey = "inSummary",
     .json = NJsonForm::flag},
    {.field = F::poissonsRatio,
     .name = "poissonsRatio",
     .stored = Real<&TObject::poissonsRatio>,
     .text = PoissonText,
     .csv = {u"Poisson's Ratio ", 16}},
    {.field = F::eModulus,
     .name = "eModulus",
     .stored = Real<&TObject::eModulus>,
     .text = EModulusText,
     .csv = {u"E-Modulus [MPa] ", 16}},
    {.field = F::density,
     .name = "density",
     .stored = Real<&TObject::density>,
     .text = DensityText,
     .csv = {u"Density [kg/m3] ", 16}},
    {.field = F::velocity2,
     .name = "velocity2",
     .stored = Real<&TObject::velocity2>,
     .text = Velocity2Text,
     .unit = NValueUnit::velocity,
     .csv = {u"Velocity 2 [m/s] ", 17}},
    {.field = F::time2Off, .name = "time2Off", .stored = Whole<&TObject::time2Off>},
    {.field = F::linkedGuid, .name = "linkedGuid", .stored = GuidText<&TObject::linkedGuid>},
    {.field = F::eModulusUnit, .name = "eModulusUnit", .stored = Whole<&TObject::eModulusUnit>},
    {.field = F::densityUnit, .name = "densityUnit", .stored = Words<&TObject::densityUnit>},
    // The test point: no sort orders, since the sort mode is stored in the
    // project's object lists, where readers of the older layout read it.
    {.field = F::element,
     .name = "element",
     .stored = Words<&TObject::element>,
     .text = ElementText,
     .heading = StringId::columnElement,
     .jsonKey = "testPoint/element",
     .json = NJsonForm::plain},
    {.field = F::pointX,
     .name = "pointX",
     .stored = Whole<&TObject::pointX>,
     .text = PointXText,
     .unit = NValueUnit::length,
     .shown = ShownCoordinate<&TObject::pointX>,
     .heading = StringId::columnPointX,
     .numeric = true,
     .jsonKey = "testPoint/x",
     .json = NJsonForm::quantity},
    {.field = F::pointY,
     .name = "pointY",
     .stored = Whole<&TObject::pointY>,
     .text = PointYText,
     .unit = NValueUnit::length,
     .shown = ShownCoordinate<&TObject::pointY>,
     .heading = StringId::columnPointY,
     .numeric = true,
     .jsonKey = "testPoint/y",
     .json = NJsonForm::quantity},
}};

// --- what the compiler can check of the table --------------------------------------------------

constexpr bool InEnumerationOrder()
{
    // Compares each entry's field with its position. The first mismatch, such as an entry inserted
    // out of order, fails the build.
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (kFields[i].field != static_cast<NObjectField>(i)) return false;
    return true;
}
static_assert(InEnumerationOrder(), "one entry per field, in the order of NObjectField");

// Indexes the array directly with no bounds check, relying on the order assertion. Every caller
// here passes fields taken from the view lists, which hold only enumerators.
constexpr const SObjectField& Entry(NObjectField f)
{
    return kFields[static_cast<std::size_t>(f)];
}

// A compile-time pairwise comparison over all entries, in quadratic time, run only by the
// assertions.
template <class Key>
constexpr bool Unique(Key key)
{
    // Empty keys are skipped, so the many fields without a JSON key do not count as duplicates of
    // each other. A non-empty key never equals an empty one, so checking only the first of the
    // pair is enough.
    for (std::size_t i = 0; i < kFields.size(); ++i)
        for (std::size_t j = i + 1; j < kFields.size(); ++j)
            if (!key(kFields[i]).empty() && key(kFields[i]) == key(kFields[j])) return false;
    return true;
}
static_assert(Unique([](const SObjectField& f) { return f.name; }), "field names are unique");
static_assert(Unique([](const SObjectField& f) { return f.jsonKey; }), "JSON keys are unique");

// Every sort mode orders by exactly one field, a grid column. (Whether the
// functions are there the compiler cannot tell: the tests check them.)
constexpr bool SortModesAreOneEach()
{
    // For every mode in the range, counts how many ascending and descending slots across all
    // fields name it. A mode left out, or given to two fields, makes the count differ from one.
    for (int mode = smIdAscending; mode <= smReboundDescending; ++mode) {
        int fields = 0;
        for (const SObjectField& f : kFields) fields += (f.ascending == mode) + (f.descending == mode);
        if (fields != 1) return false;
    }
    for (const SObjectField& f : kFields) {
        // A field has both orders or neither. An entry with only an ascending order fails here.
        if ((f.ascending == smKeep) != (f.descending == smKeep)) return false;
        // A sortable field must be a grid column. For example, giving gain a sort order would
        // fail, because kGrid does not list gain.
        if (f.ascending != smKeep && GridColumnOf(f.field) < 0) return false;
    }
    return true;
}
static_assert(SortModesAreOneEach(), "sort modes 1 to 26 each order by one grid column");

// Each list names a field once, and what it shows the field has.
template <class Has>
constexpr bool ViewShows(NFieldView view, Has has)
{
    // The lists checked are the full ones, as for an extended project, so the basic lists, being
    // subsets of them, are covered too.
    const auto fields = ViewFields(view);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The inner loop rejects a field listed twice in one view. The predicate then checks the
        // field's own entry.
        for (std::size_t j = i + 1; j < fields.size(); ++j)
            if (fields[i] == fields[j]) return false;
        if (!has(Entry(fields[i]))) return false;
    }
    return true;
}
// Heading 0 means a field is never a column, so every field that a column view lists must carry a
// real string id.
constexpr bool HasHeading(const SObjectField& f)
{
    return f.heading != 0;
}
static_assert(ViewShows(NFieldView::grid, HasHeading), "grid columns: once each, with a heading");
static_assert(ViewShows(NFieldView::gridTestPoints, HasHeading), "test point columns: once each, with a heading");
static_assert(ViewShows(NFieldView::table, HasHeading), "table columns: once each, with a heading");
static_assert(ViewShows(NFieldView::report, HasHeading), "report columns: once each, with a heading");
// An export column needs both heading text and a dash count above zero, otherwise the rule line
// under it would be missing or empty.
static_assert(ViewShows(NFieldView::csv, [](const SObjectField& f) { return f.csv.dashes > 0 && !f.csv.text.empty(); }),
              "export columns: once each, with a heading");
static_assert(ViewShows(NFieldView::json, [](const SObjectField& f) { return f.json != NJsonForm::none; }),
              "JSON view: once each, with a form");

// Every field with a JSON form is in the view, under a key.
constexpr bool JsonViewIsComplete()
{
    // Checked in both directions: ViewShows already requires every listed field to have a form,
    // and this requires every field with a form to be listed.
    const auto view = ViewFields(NFieldView::json);
    for (const SObjectField& f : kFields) {
        const bool listed = std::find(view.begin(), view.end(), f.field) != view.end();
        // A listed field must have a non-empty JSON key and an unlisted one an empty key. For
        // example, a form given to gain with its key removed fails here.
        if (listed != (f.json != NJsonForm::none) || listed == f.jsonKey.empty()) return false;
    }
    return true;
}
static_assert(JsonViewIsComplete(), "the JSON view lists every field with a form");

}  // namespace

// The span refers to the static constexpr array, so it stays valid for the whole run.
std::span<const SObjectField> ObjectFieldTable()
{
    return kFields;
}

// Because of the order assertion, the enumerator's value is the entry's index. at throws
// std::out_of_range for a value past the table, such as one cast from a stray byte.
const SObjectField& FieldOf(NObjectField field)
{
    return kFields.at(static_cast<std::size_t>(field));
}

const SObjectField* FieldSortedBy(int mode)
{
    // Entries without sort orders hold smKeep in both slots, so without this check the loop would
    // return the first such field (version) for smKeep.
    if (mode == smKeep) return nullptr;
    // A linear search. The compile-time check guarantees at most one match for modes in the
    // checked range, and a mode outside it falls through to null.
    for (const SObjectField& f : kFields)
        if (f.ascending == mode || f.descending == mode) return &f;
    return nullptr;
}

// Keeps the view's order and only drops the extended fields for a basic project. For example, the
// basic grid loses temperature, compressiveStrength, curve and reboundValue, keeping 10 of its 14
// columns, the same count ViewColumnCount gives.
std::vector<NObjectField> ViewColumns(NFieldView view, bool extended)
{
    std::vector<NObjectField> columns;
    for (const NObjectField f : ViewFields(view))
        if (extended || !IsExtendedField(f)) columns.push_back(f);
    return columns;
}

// The correction factor is a percentage. A velocity of 4000 with factor 105 gives 4000 × 105 / 100
// + 0.5 = 4200.5, which truncates to 4200, so adding 0.5 rounds half up.
std::uint32_t CorrectedVelocity(const TObject& o)
{
    const double v = static_cast<double>(o.velocity) * o.correctionFactor / 100.0 + 0.5;
    // Clamping before the cast keeps the conversion to uint32 inside its range. An out-of-range
    // double-to-integer conversion is undefined.
    return v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
}

// The inverse of CorrectedVelocity. Stored 4200 with factor 105 gives 4200 / 105 × 100 + 0.5 =
// 4000.5, which becomes 4000, recovering the value from the example above.
std::uint32_t UncorrectedVelocity(std::uint32_t stored, std::uint16_t factor)
{
    // Factor 100 changes nothing, and factor 0 would divide by zero, so both return the stored
    // value unchanged.
    if (factor == 100 || factor == 0) return stored;
    const double v = static_cast<double>(stored) / factor * 100.0 + 0.5;
    // The same clamp as in CorrectedVelocity. A small factor can blow the value up, for example
    // stored 4294967295 with factor 50.
    return v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
}
