#include "ObjectView.h"

#include "CliDates.h"
#include "CliSettings.h"
#include "base/Text.h"
#include "data/ObjectText.h"
#include "data/ProjectFile.h"
#include "data/SonarkData.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

constexpr int kInSummaryHeader = 60517;
constexpr int kInSummaryMark = 60518;

using L = long long;
using FText = std::u16string (*)(const CSonarkData&, int, bool, bool);

const NObjectColumn kTableColumns[] = {NObjectColumn::id,       NObjectColumn::name,     NObjectColumn::dateTime,
                                       NObjectColumn::measurementType, NObjectColumn::time1,
                                       NObjectColumn::distance, NObjectColumn::velocity, NObjectColumn::strength};

bool Numeric(NObjectColumn c)
{
    return c == NObjectColumn::id || c == NObjectColumn::time1 || c == NObjectColumn::distance ||
           c == NObjectColumn::velocity || c == NObjectColumn::strength;
}

std::string Utf8(const std::u16string& text)
{
    return Text::ToUtf8(text);
}

std::string Shown(FText text, const CSonarkData& list, int index)
{
    return Utf8(text(list, index, false, true));
}

// A measured quantity: stored integer, value in the shown unit, the unit, the grid's text.
ordered_json Quantity(L stored, double value, const std::u16string& unit, const std::string& text)
{
    return {{"stored", stored}, {"value", value}, {"unit", Utf8(unit)}, {"text", text}};
}

// A code with its text.
ordered_json Coded(L stored, const std::string& text)
{
    return {{"stored", stored}, {"text", text}};
}

std::u16string LengthUnit(const TObject& o)
{
    return LengthUnitName(o.unitSystem);
}

void AddMeasurement(ordered_json& v, const CSonarkData& list, int i, const TObject& o)
{
    v["time1"] = Quantity(o.time1, list.GetTime1Us(i), u"µs", Shown(Time1Text, list, i));
    v["measuredTime1"] = {{"stored", L{o.measuredTime1}}, {"value", o.measuredTime1 / 100.0}, {"unit", "µs"}};
    v["time2"] = Quantity(o.time2, list.GetTime2Us(i), u"µs", Shown(Time2Text, list, i));
    v["distance"] = Quantity(o.distance, list.GetDistance(i, false), LengthUnit(o), Shown(DistanceText, list, i));
    v["velocity"] =
        Quantity(o.velocity, list.GetVelocity(i, false), LengthUnit(o) + u"/s", Shown(VelocityText, list, i));
    v["crackDepth"] =
        Quantity(o.crackDepth, list.GetCrackDepth(i, false), LengthUnit(o), Shown(CrackDepthText, list, i));
    v["correctionFactor"] = {{"stored", L{o.correctionFactor}},
                             {"value", o.correctionFactor / 100.0},
                             {"text", Shown(CorrectionFactorText, list, i)}};
    v["unitSystem"] = Coded(o.unitSystem, Utf8(LengthUnit(o)));
}

void AddExtended(ordered_json& v, const CSonarkData& list, int i, const TObject& o)
{
    const bool extended = o.version >= ExtendedDataVersion();
    const std::string strength = Shown(StrengthText, list, i);
    const std::string rebound = Shown(ReboundText, list, i);
    v["temperature"] = extended ? Quantity(o.temperature, o.temperature / 10.0, u"°C", Shown(TemperatureText, list, i))
                                : ordered_json(nullptr);
    v["strength"] = extended ? ordered_json{{"stored", L{o.compressiveStrength}},
                                            {"value", strength == "--" ? ordered_json(nullptr)
                                                                        : ordered_json(list.GetStrength(i, false, 4))},
                                            {"unit", Utf8(StrengthUnitName(o.strengthUnit))},
                                            {"text", strength}}
                             : ordered_json(nullptr);
    v["strengthUnit"] = extended ? Coded(o.strengthUnit, Utf8(StrengthUnitName(o.strengthUnit))) : ordered_json(nullptr);
    v["curve"] = extended ? ordered_json{{"type", L{o.curve.type}},
                                         {"name", o.curve.type == ctNone ? ordered_json(nullptr)
                                                                         : ordered_json(Utf8(o.curve.name))},
                                         {"text", Shown(CurveText, list, i)}}
                          : ordered_json(nullptr);
    v["rebound"] = extended ? ordered_json{{"stored", L{o.reboundValue}},
                                           {"value", rebound == "--" ? ordered_json(nullptr)
                                                                      : ordered_json(o.reboundValue / 10.0)},
                                           {"text", rebound}}
                            : ordered_json(nullptr);
}

void AddInstrumentSettings(ordered_json& v, const CSonarkData& list, int i, const TObject& o)
{
    v["pulseAmplitude"] = Coded(o.pulseAmplitude, Utf8(AmplitudeText(list, i, false, true)));
    v["gain"] = Coded(o.gain, Shown(GainText, list, i));
    v["probe"] = {{"stored", L{o.probeFrequency}},
                  {"text", Shown(ProbeFrequencyText, list, i)},
                  {"hz", ProbeFrequencyHz(list, i)}};
    v["pulseLength"] = Quantity(o.pulseLength, o.pulseLength / 10.0, u"µs", Shown(PulseLengthText, list, i));
}

}  // namespace

std::vector<STableColumn> ObjectTableColumns(bool extended)
{
    std::vector<STableColumn> columns;
    for (NObjectColumn c : kTableColumns)
        if (extended || c != NObjectColumn::strength) columns.push_back({Utf8(ColumnHeader(c)), Numeric(c)});
    columns.push_back({Utf8(Strings::Load(kInSummaryHeader)), false});
    return columns;
}

std::vector<std::string> ObjectTableRow(const CSonarkData& list, int index, bool extended,
                                        const SDateTimePictures& pictures)
{
    std::vector<std::string> row;
    for (NObjectColumn c : kTableColumns)
        if (extended || c != NObjectColumn::strength) row.push_back(Utf8(ColumnText(list, index, c, pictures)));
    row.push_back(list.At(index).inSummary ? Utf8(Strings::Load(kInSummaryMark)) : std::string());
    return row;
}

ordered_json ObjectView(const CSonarkData& list, int index, const SDateTimePictures& pictures)
{
    const TObject& o = list.At(index);
    ordered_json v = ordered_json::object();
    v["id"] = L{o.objectId};
    v["guid"] = Utf8(o.guid.ToString());
    v["name"] = Utf8(o.name);
    v["comment"] = Utf8(o.comment);
    v["dateTime"] = {{"stored", L{o.dateTime}},
                     {"value", IsoLocal(o.dateTime)},
                     {"text", Utf8(ColumnText(list, index, NObjectColumn::dateTime, pictures))}};
    v["measurementType"] = Coded(o.measurementType, Shown(MeasurementTypeText, list, index));
    AddMeasurement(v, list, index, o);
    AddExtended(v, list, index, o);
    AddInstrumentSettings(v, list, index, o);
    v["inSummary"] = o.inSummary != 0;
    v["samples"] = o.waveform.size();
    v["version"] = Utf8(o.version.ToString(4));
    v["instrument"] = {{"deviceName", Utf8(o.deviceName)},
                       {"serialNumber", Utf8(o.serialNumber)},
                       {"softwareVersion", Utf8(o.softwareVersion)}};
    return v;
}

SDateTimePictures UserDateTimePictures()
{
    return DateTimePicturesOfCode(OpenSettings()->ReadInt("DTFormat").value_or(0));
}

}  // namespace cli
