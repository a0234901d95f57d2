#pragma once
// TObject: one measurement as the program keeps it. Values are fixed-point
// integers: times in 0.01 µs, lengths in 0.00001 m, velocity in 0.01 m/s
// (without the correction factor), correction factor ×100, rebound value
// ×10, strength in 0.1 N/mm². Fields marked "E" are valid from data version 2.0.
// The survey's test point (element, pointX, pointY, hasPoint) is not part of
// the object record: a project keeps it after its curves.

#include <cstdint>
#include <string>

#include "base/Guid.h"
#include "base/Version.h"
#include "curves/ConvCurve.h"
#include "data/Samples.h"

enum NMeasurementType : std::uint8_t {
    mtUnknown = 0,
    mtDirectDefault = 1,
    mtSurface = 2,
    mtCrack = 3,
    mtDirect = 4,
    mtSemiDirect = 5,
    mtIndirect = 6,
};

struct TObject {
    // Grouped by size, largest first, so that the record has no padding:
    // a project holds tens of thousands of them.
    CVersion version;
    std::u16string deviceName;
    std::u16string softwareVersion;
    std::u16string serialNumber;
    std::u16string hardwareRevision;
    std::u16string signature;
    std::u16string infoReserved;  // sixth instrument text; never stored
    std::u16string name;
    std::u16string comment;
    std::u16string densityUnit = u"kg/m3";
    std::u16string element;  // survey: the element the test point lies on
    TGuid guid;
    TGuid linkedGuid;
    TConvCurve curve;                       // E
    TSamples waveform;                      // 12-bit samples, zero line 2048
    double density = 0.0;                   // kg/m³
    double poissonsRatio = 0.0;
    double eModulus = 0.0;                  // MPa
    double velocity2 = 0.0;                 // m/s
    std::int64_t dateTime = 0;              // seconds since 1970 UTC

    std::uint32_t time1 = 0;  // working Time 1; the user may move it
    std::uint32_t calibrationTime = 0;
    std::uint32_t objectId = 0;
    std::uint32_t distance = 0;
    std::uint32_t crackDepth = 0;
    std::uint32_t measuredTime1 = 0;
    std::uint32_t time2 = 0;
    std::uint32_t velocity = 0;
    std::uint32_t compressiveStrength = 0;  // E
    std::int32_t position = -1;
    std::int32_t pointX = 0;  // survey: the test point on the element's face, 0.00001 m
    std::int32_t pointY = 0;

    std::uint16_t samplingRate = 0;  // kHz
    std::uint16_t zeroLevel = 0;     // E
    std::uint16_t correctionFactor = 100;
    std::uint16_t pulseLength = 0;  // 0.1 µs
    std::int16_t calibrationOffset = 0;
    std::uint16_t actualAmplitude = 0;
    std::uint16_t actualGain = 0;
    std::uint16_t sampleCount = 0;
    std::int16_t temperature = 0;    // E, 0.1 °C
    std::uint16_t reboundValue = 0;  // E
    std::int16_t reserved = -1;

    std::uint8_t unitSystem = 0;  // 0 metric, 1 imperial
    std::uint8_t strengthUnit = 0;
    std::uint8_t time2Off = 1;
    std::uint8_t eModulusUnit = 0;
    std::uint8_t measurementType = mtUnknown;
    std::uint8_t pulseAmplitude = 0;
    std::uint8_t probeFrequency = 0;
    std::uint8_t gain = 0;
    std::uint8_t distanceFromVelocity = 0;
    std::uint8_t risingFirstArrival = 0;  // E
    std::uint8_t expanded = 0;
    std::uint8_t selected = 0;  // not stored
    std::uint8_t changed = 0;   // not stored
    std::uint8_t inSummary = 0;
    std::uint8_t hasPoint = 0;  // survey: element, pointX and pointY hold a test point
};

/// True for the types whose strength and rebound value are not shown (Surface, Crack).
inline bool HasNoStrength(std::uint8_t measurementType)
{
    return measurementType == mtSurface || measurementType == mtCrack;
}

/// Types 1, 4, 5 and 6 form one family for the summary.
inline bool IsDirectFamily(std::uint8_t t)
{
    return t == mtDirectDefault || t == mtDirect || t == mtSemiDirect || t == mtIndirect;
}
