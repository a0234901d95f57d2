#pragma once
// Measurement objects for the archive's tests: a lab's day on two
// instruments, each object described by the few values a test looks at,
// the rest as a Lab+ records them. Velocities are set in 0.01 m/s (whole
// m/s) and the correction factor is 100, so that a velocity of 412000 shows
// 4120 m/s.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Object.h"
#include "data/ProjectFile.h"
#include "data/SonarkData.h"
#include "streamio/MemoryStream.h"
#include "streamio/ZVArchive.h"

namespace archivetest {

struct SObjectSpec {
    std::uint32_t id = 1;
    std::u16string serial = u"SL-00421";
    std::int64_t when = 1700000000;
    std::u16string name = u"Object";
    std::u16string comment{};
    std::u16string element{};
    std::uint32_t velocity = 400000;   // 0.01 m/s
    std::uint32_t strength = 0;        // 0.1 MPa; 0: no curve, so "--"
    std::uint8_t type = mtDirect;
    std::int32_t pointX = 0;
    std::int32_t pointY = 0;
};

/// A damped burst on the zero line with a little noise, as a probe receives it.
inline std::vector<std::uint16_t> Burst(int samples, int seed)
{
    std::vector<std::uint16_t> wave(static_cast<std::size_t>(samples));
    std::uint32_t x = static_cast<std::uint32_t>(seed) * 2654435761u + 7;
    for (int i = 0; i < samples; ++i) {
        x = x * 1664525u + 1013904223u;
        const double noise = static_cast<double>((x >> 16) % 7) - 3.0;
        const double t = i - 200.0;
        const double pulse = t > 0 ? 1500.0 * std::exp(-t / 120.0) * std::sin(t / 6.0) : 0.0;
        wave[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::lround(2048.0 + pulse + noise));
    }
    return wave;
}

inline std::unique_ptr<TObject> MakeObject(const SObjectSpec& s)
{
    auto o = std::make_unique<TObject>();
    o->version = CVersion(2, 1, 0, 0);
    o->deviceName = u"Sonark Lab+";
    o->serialNumber = s.serial;
    o->softwareVersion = u"2.3.1";
    o->hardwareRevision = u"C";
    o->signature = u"09000001";
    o->objectId = s.id;
    o->name = s.name;
    o->comment = s.comment;
    o->dateTime = s.when;
    o->measurementType = s.type;
    o->correctionFactor = 100;
    o->velocity = s.velocity;
    // 30 µs over the path the velocity takes in it: the list computes the
    // same velocity from them again.
    o->time1 = o->measuredTime1 = s.velocity > 0 ? 3000 : 0;
    o->distance = s.velocity > 0 ? s.velocity * 3 / 100 : 15000;
    o->calibrationTime = 2540;
    o->samplingRate = 2000;
    o->probeFrequency = 2;
    o->guid = TGuid::NewRandom();
    if (s.strength > 0) {
        o->curve.type = ctPolynomial;
        o->curve.coef = {0, 0, 0.01, -5};
        o->curve.name = u"Std";
        o->compressiveStrength = s.strength;
    }
    o->element = s.element;
    o->hasPoint = s.element.empty() ? 0 : 1;
    o->pointX = s.pointX;
    o->pointY = s.pointY;
    const auto wave = Burst(600, static_cast<int>(s.id));
    o->waveform.assign(wave.begin(), wave.end());
    o->sampleCount = static_cast<std::uint16_t>(wave.size());
    return o;
}

/// The object as a project file keeps it, samples included: two objects
/// with the same bytes here and the same test point are the same object.
inline std::vector<std::uint8_t> RecordBytes(const TObject& o)
{
    std::vector<std::uint8_t> bytes;
    StreamIO::CMemoryStream stream(bytes);
    StreamIO::CZVArchive ar(stream.GetHandle(), StreamIO::CZVArchive::modeStore);
    WriteObjectRecord(ar, o, true);
    ar.Close();
    return bytes;
}

inline void Fill(CSonarkData& list, const std::vector<SObjectSpec>& specs)
{
    for (const SObjectSpec& s : specs) list.Append(MakeObject(s));
}

/// The day the filter tests search: two instruments, two elements, names
/// and comments with capitals and umlauts, velocities from 2800 to 4700 m/s.
inline std::vector<SObjectSpec> LabDay()
{
    const std::int64_t day = 1717200000;  // 2024-06-01 00:00 UTC
    return {
        {.id = 1, .serial = u"SL-00421", .when = day + 3600, .name = u"Pier 3 north", .comment = u"Öffnung links",
         .element = u"Pier 3", .velocity = 470000, .strength = 452, .pointX = 10000, .pointY = 20000},
        {.id = 2, .serial = u"SL-00421", .when = day + 7200, .name = u"Pier 3 south", .comment = u"dry",
         .element = u"Pier 3", .velocity = 410000, .strength = 351, .pointX = 30000, .pointY = 20000},
        {.id = 3, .serial = u"SL-00421", .when = day + 86400 + 3600, .name = u"Deck A", .comment = u"wet 50%",
         .element = u"Deck", .velocity = 330000, .strength = 0},
        {.id = 1, .serial = u"SL-07777", .when = day + 5400, .name = u"Wall", .comment = u"CRACK near joint",
         .element = u"", .velocity = 280000, .strength = 0, .type = mtCrack},
        {.id = 2, .serial = u"SL-07777", .when = day + 2 * 86400, .name = u"Column C3", .comment = u"",
         .element = u"column c3", .velocity = 0, .strength = 0},
    };
}

}  // namespace archivetest
