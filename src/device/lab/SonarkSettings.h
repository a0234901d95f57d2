#pragma once
// TSonarkSettings: the instrument's current measurement settings, the record
// that commands 12 and 13 read and write (59 bytes on a Lab, 322 on a Lab+).
// Little-endian fields at fixed offsets; bytes without a field are kept as
// the instrument sent them and written back unchanged.

#include <array>
#include <cstdint>
#include <span>

#include "device/lab/SonarkObject.h"

inline constexpr int kCurveSlotCount = 5;

class TSonarkSettings {
public:
    std::array<std::uint8_t, kLabPlusSettingsSize> bytes{};

    /// Record size: 322 for a Lab+, 59 for a Lab.
    static std::size_t Size(bool labPlus) { return labPlus ? kLabPlusSettingsSize : kLabSettingsSize; }

    std::uint32_t ObjectCounter() const { return Get32(2); }
    void SetObjectCounter(std::uint32_t v) { Put32(2, v); }
    std::uint16_t CorrectionFactor() const { return Get16(26); }   // hundredths
    void SetCorrectionFactor(std::uint16_t v) { Put16(26, v); }
    std::uint32_t CalibrationTime() const { return Get32(28); }    // 0.01 µs
    void SetCalibrationTime(std::uint32_t v) { Put32(28, v); }
    std::uint16_t PulseLength() const { return Get16(34); }        // 0.1 µs
    void SetPulseLength(std::uint16_t v) { Put16(34, v); }
    std::uint8_t UnitSystem() const { return bytes[40]; }          // 0 metric, 1 imperial
    void SetUnitSystem(std::uint8_t v) { bytes[40] = v; }
    std::uint8_t Gain() const { return bytes[41]; }
    void SetGain(std::uint8_t v) { bytes[41] = v; }
    std::uint8_t PulseAmplitude() const { return bytes[43]; }
    void SetPulseAmplitude(std::uint8_t v) { bytes[43] = v; }
    std::uint8_t ProbeFrequency() const { return bytes[44]; }      // probe code 0-8
    void SetProbeFrequency(std::uint8_t v) { bytes[44] = v; }
    std::uint32_t Distance() const { return Get32(46); }           // 1e-5 m
    void SetDistance(std::uint32_t v) { Put32(46, v); }
    std::uint32_t Velocity() const { return Get32(50); }           // 0.01 m/s
    void SetVelocity(std::uint32_t v) { Put32(50, v); }
    std::uint16_t SamplingRate() const { return Get16(56); }       // kHz
    void SetSamplingRate(std::uint16_t v) { Put16(56, v); }

    // Lab+ only.
    std::uint16_t ZeroLevel() const { return Get16(59); }          // converter counts
    void SetZeroLevel(std::uint16_t v) { Put16(59, v); }
    std::uint8_t StrengthUnit() const { return bytes[65]; }        // 0-3
    void SetStrengthUnit(std::uint8_t v) { bytes[65] = v; }
    std::uint8_t CurveIndex() const { return bytes[66]; }          // slot in use, 0-4
    void SetCurveIndex(std::uint8_t v) { bytes[66] = v; }
    /// Curve slot k (0-4; others throw std::out_of_range) in the instrument's 49-byte encoding.
    std::span<std::uint8_t, 49> CurveSlot(int k);
    std::span<const std::uint8_t, 49> CurveSlot(int k) const;
    std::uint16_t ReboundValue(int k) const;                       // tenths
    void SetReboundValue(int k, std::uint16_t v);

    /// Completes a remote reading into a stored object: the reading carries
    /// this record (its first `size` bytes); a reading that starts a new
    /// object gets the next object ID, and the copy's counter names the
    /// reading's object.
    void CompleteReading(TSonarkObject& reading, std::size_t size, bool newObject) const;

private:
    std::uint16_t Get16(std::size_t offset) const;
    std::uint32_t Get32(std::size_t offset) const;
    void Put16(std::size_t offset, std::uint16_t v);
    void Put32(std::size_t offset, std::uint32_t v);
};
