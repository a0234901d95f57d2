#pragma once
// TSonarkObject: one stored object as the Lab driver delivers it: the
// instrument's identity texts, the settings record and the measurement block
// exactly as received, and the waveform samples. The accessors decode the
// little-endian fields at their fixed offsets.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/Version.h"
#include "curves/ConvCurve.h"

inline constexpr std::size_t kLabSettingsSize = 59;
inline constexpr std::size_t kLabPlusSettingsSize = 322;
inline constexpr std::size_t kLabBlockSize = 50;
inline constexpr std::size_t kLabPlusBlockSize = 108;

enum NIdentityText { itDeviceName, itSoftwareVersion, itSerialNumber, itHardwareRevision, itSignature, itExtra };

struct TSonarkObject {
    CVersion version;  // not read
    std::array<std::u16string, 6> texts;
    std::array<std::uint8_t, kLabPlusSettingsSize> settings{};  // Lab: first 59 bytes used
    std::array<std::uint8_t, kLabPlusBlockSize> block{};        // Lab: first 50 bytes used
    std::vector<std::uint16_t> waveform;

    // Measurement block.
    std::uint8_t StructureVersion() const { return block[0]; }
    std::uint8_t MeasurementType() const { return block[1]; }
    std::int64_t DateTime() const;
    std::uint32_t ObjectId() const;
    void SetObjectId(std::uint32_t id);
    std::uint16_t CorrectionFactor() const;
    std::uint16_t PulseLength() const;
    std::uint8_t PulseAmplitude() const { return block[18]; }
    std::uint8_t ProbeFrequency() const { return block[19]; }
    std::uint32_t Distance() const;
    std::uint32_t CrackDepth() const;
    std::uint32_t Time1() const;
    std::uint32_t Time2() const;
    std::uint32_t CorrectedVelocity() const;
    std::uint8_t Gain() const { return block[40]; }
    std::uint8_t DistanceFromVelocity() const { return block[41]; }
    std::int16_t CalibrationOffset() const;
    std::uint16_t ActualAmplitude() const;
    std::uint16_t ActualGain() const;
    std::uint16_t SampleCount() const;
    std::uint8_t Polarity() const { return block[50]; }
    std::int16_t Temperature() const;
    std::uint32_t CompressiveStrength() const;
    TConvCurve Curve() const;
    std::span<const std::uint8_t, 49> CurveBytes() const { return std::span<const std::uint8_t, 49>(block.data() + 57, 49); }
    std::uint16_t ReboundValue() const;

    // Settings record header.
    std::uint32_t CalibrationTime() const;
    std::uint8_t UnitSystem() const { return settings[40]; }
    std::uint16_t SamplingRate() const;
    std::uint16_t ZeroLevel() const;
    std::uint8_t StrengthUnit() const { return settings[65]; }
};
