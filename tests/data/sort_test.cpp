/*
 * Checks CSonarkData::Sort on small lists whose objects differ in one field, reading the ids back
 * in list order after each call. The modes tested here come in pairs: an odd mode sorts ascending
 * and the next even mode sorts descending. Modes 1 and 2 sort by the id itself. Ties fall to a
 * second key in the same direction, except for names, which keep their insertion order. Each
 * tested call also stores the mode, rewrites every object's position to its index and notifies the
 * list's owner, which the tests read through owner.modifiedCalls.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/FakeDataOwner.h"
#include "data/SonarkData.h"

namespace {

using testsupport::FakeDataOwner;
using Setter = std::function<void(TObject&, int level)>;

class SortTest : public ::testing::Test {
protected:
    // Attaching the owner here makes every Sort in these tests notify it; the empty-list test
    // still expects a count of 1 after its single Sort.
    SortTest() { list.SetOwner(&owner); }

    // Returns a reference into the list so a test can set fields after appending; the object lives
    // on the heap, so the reference stays valid while the list holds it.
    TObject& Add(std::uint32_t id)
    {
        auto object = std::make_unique<TObject>();
        object->objectId = id;
        // Taken before the move, since object is empty afterwards.
        TObject& ref = *object;
        list.Append(std::move(object));
        return ref;
    }

    std::vector<std::uint32_t> Ids() const
    {
        std::vector<std::uint32_t> ids;
        for (int i = 0; i < list.GetCount(); ++i) ids.push_back(list.At(i).objectId);
        return ids;
    }

    FakeDataOwner owner;
    CSonarkData list;
};

// ascendingMode sorts ascending by this key, ascendingMode + 1 descending.
struct KeyCase {
    const char* name;
    int ascendingMode;
    Setter set;  // gives an object the low (0) or the high (1) key
};

// Two pairs of equal keys inserted in opposite id orders: only a secondary
// key by id in the sort's own direction gives both expected orders.
const KeyCase kKeyCases[] = {
    {"dateTime", 3, [](TObject& o, int l) { o.dateTime = l ? 1700000000 : -5; }},
    {"measurementType", 7, [](TObject& o, int l) { o.measurementType = l ? 6 : 2; }},
    {"velocity", 9, [](TObject& o, int l) { o.velocity = l ? 450000 : 380000; }},
    {"time1", 11, [](TObject& o, int l) { o.time1 = l ? 5000 : 4999; }},
    {"time2", 13, [](TObject& o, int l) { o.time2 = l ? 100 : 0; }},
    {"distance", 15, [](TObject& o, int l) { o.distance = l ? 4000000000u : 150000; }},
    {"crackDepth", 17, [](TObject& o, int l) { o.crackDepth = l ? 3000 : 20; }},
    {"correctionFactor", 19, [](TObject& o, int l) { o.correctionFactor = l ? 105 : 95; }},
    {"temperature", 21, [](TObject& o, int l) { o.temperature = static_cast<std::int16_t>(l ? 20 : -50); }},
    {"compressiveStrength", 23, [](TObject& o, int l) { o.compressiveStrength = l ? 401 : 400; }},
    {"reboundValue", 25, [](TObject& o, int l) { o.reboundValue = l ? 305 : 0; }},
};

// The pairs probe the edges of each comparison. dateTime and temperature put a negative value
// against a positive one. time1 and compressiveStrength use neighbours one apart. A distance of
// 4000000000 sorts above 150000 only when it is read unsigned.
TEST_F(SortTest, EachKeyWithIdAsSecondKeyInTheSameDirection)
{
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        for (const int mode : {c.ascendingMode, c.ascendingMode + 1}) {
            // Clears the previous pass so each mode starts from the same insertion order 1, 4, 2,
            // 3.
            list.RemoveAll();
            c.set(Add(1), 1);
            c.set(Add(4), 0);
            c.set(Add(2), 1);
            c.set(Add(3), 0);
            list.Sort(mode);
            const bool ascending = mode == c.ascendingMode;
            // Ascending puts the low keys (ids 4, 3) before the high ones (1, 2), each tie by
            // rising id, giving 3, 4, 1, 2. Descending puts the high keys first, each tie by
            // falling id, giving 2, 1, 4, 3. A stable sort without the id key would give 4, 3, 1,
            // 2 and 1, 2, 4, 3 instead.
            EXPECT_EQ(Ids(), ascending ? std::vector<std::uint32_t>({3, 4, 1, 2})
                                       : std::vector<std::uint32_t>({2, 1, 4, 3}))
                << "mode " << mode;
        }
    }
}

// The two objects with id 5 tie on the first key, so their dates order them: 100 before 200
// ascending, 200 first descending.
TEST_F(SortTest, IdOrderUsesDateAsSecondKey)
{
    Add(5).dateTime = 200;
    Add(3).dateTime = 300;
    Add(5).dateTime = 100;
    list.Sort(1);
    EXPECT_EQ(Ids(), std::vector<std::uint32_t>({3, 5, 5}));
    EXPECT_EQ(list.At(1).dateTime, 100);
    list.Sort(2);
    EXPECT_EQ(Ids(), std::vector<std::uint32_t>({5, 5, 3}));
    EXPECT_EQ(list.At(0).dateTime, 200);
}

TEST_F(SortTest, NamesCompareByCodeUnitWithoutSecondKey)
{
    Add(1).name = u"a";
    Add(2).name = u"x";
    Add(3).name = u"B";
    Add(4).name = u"x";
    Add(5).name = u"\u00c4";  // beyond ASCII: after every ASCII letter
    list.Sort(5);
    // By code unit 'B' is 0x42, 'a' 0x61, 'x' 0x78 and 'Ä' 0xC4, so the capital B comes before the
    // small a.
    EXPECT_EQ(Ids(), std::vector<std::uint32_t>({3, 1, 2, 4, 5}));
    // Equal names keep their order in both directions.
    list.Sort(6);
    EXPECT_EQ(Ids(), std::vector<std::uint32_t>({5, 2, 4, 1, 3}));
}

TEST_F(SortTest, VelocityKeyIsTheShownWholeNumberInTheObjectsOwnUnit)
{
    Add(1).velocity = 400040;  // 4000.40 m/s shows as 4000
    Add(2).velocity = 400010;  // 4000.10 m/s shows as 4000 too: tie, id decides
    TObject& corrected = Add(3);
    corrected.velocity = 300000;
    corrected.correctionFactor = 150;  // 4500 m/s shown
    TObject& imperial = Add(4);
    imperial.velocity = 140000;
    imperial.unitSystem = 1;  // 1400 m/s shows as 4593 ft/s
    // Unrounded, object 2 would come before object 1.
    list.Sort(9);
    EXPECT_EQ(Ids(), std::vector<std::uint32_t>({1, 2, 3, 4}));
    list.Sort(10);
    EXPECT_EQ(Ids(), std::vector<std::uint32_t>({4, 3, 2, 1}));
}

TEST_F(SortTest, EveryModeStoresItselfRenumbersAndMarksModified)
{
    for (const std::uint32_t id : {7u, 9u, 8u}) Add(id).position = 42;
    list.Sort(2);
    // A second Sort with the same mode leaves an already sorted list as it is.
    list.Sort(2);
    EXPECT_EQ(Ids(), std::vector<std::uint32_t>({9, 8, 7}));
    // Setting every position to -1 shows whether the next Sort rewrites them.
    for (int i = 0; i < 3; ++i) list.GetObject(i)->position = -1;
    const int before = owner.modifiedCalls;

    // Mode 0 keeps the current order, yet it still stores the mode, renumbers and notifies once.
    list.Sort(0);
    EXPECT_EQ(Ids(), std::vector<std::uint32_t>({9, 8, 7}));
    EXPECT_EQ(list.GetSortMode(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.At(i).position, i);
    EXPECT_EQ(owner.modifiedCalls, before + 1);

    list.GetObject(1)->position = -1;
    // An unknown mode keeps the order as well, is stored, rewrites the positions and adds one more
    // notification.
    list.Sort(99);
    EXPECT_EQ(Ids(), std::vector<std::uint32_t>({9, 8, 7}));
    EXPECT_EQ(list.GetSortMode(), 99);
    EXPECT_EQ(list.At(1).position, 1);
    EXPECT_EQ(owner.modifiedCalls, before + 2);
}

TEST_F(SortTest, EmptyListAndNoOwner)
{
    // An empty list still takes the mode and notifies.
    list.Sort(3);
    EXPECT_EQ(list.GetSortMode(), 3);
    EXPECT_EQ(owner.modifiedCalls, 1);

    // A list without an owner still gets renumbered by Sort.
    CSonarkData orphan;
    orphan.Append(std::make_unique<TObject>());
    orphan.Sort(4);
    EXPECT_EQ(orphan.At(0).position, 0);
}

}  // namespace
