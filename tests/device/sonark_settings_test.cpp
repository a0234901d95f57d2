// The settings record: every field at its offset, little-endian, and the
// bytes in between untouched.
#include <gtest/gtest.h>

#include "device/lab/SonarkSettings.h"

namespace {

TEST(SonarkSettings, FieldsSitAtTheirOffsets)
{
    TSonarkSettings s;
    // Filling with 0xAA lets any byte a setter touches by mistake show up against the copy in
    // before.
    s.bytes.fill(0xAA);
    const auto before = s.bytes;
    s.SetObjectCounter(0x04030201);
    s.SetCorrectionFactor(0x0605);
    s.SetCalibrationTime(0x0A090807);
    s.SetPulseLength(0x0C0B);
    s.SetUnitSystem(1);
    s.SetGain(0x0D);
    s.SetPulseAmplitude(0x0E);
    s.SetProbeFrequency(8);
    s.SetDistance(0x14131211);
    s.SetVelocity(0x18171615);
    s.SetSamplingRate(0x1A19);
    s.SetZeroLevel(0x0800);
    s.SetStrengthUnit(3);
    s.SetCurveIndex(4);
    s.SetReboundValue(0, 0x2221);
    s.SetReboundValue(4, 0x2625);

    // Each entry gives a field's lowest and highest byte. For example, counter 0x04030201 puts
    // 0x01 at offset 2 and 0x04 at offset 5, which shows the fields are little-endian.
    const std::pair<std::size_t, std::uint8_t> expected[] = {
        {2, 0x01},  {5, 0x04},  {26, 0x05}, {27, 0x06}, {28, 0x07}, {31, 0x0A}, {34, 0x0B}, {35, 0x0C},
        {40, 1},    {41, 0x0D}, {43, 0x0E}, {44, 8},    {46, 0x11}, {49, 0x14}, {50, 0x15}, {53, 0x18},
        {56, 0x19}, {57, 0x1A}, {59, 0x00}, {60, 0x08}, {65, 3},    {66, 4},    {312, 0x21}, {313, 0x22},
        {320, 0x25}, {321, 0x26},
    };
    std::array<bool, 322> touched{};
    for (const auto& [offset, value] : expected) {
        EXPECT_EQ(s.bytes[offset], value) << offset;
    }
    // Every byte of each field is listed here, including the middle bytes not checked above. The
    // loop below can then require all other bytes to be unchanged.
    for (const std::size_t o : {2, 3, 4, 5, 26, 27, 28, 29, 30, 31, 34, 35, 40, 41, 43, 44, 46, 47, 48, 49, 50,
                                51, 52, 53, 56, 57, 59, 60, 65, 66, 312, 313, 320, 321}) {
        touched[o] = true;
    }
    for (std::size_t o = 0; o < 322; ++o) {
        if (!touched[o]) {
            EXPECT_EQ(s.bytes[o], before[o]) << o;
        }
    }
    EXPECT_EQ(s.ObjectCounter(), 0x04030201u);
    EXPECT_EQ(s.Velocity(), 0x18171615u);
    EXPECT_EQ(s.ZeroLevel(), 0x0800);
    EXPECT_EQ(s.ReboundValue(4), 0x2625);
}

TEST(SonarkSettings, CurveSlotsAreFortyNineBytesFromOffset67)
{
    TSonarkSettings s;
    for (int k = 0; k < kCurveSlotCount; ++k) {
        // Slot k starts at 67 + 49k. Slot 4, for example, starts at offset 263.
        EXPECT_EQ(s.CurveSlot(k).data() - s.bytes.data(), 67 + 49 * k);
    }
    s.CurveSlot(4)[48] = 0x99;
    EXPECT_EQ(s.bytes[67 + 49 * 4 + 48], 0x99);
    EXPECT_EQ(67 + 49 * 5, 312);   // the slots end where the rebound values begin
    // Slot 5 and a rebound index of -1 both lie outside the record and throw out_of_range.
    EXPECT_THROW(s.CurveSlot(5), std::out_of_range);
    EXPECT_THROW(s.ReboundValue(-1), std::out_of_range);
}

TEST(SonarkSettings, RecordSizes)
{
    // Size(true) gives the 322-byte Lab+ record and Size(false) the 59-byte Lab record.
    EXPECT_EQ(TSonarkSettings::Size(true), 322u);
    EXPECT_EQ(TSonarkSettings::Size(false), 59u);
}

}  // namespace

// A remote reading becomes a stored object with the record it was taken
// with; a reading that starts a new object takes the next number, and the
// copy's counter names the reading's own object.
TEST(SonarkSettings, CompletingAReading)
{
    TSonarkSettings settings;
    settings.SetObjectCounter(41);
    settings.SetDistance(123456);
    settings.bytes[321] = 0x5A;
    for (const bool newObject : {false, true}) {
        // A new reading is made on each pass, so the first pass cannot affect the second.
        TSonarkObject reading;
        reading.SetObjectId(41);
        // Only kLabSettingsSize bytes are copied into the reading, so byte 321, set to 0x5A above,
        // arrives as 0.
        settings.CompleteReading(reading, kLabSettingsSize, newObject);
        // With newObject set, the id is the counter 41 plus one, which gives 42. Otherwise it
        // stays 41.
        const std::uint32_t id = newObject ? 42 : 41;
        EXPECT_EQ(reading.ObjectId(), id) << newObject;
        TSonarkSettings copy;
        std::copy(reading.settings.begin(), reading.settings.end(), copy.bytes.begin());
        EXPECT_EQ(copy.ObjectCounter(), id);
        EXPECT_EQ(copy.Distance(), 123456u);
        EXPECT_EQ(copy.bytes[321], 0) << "a Lab's record is 59 bytes";
        EXPECT_EQ(settings.ObjectCounter(), 41u) << "the instrument's record is left alone";
    }
}
