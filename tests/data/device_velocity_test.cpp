// The velocity of an instrument block: the instrument sends the corrected
// one, the object keeps the uncorrected one. Outside values must neither
// wrap nor hit undefined conversions (a tiny factor makes the result larger
// than its 32-bit field).
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "data/SonarkData.h"
#include "support/RecordBuilder.h"

namespace {

TEST(DeviceBlockVelocity, UndoesTheCorrectionAndSaturatesAtTheFieldsEnd)
{
    struct Case { std::uint16_t factor; std::uint32_t corrected; std::uint32_t expected; };
    const Case cases[] = {
        {100, 420000, 420000},
        {105, 100001, 95239},                // 95238.09.. + 0.5, truncated
        {0, 1234, 1234},                     // cannot be undone: kept
        {65535, 0xFFFFFFFF, 6553700},
        {1, 42949672, 4294967200u},          // the largest that still fits
        {1, 42949673, 0xFFFFFFFF},           // one more would not
        {1, 0xFFFFFFFF, 0xFFFFFFFF},
        {50, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        CSonarkData list;
        ASSERT_TRUE(list.AddFromDevice(
            std::vector{testsupport::RecordBuilder().Correction(c.factor).Velocity(c.corrected).Build()}, amAppend,
            false));
        EXPECT_EQ(list.At(0).velocity, c.expected) << c.factor << " " << c.corrected;
    }
}

}  // namespace
