#pragma once
// Small values shared by the grid control and its cells: cell states, a
// cell's address, a range of cells, the notifications' key codes.

#include <QtGlobal>

/// Cell state flags; the values are the ones the program's callers use.
enum NGridState : unsigned {
    gsFocused = 0x01,
    gsSelected = 0x02,
    gsReadOnly = 0x08,
    gsFixed = 0x10,  // a cell of the fixed header row
};

/// A cell's address; -1 = none.
struct SCellId {
    int row = -1;
    int col = -1;

    bool IsValid() const { return row >= 0 && col >= 0; }
    friend bool operator==(const SCellId&, const SCellId&) = default;
};

/// A block of cells, corners included; empty when minRow is -1.
struct SCellRange {
    int minRow = -1;
    int minCol = -1;
    int maxRow = -1;
    int maxCol = -1;

    bool IsValid() const { return minRow >= 0 && minCol >= 0 && maxRow >= minRow && maxCol >= minCol; }
    bool Contains(int row, int col) const
    {
        return IsValid() && row >= minRow && row <= maxRow && col >= minCol && col <= maxCol;
    }
    friend bool operator==(const SCellRange&, const SCellRange&) = default;
};

/// The column field of a key notification: Enter, Delete and Space report
/// 1, Ctrl+S reports 2.
enum NGridKeyCode { gkPlainKey = 1, gkCtrlS = 2 };
