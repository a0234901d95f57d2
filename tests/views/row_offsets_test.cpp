// Row offsets: tops and the row under a y against a plain running sum,
// with zero-height rows, after single changes, inserts, erases and
// reorderings.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "gui/grid/RowOffsets.h"

namespace {

// The answers of a plain running sum.
int PlainTop(const std::vector<int>& h, int row)
{
    // Sums the heights of the rows above `row`, so `row` equal to the count gives the total; with
    // heights {26, 0, 0, 22}, row 3 tops at 26.
    return std::accumulate(h.begin(), h.begin() + row, 0);
}

// Returns the first row whose span [top, top + height) holds y: a zero-height row has an empty
// span and is never returned, y at or past the total gives the row count, and negative y gives -1.
int PlainRowAt(const std::vector<int>& h, int y)
{
    if (y < 0) return -1;
    int top = 0;
    for (int r = 0; r < static_cast<int>(h.size()); ++r) {
        if (y < top + h[static_cast<std::size_t>(r)]) return r;
        top += h[static_cast<std::size_t>(r)];
    }
    return static_cast<int>(h.size());
}

// Checks Top at every row boundary, including one past the last row, and RowAt at every y from two
// below zero to two past the total.
void ExpectSameAsPlain(const CRowOffsets& offsets, const std::vector<int>& h)
{
    ASSERT_EQ(offsets.Count(), static_cast<int>(h.size()));
    const int total = PlainTop(h, static_cast<int>(h.size()));
    EXPECT_EQ(offsets.Total(), total);
    for (int r = 0; r <= static_cast<int>(h.size()); ++r) ASSERT_EQ(offsets.Top(r), PlainTop(h, r)) << r;
    for (int y = -2; y <= total + 2; ++y) ASSERT_EQ(offsets.RowAt(y), PlainRowAt(h, y)) << y;
}

std::vector<int> RandomHeights(std::mt19937& rng, int n)
{
    // Many hidden rows, as collapsed detail rows are.
    std::uniform_int_distribution<int> pick(0, 3);
    std::vector<int> h(static_cast<std::size_t>(n));
    // A quarter of rows get 22; of the rest, a fresh draw of 1 gives 0 (3 in 16 overall),
    // otherwise a new draw gives 5, 12, 19 or 26.
    for (int& v : h) v = pick(rng) == 0 ? 22 : pick(rng) == 1 ? 0 : 5 + pick(rng) * 7;
    return h;
}

}  // namespace

TEST(RowOffsets, EmptyListHasNoRows)
{
    CRowOffsets offsets;
    offsets.Assign({});
    EXPECT_EQ(offsets.Total(), 0);
    // Like PlainRowAt, y at the total (here 0) answers with the row count.
    EXPECT_EQ(offsets.RowAt(0), 0);
    EXPECT_EQ(offsets.RowAt(-1), -1);
    EXPECT_EQ(offsets.Top(0), 0);
}

TEST(RowOffsets, AgreeWithARunningSumOfRandomHeights)
{
    std::mt19937 rng(7);
    for (const int n : {1, 2, 3, 7, 8, 9, 64, 100, 257}) {
        const std::vector<int> h = RandomHeights(rng, n);
        CRowOffsets offsets;
        offsets.Assign(h);
        ExpectSameAsPlain(offsets, h);
    }
}

TEST(RowOffsets, ZeroHeightRowsAreNeverHit)
{
    CRowOffsets offsets;
    offsets.Assign(std::vector<int>{26, 0, 0, 22, 0, 22});
    // Tops are 0, 26, 26, 26, 48, 48, 70: y 26 passes the empty rows 1 and 2 to row 3, y 48 passes
    // row 4, and y 70 is the count.
    EXPECT_EQ(offsets.RowAt(25), 0);
    EXPECT_EQ(offsets.RowAt(26), 3);
    EXPECT_EQ(offsets.RowAt(47), 3);
    EXPECT_EQ(offsets.RowAt(48), 5);
    EXPECT_EQ(offsets.RowAt(70), 6);
}

TEST(RowOffsets, ChangesInsertsErasesAndReorderingsKeepTheSums)
{
    std::mt19937 rng(11);
    std::vector<int> h = RandomHeights(rng, 90);
    CRowOffsets offsets;
    offsets.Assign(h);
    for (int step = 0; step < 40; ++step) {
        const int row = static_cast<int>(rng() % h.size());
        // Heights from 0 to 59, so rows can become hidden and reappear.
        h[static_cast<std::size_t>(row)] = static_cast<int>(rng() % 60);
        offsets.Set(row, h[static_cast<std::size_t>(row)]);
    }
    ExpectSameAsPlain(offsets, h);

    offsets.Insert(5, 3, 22);
    h.insert(h.begin() + 5, 3, 22);
    ExpectSameAsPlain(offsets, h);

    offsets.Erase(0, 4);
    h.erase(h.begin(), h.begin() + 4);
    ExpectSameAsPlain(offsets, h);

    std::vector<int> order(h.size());
    // order[k] is size - 1 - k; a reversal is its own inverse, so this step holds whichever way
    // Permute reads the order.
    std::iota(order.rbegin(), order.rend(), 0);
    offsets.Permute(order);
    std::reverse(h.begin(), h.end());
    ExpectSameAsPlain(offsets, h);
}

TEST(RowOffsets, NegativeHeightsCountAsZero)
{
    CRowOffsets offsets;
    // Negative heights are stored as 0, so after Set(0, -3) only row 2's 10 remains.
    offsets.Assign(std::vector<int>{10, -5, 10});
    EXPECT_EQ(offsets.Height(1), 0);
    offsets.Set(0, -3);
    EXPECT_EQ(offsets.Total(), 10);
}
