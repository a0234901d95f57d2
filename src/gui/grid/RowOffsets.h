#pragma once
// CRowOffsets: the heights of a grid's rows and where each row starts,
// kept in a Fenwick tree so that a change of one height, the top of a row
// and the row under a y are all O(log n). Rows of height 0 take no room:
// RowAt never returns them. Pure; any thread that owns the object.

#include <span>
#include <vector>

class CRowOffsets {
public:
    /// Replaces every height (O(n)).
    void Assign(std::span<const int> heights);
    int Count() const { return static_cast<int>(heights_.size()); }

    int Height(int row) const { return heights_[static_cast<std::size_t>(row)]; }
    /// Sets one height (negative heights count as 0).
    void Set(int row, int height);
    /// Sum of the heights of the rows before `row` (0 ≤ row ≤ Count()).
    int Top(int row) const;
    /// Sum of all heights.
    int Total() const { return total_; }
    /// The row whose band [Top, Top + Height) holds `y`: -1 above the first
    /// row, Count() at or below the end.
    int RowAt(int y) const;

    /// `count` rows of `height` before row `at` (O(n)).
    void Insert(int at, int count, int height);
    /// Removes `count` rows from `first` on (O(n)).
    void Erase(int first, int count);
    /// The heights in a new order: row i takes the height of row order[i] (O(n)).
    void Permute(std::span<const int> order);
    /// The heights, row by row.
    const std::vector<int>& Heights() const { return heights_; }

private:
    void Rebuild();

    std::vector<int> heights_;
    std::vector<int> tree_;  // Fenwick tree, 1-based
    int total_ = 0;
    int highBit_ = 0;  // largest power of two not above Count()
};
