#pragma once
// The two instrument models the simulator plays and the record sizes that
// follow from the model.

#include <cstddef>
#include <cstdint>

namespace sim {

enum class Model : std::uint8_t { Lab = 0, LabPlus = 1 };

inline constexpr std::size_t kLabSettingsSize = 59;
inline constexpr std::size_t kLabPlusSettingsSize = 322;
inline constexpr std::size_t kLabBlockSize = 50;
inline constexpr std::size_t kLabPlusBlockSize = 108;
inline constexpr std::size_t kCurveSlotSize = 49;
inline constexpr int kCurveSlots = 5;

inline std::size_t SettingsSize(Model m) { return m == Model::LabPlus ? kLabPlusSettingsSize : kLabSettingsSize; }
inline std::size_t BlockSize(Model m) { return m == Model::LabPlus ? kLabPlusBlockSize : kLabBlockSize; }

/// Byte offsets of the settings record fields the simulator reads or fills.
namespace settings {
inline constexpr std::size_t kObjectCounter = 2;     // uint32
inline constexpr std::size_t kCorrection = 26;       // uint16, hundredths
inline constexpr std::size_t kCalibrationTime = 28;  // uint32, 0.01 us
inline constexpr std::size_t kPulseLength = 34;      // uint16, 0.1 us
inline constexpr std::size_t kUnitSystem = 40;
inline constexpr std::size_t kGain = 41;
inline constexpr std::size_t kAmplitude = 43;
inline constexpr std::size_t kProbe = 44;
inline constexpr std::size_t kDistance = 46;         // uint32, 1e-5 m
inline constexpr std::size_t kVelocity = 50;         // uint32, 0.01 m/s
inline constexpr std::size_t kSamplingRate = 56;     // uint16, kHz
inline constexpr std::size_t kZeroLevel = 59;        // Lab+ from here on
inline constexpr std::size_t kStrengthUnit = 65;
inline constexpr std::size_t kCurveIndex = 66;
inline constexpr std::size_t kCurves = 67;           // + 49 k
inline constexpr std::size_t kRebound = 312;         // + 2 k, tenths
}  // namespace settings

/// Byte offsets of the measurement block.
namespace block {
inline constexpr std::size_t kVersion = 0;
inline constexpr std::size_t kType = 1;
inline constexpr std::size_t kDateTime = 2;          // int64
inline constexpr std::size_t kObjectId = 10;         // uint32
inline constexpr std::size_t kCorrection = 14;
inline constexpr std::size_t kPulseLength = 16;
inline constexpr std::size_t kAmplitude = 18;
inline constexpr std::size_t kProbe = 19;
inline constexpr std::size_t kDistance = 20;
inline constexpr std::size_t kCrackDepth = 24;
inline constexpr std::size_t kTime1 = 28;
inline constexpr std::size_t kTime2 = 32;
inline constexpr std::size_t kVelocity = 36;
inline constexpr std::size_t kGain = 40;
inline constexpr std::size_t kDistanceFromVelocity = 41;
inline constexpr std::size_t kCalibrationOffset = 42;
inline constexpr std::size_t kActualAmplitude = 44;
inline constexpr std::size_t kActualGain = 46;
inline constexpr std::size_t kSampleCount = 48;
inline constexpr std::size_t kPolarity = 50;         // Lab+ from here on
inline constexpr std::size_t kTemperature = 51;
inline constexpr std::size_t kStrength = 53;
inline constexpr std::size_t kCurve = 57;
inline constexpr std::size_t kRebound = 106;
}  // namespace block

}  // namespace sim
