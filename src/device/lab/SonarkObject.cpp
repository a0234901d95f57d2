/*
 * Decodes the fixed-offset little-endian fields of a stored object, reading measurement values
 * from block and settings values from settings through the ByteOrder helpers. Signed fields are
 * read unsigned and then cast. Curve passes the 49 bytes at offset 57 to SlotToCurve.
 */
#include "device/lab/SonarkObject.h"

#include "base/ByteOrder.h"
#include "curves/CurveSlot.h"

using ByteOrder::Get16;
using ByteOrder::Get32;
using ByteOrder::Get64;

// The 8-byte time field occupies bytes 2 to 9, so ObjectId follows at 10.
std::int64_t TSonarkObject::DateTime() const { return static_cast<std::int64_t>(Get64(block.data() + 2)); }
std::uint32_t TSonarkObject::ObjectId() const { return Get32(block.data() + 10); }
void TSonarkObject::SetObjectId(std::uint32_t id) { ByteOrder::Put32(block.data() + 10, id); }
std::uint16_t TSonarkObject::CorrectionFactor() const { return Get16(block.data() + 14); }
std::uint16_t TSonarkObject::PulseLength() const { return Get16(block.data() + 16); }
std::uint32_t TSonarkObject::Distance() const { return Get32(block.data() + 20); }
std::uint32_t TSonarkObject::CrackDepth() const { return Get32(block.data() + 24); }
std::uint32_t TSonarkObject::Time1() const { return Get32(block.data() + 28); }
std::uint32_t TSonarkObject::Time2() const { return Get32(block.data() + 32); }
std::uint32_t TSonarkObject::CorrectedVelocity() const { return Get32(block.data() + 36); }
std::int16_t TSonarkObject::CalibrationOffset() const { return static_cast<std::int16_t>(Get16(block.data() + 42)); }
std::uint16_t TSonarkObject::ActualAmplitude() const { return Get16(block.data() + 44); }
std::uint16_t TSonarkObject::ActualGain() const { return Get16(block.data() + 46); }
std::uint16_t TSonarkObject::SampleCount() const { return Get16(block.data() + 48); }
// Polarity takes byte 50, so Temperature starts at the odd offset 51.
std::int16_t TSonarkObject::Temperature() const { return static_cast<std::int16_t>(Get16(block.data() + 51)); }
std::uint32_t TSonarkObject::CompressiveStrength() const { return Get32(block.data() + 53); }
TConvCurve TSonarkObject::Curve() const { return SlotToCurve(CurveBytes()); }
// The curve covers bytes 57 to 105, and this field fills 106 and 107, the last two of the 108-byte
// block.
std::uint16_t TSonarkObject::ReboundValue() const { return Get16(block.data() + 106); }

// These offsets match the same fields in TSonarkSettings.
std::uint32_t TSonarkObject::CalibrationTime() const { return Get32(settings.data() + 28); }
std::uint16_t TSonarkObject::SamplingRate() const { return Get16(settings.data() + 56); }
std::uint16_t TSonarkObject::ZeroLevel() const { return Get16(settings.data() + 59); }
