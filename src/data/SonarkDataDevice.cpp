// Turning the instrument's records into measurement objects.
#include <new>

#include "base/DateTime.h"
#include "data/ObjectFields.h"
#include "data/SonarkData.h"

namespace {

// Copies everything the instrument record carries into `o`; identity,
// position and flags are the caller's.
void FillFromRecord(TObject& o, const TSonarkObject& r)
{
    // The structure version byte holds the major version in its high nibble and the minor in its
    // low: 0x12 becomes 1.2.0.0.
    const std::uint8_t v = r.StructureVersion();
    o.version = CVersion(v >> 4, v & 15, 0, 0);
    o.deviceName = r.texts[itDeviceName];
    o.softwareVersion = r.texts[itSoftwareVersion];
    o.serialNumber = r.texts[itSerialNumber];
    o.hardwareRevision = r.texts[itHardwareRevision];
    o.signature = r.texts[itSignature];

    o.measurementType = r.MeasurementType();
    o.objectId = r.ObjectId();
    o.correctionFactor = r.CorrectionFactor();
    o.pulseLength = r.PulseLength();
    o.pulseAmplitude = r.PulseAmplitude();
    o.probeFrequency = r.ProbeFrequency();
    o.distance = r.Distance();
    o.crackDepth = r.CrackDepth();
    // Time 1 keeps a second copy as measured, so ResetTime1 can undo a later edit.
    o.time1 = o.measuredTime1 = r.Time1();
    o.time2 = r.Time2();
    o.gain = r.Gain();
    o.distanceFromVelocity = r.DistanceFromVelocity();
    o.calibrationOffset = r.CalibrationOffset();
    o.actualAmplitude = r.ActualAmplitude();
    o.actualGain = r.ActualGain();
    o.sampleCount = r.SampleCount();
    o.temperature = r.Temperature();
    o.compressiveStrength = r.CompressiveStrength();
    o.reboundValue = r.ReboundValue();
    o.calibrationTime = r.CalibrationTime();
    o.unitSystem = r.UnitSystem();
    o.samplingRate = r.SamplingRate();
    o.zeroLevel = r.ZeroLevel();
    o.strengthUnit = r.StrengthUnit();

    // The instrument holds the corrected velocity; memory holds the uncorrected one.
    o.velocity = UncorrectedVelocity(r.CorrectedVelocity(), o.correctionFactor);

    const std::int64_t stamp = r.DateTime();
    // A stamp of zero or less means none was recorded; the download time stands in.
    o.dateTime = stamp <= 0 ? DateTime::Now() : DateTime::WallClockAsUtcToSeconds(stamp);

    o.waveform.assign(r.waveform.begin(), r.waveform.end());
    // Any polarity other than 1 counts as falling.
    o.risingFirstArrival = r.Polarity() == 1 ? 1 : 0;
    o.curve = r.Curve();

    // The values the instrument does not carry are reset, so refilling the live object drops
    // earlier edits of density, Time 2 switch, link and units.
    o.density = o.poissonsRatio = o.eModulus = o.velocity2 = 0.0;
    o.time2Off = 1;
    o.linkedGuid = TGuid{};
    o.eModulusUnit = 0;
    o.densityUnit = u"kg/m3";
}

}  // namespace

bool CSonarkData::AddFromDevice(std::span<const TSonarkObject> records, int mode, bool rememberGuid)
{
    if (mode == amReplace) RemoveAll();
    TObject* live = nullptr;
    if (mode == amUpdateLive && !objects_.empty()) {
        // When the live object is not found, the function returns false before anything is added.
        // An empty list skips the search, and the records become new objects.
        const int i = FindByGuid(liveGuid_, sortMode_ == 1);
        if (i < 0) return false;
        live = objects_[static_cast<std::size_t>(i)].get();
    }
    try {
        for (const TSonarkObject& r : records) {
            if (live) {
                // The live object keeps its identity and place; only the measurement changes.
                FillFromRecord(*live, r);
                if (rememberGuid) liveGuid_ = live->guid;
                continue;
            }
            auto o = std::make_unique<TObject>();
            o->position = -1;
            o->reserved = -1;
            o->guid = TGuid::NewRandom();
            if (rememberGuid) liveGuid_ = o->guid;
            FillFromRecord(*o, r);
            // The emptiness test runs per record, so in replace mode only the first new object is
            // marked selected and changed.
            if (mode == amAppend || objects_.empty()) o->selected = o->changed = 1;
            objects_.push_back(std::move(o));
        }
    } catch (const std::bad_alloc&) {
        // Objects added before the failure stay in the list.
        return false;
    }
    return true;
}
