#pragma once
// CGridRows: what a grid keeps per row and per cell, laid out to stay small
// with tens of thousands of rows: a cell is 12 bytes (text length, colour
// indexes, format, state, class), the row's texts sit one after another in
// one UTF-8 buffer, and only cells of a class other than the plain cell
// own an object. Colours are indexes into a palette of the grid (0 = the
// default). Row heights and offsets are in CRowOffsets.
//
// A row keeps cells up to the last column that was set; the others are
// empty plain cells. Each row may have one merged range of columns.
// User-interface thread (owned by the grid control).

#include <QRgb>
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gui/grid/RowOffsets.h"

class CGridCellBase;

class CGridRows {
public:
    CGridRows();
    ~CGridRows();
    CGridRows(const CGridRows&) = delete;
    CGridRows& operator=(const CGridRows&) = delete;

    // --- shape ----------------------------------------------------------------
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const { return columns_; }
    /// Empties every row and sets the column count.
    void Reset(int columns);
    /// Columns added at the end or taken away there (their cells go).
    void SetColumnCount(int columns);
    /// `count` empty rows of `height` before row `at`.
    void InsertRows(int at, int count, int height);
    /// Removes the rows whose flag is set (keep.size() == RowCount()).
    void EraseRows(const std::vector<bool>& erase);
    /// Row i takes the contents of row order[i] (a permutation).
    void Permute(std::span<const int> order);
    CRowOffsets& Offsets() { return offsets_; }
    const CRowOffsets& Offsets() const { return offsets_; }

    // --- cells ---------------------------------------------------------------
    QString Text(int row, int col) const;
    void SetText(int row, int col, QStringView text);
    /// The colour set on the cell, or `fallback` when none was.
    QRgb Back(int row, int col, QRgb fallback) const;
    QRgb Fore(int row, int col, QRgb fallback) const;
    void SetBack(int row, int col, QRgb colour);
    void SetFore(int row, int col, QRgb colour);
    /// Back to the grid's default colours.
    void ClearColours(int row, int col);
    unsigned Format(int row, int col) const;
    void SetFormat(int row, int col, unsigned format);
    /// The kept state bits (read-only and the caller's own); selection and
    /// focus are the grid's.
    unsigned State(int row, int col) const;
    void SetState(int row, int col, unsigned state);
    /// The cell's own object, or null for a plain cell.
    CGridCellBase* Special(int row, int col) const;
    /// Gives the cell an object of its own (null: a plain cell again).
    void SetSpecial(int row, int col, std::unique_ptr<CGridCellBase> cell);

    // --- rows ----------------------------------------------------------------
    const void* Data(int row) const { return rows_[Index(row)].data; }
    void SetData(int row, const void* data) { rows_[Index(row)].data = data; }
    bool IsSelected(int row) const { return rows_[Index(row)].selected; }
    void SetSelected(int row, bool selected) { rows_[Index(row)].selected = selected; }
    bool IsSkippedByKeys(int row) const { return rows_[Index(row)].keySkip; }
    void SetSkippedByKeys(int row, bool skip) { rows_[Index(row)].keySkip = skip; }
    /// The merged range of the row: first..last, or first == last when none.
    int MergeFirst(int row) const { return rows_[Index(row)].mergeFirst; }
    int MergeLast(int row) const { return rows_[Index(row)].mergeLast; }
    void SetMerge(int row, int first, int last);

private:
    struct SCell {
        std::uint32_t textLength = 0;  // bytes of UTF-8 in the row's buffer
        std::uint16_t back = 0;
        std::uint16_t fore = 0;
        std::uint16_t format = 0;
        std::uint8_t state = 0;
        std::uint8_t special = 0;  // 1 + index into the row's objects; 0 = plain
    };
    struct SRow {
        std::vector<SCell> cells;
        std::vector<std::unique_ptr<CGridCellBase>> specials;
        std::string text;
        const void* data = nullptr;
        std::uint8_t mergeFirst = 0;
        std::uint8_t mergeLast = 0;
        bool selected = false;
        bool keySkip = false;
    };

    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    const SCell* Find(int row, int col) const;
    SCell& Cell(int row, int col);
    std::size_t TextStart(const SRow& row, int col) const;
    std::uint16_t ColourIndex(QRgb colour);

    std::vector<SRow> rows_;
    CRowOffsets offsets_;
    std::vector<QRgb> palette_;  // index 0 stands for "the default"
    int columns_ = 0;
};
