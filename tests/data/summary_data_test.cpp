/*
 * Tests CSummaryData, which collects objects of a CSonarkData list around a reference object and
 * computes statistics for one quantity at a time. Add and Remove keep each object's inSummary flag
 * in step with membership. The first member added becomes the reference; when it is removed, the
 * remaining member takes over. The reference's type decides which measurement types may join. The
 * tests call Recalculate after membership changes and before reading GetStatistics; its second
 * argument and CycleQuantity's select extended data.
 */
#include "data/SummaryData.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "data/SonarkData.h"
#include "support/RecordBuilder.h"

namespace {

using testsupport::RecordBuilder;

class SummaryTest : public ::testing::Test {
protected:
    // One object per entry: measurement type and Time 1 in 0.01 µs.
    void Make(const std::vector<std::pair<std::uint8_t, std::uint32_t>>& objects)
    {
        std::vector<TSonarkObject> records;
        for (auto [type, t1] : objects) records.push_back(RecordBuilder().Type(type).Time1(t1).Build());
        // A failing ASSERT here returns only from this helper, so the failure is recorded while
        // the calling test goes on.
        ASSERT_TRUE(list.AddFromDevice(records, amReplace, false));
    }
    CSonarkData list;
    CSummaryData summary;
};

TEST_F(SummaryTest, CompatibleTypes)
{
    // In these pairs types 1, 4, 5 and 6 go together, and equal types match in all three tested
    // pairs; 2 with 1, 3 with 2 and 0 with 1 are refused.
    struct Case { std::uint8_t a, b; bool ok; };
    const Case cases[] = {{1, 4, true}, {4, 6, true}, {5, 1, true}, {2, 2, true}, {2, 1, false},
                          {3, 2, false}, {0, 0, true}, {0, 1, false}, {7, 7, true}};
    for (const auto& c : cases) EXPECT_EQ(SummaryTypesCompatible(c.a, c.b), c.ok) << int(c.a) << "/" << int(c.b);
}

TEST_F(SummaryTest, MembershipAndReference)
{
    Make({{1, 1000}, {2, 2000}, {5, 3000}, {4, 4000}});
    // The first successful Add makes object 0 the reference, so its GUID is reported.
    EXPECT_EQ(summary.Add(list, 0), CSummaryData::NAddResult::Added);
    EXPECT_EQ(summary.GetReferenceGuid(), list.At(0).guid);
    EXPECT_EQ(summary.Add(list, 0), CSummaryData::NAddResult::AlreadyMember);
    EXPECT_EQ(summary.Add(list, 1), CSummaryData::NAddResult::Incompatible);  // Surface into Direct
    EXPECT_EQ(list.At(1).inSummary, 0);
    EXPECT_EQ(summary.Add(list, 2), CSummaryData::NAddResult::Added);         // Semi direct joins
    EXPECT_EQ(list.At(2).inSummary, 1);

    // Object 0 was the reference; its flag clears and the member count drops from 2 to 1.
    summary.Remove(list, 0);
    EXPECT_EQ(summary.GetReferenceGuid(), list.At(2).guid) << "the next member becomes the reference";
    EXPECT_EQ(list.At(0).inSummary, 0);
    EXPECT_EQ(summary.GetMemberCount(), 1);
}

TEST_F(SummaryTest, AddAllReportsRefusalOnce)
{
    Make({{4, 1000}, {2, 2000}, {3, 3000}, {6, 4000}});
    // Of types 4, 2, 3 and 6, the members end up as objects 0 and 3 (types 4 and 6); the objects
    // of types 2 and 3 stay out.
    EXPECT_TRUE(summary.AddAll(list, false));
    EXPECT_EQ(summary.GetMemberCount(), 2);
    EXPECT_EQ(list.At(3).inSummary, 1);
    summary.RemoveAll(list, false);
    EXPECT_EQ(summary.GetMemberCount(), 0);

    // Only the selection changes before the second AddAll; with true it ends on a type 2
    // reference, the type of the object just selected.
    list.SetSelected(1, true);
    list.SetSelected(0, false);
    EXPECT_FALSE(summary.AddAll(list, true));
    EXPECT_EQ(summary.GetReferenceType(), 2);
}

TEST_F(SummaryTest, StatisticsForZeroOneTwoAndMany)
{
    // The Time 1 values 1000, 2000, 3000 and 6000 hundredths of a microsecond are 10, 20, 30 and
    // 60 µs.
    Make({{4, 1000}, {4, 2000}, {4, 3000}, {4, 6000}});
    summary.Recalculate(list, true);
    // With no members the count is 0 and the mean 0, while the extremes stay at DBL_MAX and
    // DBL_MIN, so only the count tells that nothing was measured.
    EXPECT_EQ(summary.GetStatistics(sqTime1).count, 0);
    EXPECT_EQ(summary.GetStatistics(sqTime1).mean, 0.0);
    EXPECT_EQ(summary.GetStatistics(sqTime1).minimum, DBL_MAX);
    EXPECT_EQ(summary.GetStatistics(sqTime1).maximum, DBL_MIN);

    summary.Add(list, 0);
    summary.Recalculate(list, true);
    EXPECT_DOUBLE_EQ(summary.GetStatistics(sqTime1).mean, 10.0);
    // One member gives a deviation of 0 rather than a division by n − 1 = 0.
    EXPECT_EQ(summary.GetStatistics(sqTime1).deviation, 0.0);
    EXPECT_DOUBLE_EQ(summary.GetStatistics(sqTime1).minimum, 10.0);

    summary.Add(list, 1);
    summary.Recalculate(list, true);
    // Two members, 10 and 20: the mean is 15, the squared offsets 25 + 25 = 50, divided by n − 1 =
    // 1.
    EXPECT_DOUBLE_EQ(summary.GetStatistics(sqTime1).deviation, std::sqrt(50.0));  // sample deviation

    summary.Add(list, 2);
    summary.Add(list, 3);
    summary.Recalculate(list, true);
    const auto& s = summary.GetStatistics(sqTime1);
    EXPECT_EQ(s.count, 4);
    EXPECT_DOUBLE_EQ(s.mean, 30.0);
    EXPECT_DOUBLE_EQ(s.minimum, 10.0);
    EXPECT_DOUBLE_EQ(s.maximum, 60.0);
    // The mean is 30; the offsets −20, −10, 0 and 30 square to 400, 100, 0 and 900, and the sum is
    // divided by n − 1 = 3.
    EXPECT_DOUBLE_EQ(s.deviation, std::sqrt((400.0 + 100.0 + 0.0 + 900.0) / 3.0));
    EXPECT_EQ(s.quantity, sqTime1);
}

TEST_F(SummaryTest, ValuesInReferenceUnits)
{
    // Object 0, added first and so the reference, is imperial. Object 1 is metric with 2000 m/s
    // and 2 m, both of which come out in feet.
    std::vector<TSonarkObject> records{RecordBuilder().Type(4).Units(1, 3).Velocity(400000).Distance(100000).Build(),
                                       RecordBuilder().Type(4).Units(0, 0).Velocity(200000).Distance(200000).Build()};
    ASSERT_TRUE(list.AddFromDevice(records, amReplace, false));
    summary.AddAll(list, false);
    summary.Recalculate(list, false);
    EXPECT_DOUBLE_EQ(summary.Value(list, 1, sqVelocity), 2000 * kFeetPerMetre) << "imperial reference";
    EXPECT_DOUBLE_EQ(summary.GetStatistics(sqDistance).maximum, 2 * kFeetPerMetre);
    EXPECT_EQ(summary.UnitText(sqVelocity), u"ft/s");
    EXPECT_EQ(summary.UnitText(sqStrength), u"psi");
    EXPECT_EQ(summary.GetStatistics(sqStrength).count, 0) << "strength only for extended data";
}

TEST_F(SummaryTest, Cycles)
{
    struct Case { std::uint8_t type; bool extended; std::vector<int> sequence; };
    const Case cases[] = {
        {4, true, {sqVelocity, sqDistance, sqStrength, sqTime1}},
        {1, false, {sqVelocity, sqDistance, sqTime1}},
        {2, true, {sqTime2, sqVelocity, sqTime1}},
        {3, true, {sqTime2, sqCrackDepth, sqTime1}},
        {0, true, {sqTime1, sqTime1}},
    };
    // Each row lists the quantity after each successive CycleQuantity call. Every row's cycle
    // closes on sqTime1. Type 1 without extended data skips strength, and type 0 has only Time 1.
    for (const auto& c : cases) {
        CSummaryData s;
        s.SetReference(TGuid::NewRandom(), c.type, 0, 0);
        for (int expected : c.sequence) {
            s.CycleQuantity(c.extended);
            EXPECT_EQ(s.GetQuantity(), expected) << "type " << int(c.type);
        }
    }
    CSummaryData s;
    // The order starts at -1; one step gives 1, and two more give 0.
    EXPECT_EQ(s.GetOrder(), -1);
    s.CycleOrder();
    EXPECT_EQ(s.GetOrder(), 1);
    s.CycleOrder();
    s.CycleOrder();
    EXPECT_EQ(s.GetOrder(), 0);
}

}  // namespace
