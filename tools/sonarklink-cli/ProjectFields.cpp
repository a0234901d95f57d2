#include "ProjectFields.h"

#include "base/Text.h"

namespace cli {
namespace {

using L = long long;

const CVersion kExtendedFrom(2, 0, 0, 0);

L CorrectedVelocity(const TObject& o)
{
    const double v = static_cast<double>(o.velocity) * o.correctionFactor / 100.0 + 0.5;
    return v >= 4294967295.0 ? 0xFFFFFFFFLL : static_cast<L>(v);
}

std::string Utf8(const std::u16string& text)
{
    return Text::ToUtf8(text);
}

void AddIdentity(ordered_json& f, const TObject& o)
{
    f["version"] = Utf8(o.version.ToString(4));
    f["deviceName"] = Utf8(o.deviceName);
    f["serialNumber"] = Utf8(o.serialNumber);
    f["softwareVersion"] = Utf8(o.softwareVersion);
    f["hardwareRevision"] = Utf8(o.hardwareRevision);
    f["signature"] = Utf8(o.signature);
    f["objectId"] = L{o.objectId};
    f["comment"] = Utf8(o.comment);
    f["name"] = Utf8(o.name);
    f["dateTime"] = L{o.dateTime};
}

void AddMeasurement(ordered_json& f, const TObject& o)
{
    f["correctionFactor"] = L{o.correctionFactor};
    f["crackDepth"] = L{o.crackDepth};
    f["gain"] = L{o.gain};
    f["distance"] = L{o.distance};
    f["measurementType"] = L{o.measurementType};
    f["probeFrequency"] = L{o.probeFrequency};
    f["velocity"] = L{o.velocity};
    f["correctedVelocity"] = CorrectedVelocity(o);
    f["measuredTime1"] = L{o.measuredTime1};
    f["time1"] = L{o.time1};
    f["time2"] = L{o.time2};
    f["pulseAmplitude"] = L{o.pulseAmplitude};
    f["pulseLength"] = L{o.pulseLength};
    f["unitSystem"] = L{o.unitSystem};
    f["distanceFromVelocity"] = L{o.distanceFromVelocity};
    f["calibrationTime"] = L{o.calibrationTime};
    f["calibrationOffset"] = L{o.calibrationOffset};
    f["actualAmplitude"] = L{o.actualAmplitude};
    f["actualGain"] = L{o.actualGain};
    f["sampleCount"] = L{o.sampleCount};
}

void AddExtended(ordered_json& f, const TObject& o)
{
    f["zeroLevel"] = L{o.zeroLevel};
    f["risingFirstArrival"] = L{o.risingFirstArrival};
    f["temperature"] = L{o.temperature};
    f["compressiveStrength"] = L{o.compressiveStrength};
    f["strengthUnit"] = L{o.strengthUnit};
    f["curve"] = CurveFields(o.curve);
    f["reboundValue"] = L{o.reboundValue};
}

void AddMaterial(ordered_json& f, const TObject& o)
{
    f["inSummary"] = L{o.inSummary};
    f["poissonsRatio"] = o.poissonsRatio;
    f["eModulus"] = o.eModulus;
    f["density"] = o.density;
    f["velocity2"] = o.velocity2;
    f["time2Off"] = L{o.time2Off};
    f["linkedGuid"] = Utf8(o.linkedGuid.ToString());
    f["eModulusUnit"] = L{o.eModulusUnit};
    f["densityUnit"] = Utf8(o.densityUnit);
}

}  // namespace

ordered_json CurveFields(const TConvCurve& c)
{
    ordered_json f = ordered_json::object();
    f["version"] = Utf8(c.version.ToString(4));
    f["type"] = L{c.type};
    f["coefficients"] = std::vector<double>(c.coef.begin(), c.coef.end());
    f["vMin"] = L{c.vMin};
    f["vMax"] = L{c.vMax};
    f["name"] = Utf8(c.name);
    return f;
}

ordered_json ObjectFields(const TObject& o, bool withWaveform)
{
    ordered_json f = ordered_json::object();
    AddIdentity(f, o);
    AddMeasurement(f, o);
    if (withWaveform) f["waveform"] = o.waveform;
    f["samplingRate"] = L{o.samplingRate};
    f["reserved"] = L{o.reserved};
    f["expanded"] = L{o.expanded};
    f["guid"] = Utf8(o.guid.ToString());
    if (o.version >= kExtendedFrom) AddExtended(f, o);
    AddMaterial(f, o);
    return f;
}

}  // namespace cli
