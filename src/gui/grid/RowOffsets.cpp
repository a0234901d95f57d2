/*
 * heights_ holds each row's height, tree_ a 1-based Fenwick tree over those heights, and total_
 * their sum. Set changes one height in O(log n), while Assign, Insert, Erase and Permute rebuild
 * all three in O(n).
 */
#include "gui/grid/RowOffsets.h"

#include <algorithm>

void CRowOffsets::Assign(std::span<const int> heights)
{
    heights_.assign(heights.begin(), heights.end());
    // Negative heights are stored as 0.
    for (int& h : heights_) h = std::max(h, 0);
    Rebuild();
}

void CRowOffsets::Rebuild()
{
    const int n = Count();
    tree_.assign(static_cast<std::size_t>(n) + 1, 0);
    total_ = 0;
    // Linear build: each node passes its sum on to its parent once.
    for (int i = 1; i <= n; ++i) {
        tree_[static_cast<std::size_t>(i)] += heights_[static_cast<std::size_t>(i - 1)];
        total_ += heights_[static_cast<std::size_t>(i - 1)];
        // Example: heights 3, 5, 2 give tree[1] = 3, and tree[2] = 3 + 5 = 8 as parent 2 takes
        // tree[1]; tree[3] = 2, whose parent 4 lies past n.
        const int parent = i + (i & -i);
        if (parent <= n) tree_[static_cast<std::size_t>(parent)] += tree_[static_cast<std::size_t>(i)];
    }
    // RowAt's search starts from this step; with n = 3 it is 2, and with no rows the search is
    // skipped.
    highBit_ = 1;
    while (highBit_ * 2 <= n) highBit_ *= 2;
    if (n == 0) highBit_ = 0;
}

void CRowOffsets::Set(int row, int height)
{
    height = std::max(height, 0);
    int& kept = heights_[static_cast<std::size_t>(row)];
    const int delta = height - kept;
    if (delta == 0) return;
    kept = height;
    total_ += delta;
    const int n = Count();
    // Row r is tree index r + 1, and every node covering it gets the delta.
    for (int i = row + 1; i <= n; i += i & -i) tree_[static_cast<std::size_t>(i)] += delta;
}

int CRowOffsets::Top(int row) const
{
    int sum = 0;
    // Rows past Count() are clamped. Example with 3, 5, 2: Top(3) = tree[3] + tree[2] = 2 + 8 =
    // 10.
    for (int i = std::min(row, Count()); i > 0; i -= i & -i) sum += tree_[static_cast<std::size_t>(i)];
    return sum;
}

int CRowOffsets::RowAt(int y) const
{
    if (y < 0) return -1;
    if (y >= total_) return Count();
    // Binary lifting: the most rows whose heights sum to at most y; the row
    // after them holds y.
    int pos = 0;
    int rest = y;
    for (int step = highBit_; step > 0; step /= 2) {
        const int next = pos + step;
        // The `<=` steps past rows of height 0 as well. Example with 3, 5, 2 and y = 9: tree[2] =
        // 8 fits, leaving 1; tree[3] = 2 does not, so row 2 is returned.
        if (next <= Count() && tree_[static_cast<std::size_t>(next)] <= rest) {
            pos = next;
            rest -= tree_[static_cast<std::size_t>(next)];
        }
    }
    return pos;
}

void CRowOffsets::Insert(int at, int count, int height)
{
    heights_.insert(heights_.begin() + at, static_cast<std::size_t>(count), std::max(height, 0));
    Rebuild();
}

void CRowOffsets::Erase(int first, int count)
{
    heights_.erase(heights_.begin() + first, heights_.begin() + first + count);
    Rebuild();
}

void CRowOffsets::Permute(std::span<const int> order)
{
    std::vector<int> moved(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) moved[i] = heights_[static_cast<std::size_t>(order[i])];
    heights_ = std::move(moved);
    Rebuild();
}
