/*
 * Builds ordered lists of named fields from a measurement object and its conversion curve, then
 * prints such a list either through CJsonWriter or as indented text. Each SField holds one variant
 * alternative, and both printers visit it the same way. JSON and text therefore show the same
 * names in the same order, the order of the vector built here. Nested groups, such as the curve,
 * become JSON objects or more deeply indented text blocks.
 */
#include "FieldTree.h"

#include <charconv>
#include <cmath>

#include "JsonWriter.h"
#include "base/Text.h"

namespace cli {
namespace {

const CVersion kExtendedFrom(2, 0, 0, 0);

long long CorrectedVelocity(const TObject& o)
{
    // Scales velocity by correctionFactor as a percentage and adds 0.5, so the truncating cast
    // rounds to the nearest whole number. For example, velocity 3333 and factor 101 give 3366.33 +
    // 0.5, stored as 3366.
    const double v = static_cast<double>(o.velocity) * o.correctionFactor / 100.0 + 0.5;
    // Results at or above 4294967295 are held at 0xFFFFFFFF, the largest unsigned 32-bit value.
    return v >= 4294967295.0 ? 0xFFFFFFFFLL : static_cast<long long>(v);
}

std::string DoubleText(double v)
{
    if (!std::isfinite(v)) return "null";
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}

}  // namespace

// The coefficients are copied into a std::vector<double> so they match the variant's double-array
// alternative.
SField::Group CurveFields(const TConvCurve& c)
{
    return {
        {"version", c.version.ToString(4)},
        {"type", static_cast<long long>(c.type)},
        {"coefficients", std::vector<double>(c.coef.begin(), c.coef.end())},
        {"vMin", static_cast<long long>(c.vMin)},
        {"vMax", static_cast<long long>(c.vMax)},
        {"name", c.name},
    };
}

SField::Group ObjectFields(const TObject& o, bool withWaveform)
{
    using L = long long;
    // The L{...} braces turn any member whose type would narrow into long long into a compile
    // error, instead of a silent conversion.
    SField::Group f = {
        {"version", o.version.ToString(4)},
        {"deviceName", o.deviceName},
        {"serialNumber", o.serialNumber},
        {"softwareVersion", o.softwareVersion},
        {"hardwareRevision", o.hardwareRevision},
        {"signature", o.signature},
        {"objectId", L{o.objectId}},
        {"comment", o.comment},
        {"name", o.name},
        {"dateTime", L{o.dateTime}},
        {"correctionFactor", L{o.correctionFactor}},
        {"crackDepth", L{o.crackDepth}},
        {"gain", L{o.gain}},
        {"distance", L{o.distance}},
        {"measurementType", L{o.measurementType}},
        {"probeFrequency", L{o.probeFrequency}},
        {"velocity", L{o.velocity}},
        {"correctedVelocity", CorrectedVelocity(o)},
        {"measuredTime1", L{o.measuredTime1}},
        {"time1", L{o.time1}},
        {"time2", L{o.time2}},
        {"pulseAmplitude", L{o.pulseAmplitude}},
        {"pulseLength", L{o.pulseLength}},
        {"unitSystem", L{o.unitSystem}},
        {"distanceFromVelocity", L{o.distanceFromVelocity}},
        {"calibrationTime", L{o.calibrationTime}},
        {"calibrationOffset", L{o.calibrationOffset}},
        {"actualAmplitude", L{o.actualAmplitude}},
        {"actualGain", L{o.actualGain}},
        {"sampleCount", L{o.sampleCount}},
    };
    // The waveform, when wanted, goes right after sampleCount, so its presence is the only change
    // to the field order.
    if (withWaveform) f.push_back({"waveform", o.waveform});
    f.push_back({"samplingRate", L{o.samplingRate}});
    f.push_back({"reserved", L{o.reserved}});
    f.push_back({"expanded", L{o.expanded}});
    f.push_back({"guid", o.guid.ToString()});
    if (o.version >= kExtendedFrom) {
        f.push_back({"zeroLevel", L{o.zeroLevel}});
        f.push_back({"risingFirstArrival", L{o.risingFirstArrival}});
        f.push_back({"temperature", L{o.temperature}});
        f.push_back({"compressiveStrength", L{o.compressiveStrength}});
        f.push_back({"strengthUnit", L{o.strengthUnit}});
        f.push_back({"curve", CurveFields(o.curve)});
        f.push_back({"reboundValue", L{o.reboundValue}});
    }
    f.push_back({"inSummary", L{o.inSummary}});
    f.push_back({"poissonsRatio", o.poissonsRatio});
    f.push_back({"eModulus", o.eModulus});
    f.push_back({"density", o.density});
    f.push_back({"velocity2", o.velocity2});
    f.push_back({"time2Off", L{o.time2Off}});
    f.push_back({"linkedGuid", o.linkedGuid.ToString()});
    f.push_back({"eModulusUnit", L{o.eModulusUnit}});
    f.push_back({"densityUnit", o.densityUnit});
    return f;
}

void WriteJson(CJsonWriter& json, const SField::Group& fields)
{
    for (const SField& field : fields) {
        // Key leaves the writer expecting a value, so the visited value follows ": " directly,
        // without a comma or line break.
        json.Key(field.name);
        std::visit(
            [&json](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, long long>) {
                    json.Int(v);
                } else if constexpr (std::is_same_v<T, double>) {
                    json.Double(v);
                } else if constexpr (std::is_same_v<T, std::u16string>) {
                    json.String(std::u16string_view(v));
                } else if constexpr (std::is_same_v<T, std::vector<std::uint16_t>>) {
                    // Number arrays are inlined, which keeps a long waveform on one line.
                    json.BeginArray(true);
                    for (std::uint16_t s : v) json.Int(s);
                    json.EndArray();
                } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                    json.BeginArray(true);
                    for (double d : v) json.Double(d);
                    json.EndArray();
                } else {
                    // A nested group becomes an object of its own, and the recursion writes its
                    // members inside it.
                    json.BeginObject();
                    WriteJson(json, v);
                    json.EndObject();
                }
            },
            field.value);
    }
}

std::string ToText(const SField::Group& fields, int indent)
{
    std::string out;
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    for (const SField& field : fields) {
        // Every field starts with the padded name and a colon. Scalars and arrays then finish the
        // same line, while a nested group starts a new line and its members follow two blanks
        // deeper.
        out += pad + field.name + ":";
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, long long>) {
                    out += " " + std::to_string(v) + "\n";
                } else if constexpr (std::is_same_v<T, double>) {
                    out += " " + DoubleText(v) + "\n";
                } else if constexpr (std::is_same_v<T, std::u16string>) {
                    out += " " + Text::ToUtf8(v) + "\n";
                } else if constexpr (std::is_same_v<T, std::vector<std::uint16_t>>) {
                    // An empty array leaves "name:" alone on its line.
                    for (std::uint16_t s : v) out += " " + std::to_string(s);
                    out += "\n";
                } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                    for (double d : v) out += " " + DoubleText(d);
                    out += "\n";
                } else {
                    out += "\n" + ToText(v, indent + 2);
                }
            },
            field.value);
    }
    return out;
}

}  // namespace cli
