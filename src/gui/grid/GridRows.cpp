/*
 * CGridRows keeps each row as a vector of small cell records, one UTF-8 buffer holding the cells'
 * texts in column order, and a list of owned cell objects, while offsets_ keeps the row heights in
 * step with rows_ through every insert, erase and reorder. A cell's text is found by adding up the
 * text lengths of the cells before it, so no offsets need updating when a text changes. Colours
 * are stored as indexes into palette_, where equal colours share an entry. Setters check the row
 * and the column count and create cells on demand; getters go through Find and return empty or
 * default values for cells a row never stored.
 */
#include "gui/grid/GridRows.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "gui/grid/GridCellBase.h"

namespace {

// Palette index 0 means "the grid's default colour".
constexpr std::size_t kMaxColours = std::numeric_limits<std::uint16_t>::max();

}  // namespace

// Index 0 is taken from the start, so the first real colour gets index 1 and a cell's 0 keeps
// meaning the default.
CGridRows::CGridRows() : palette_{0} {}

CGridRows::~CGridRows() = default;

void CGridRows::Reset(int columns)
{
    rows_.clear();
    offsets_.Assign({});
    palette_.assign(1, 0);
    columns_ = std::max(columns, 0);
}

void CGridRows::SetColumnCount(int columns)
{
    columns_ = std::max(columns, 0);
    for (SRow& row : rows_) {
        // A row with no stored cell at or past the new count is left alone, so raising the count
        // changes no row.
        if (row.cells.size() <= Index(columns_)) continue;
        // The texts and objects of the dropped cells go with them.
        std::size_t keep = 0;
        // Texts sit in column order, so the kept cells' bytes are exactly the buffer's first
        // `keep` bytes.
        for (int c = 0; c < columns_; ++c) keep += row.cells[Index(c)].textLength;
        row.text.resize(keep);
        for (std::size_t c = Index(columns_); c < row.cells.size(); ++c)
            if (row.cells[c].special) row.specials[row.cells[c].special - 1u].reset();
        row.cells.resize(Index(columns_));
        // A merged range reaching a dropped column is cleared, e.g. 3..5 with 4 columns left
        // becomes 0..0.
        if (row.mergeLast >= columns_) row.mergeFirst = row.mergeLast = 0;
    }
}

void CGridRows::InsertRows(int at, int count, int height)
{
    if (count <= 0) return;
    // An out-of-range position appends or prepends, e.g. -3 becomes 0.
    at = std::clamp(at, 0, RowCount());
    std::vector<SRow> fresh(Index(count));
    rows_.insert(rows_.begin() + at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    offsets_.Insert(at, count, height);
}

void CGridRows::EraseRows(const std::vector<bool>& erase)
{
    std::vector<int> heights;
    heights.reserve(rows_.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Rows past the end of `erase` are kept.
        if (i < erase.size() && erase[i]) continue;
        heights.push_back(offsets_.Height(static_cast<int>(i)));
        // Survivors are compacted in place in their old order, and the self-move is skipped.
        if (kept != i) rows_[kept] = std::move(rows_[i]);
        ++kept;
    }
    rows_.resize(kept);
    // The offsets are rebuilt once from the kept heights instead of once per erased row.
    offsets_.Assign(heights);
}

void CGridRows::Permute(std::span<const int> order)
{
    std::vector<SRow> moved;
    moved.reserve(rows_.size());
    // Each `from` must appear once: a row named twice would be read after it was moved from.
    for (const int from : order) moved.push_back(std::move(rows_[Index(from)]));
    rows_ = std::move(moved);
    offsets_.Permute(order);
}

const CGridRows::SCell* CGridRows::Find(int row, int col) const
{
    if (row < 0 || row >= RowCount() || col < 0) return nullptr;
    const SRow& r = rows_[Index(row)];
    // Cells past the row's stored ones count as empty plain cells, so null here means defaults,
    // not an error.
    return Index(col) < r.cells.size() ? &r.cells[Index(col)] : nullptr;
}

CGridRows::SCell& CGridRows::Cell(int row, int col)
{
    SRow& r = rows_[Index(row)];
    if (r.cells.size() <= Index(col)) {
        // A row that reaches its third cell gets room for all its columns at
        // once: growing cell by cell would leave up to half of it unused, in
        // every row. Rows of one or two cells (a detail row) stay that small.
        constexpr std::size_t kFewCells = 2;
        // Example: with 10 columns, setting column 2 of an empty row reserves 10 cells and then
        // sizes the row to 3.
        if (Index(col) >= kFewCells && r.cells.capacity() < Index(columns_)) r.cells.reserve(Index(columns_));
        r.cells.resize(Index(col) + 1);
    }
    return r.cells[Index(col)];
}

std::size_t CGridRows::TextStart(const SRow& row, int col) const
{
    std::size_t start = 0;
    // Example: lengths 3, 0, 5 give column 2 a start of 3.
    for (int c = 0; c < col; ++c) start += row.cells[Index(c)].textLength;
    return start;
}

QString CGridRows::Text(int row, int col) const
{
    const SCell* cell = Find(row, col);
    if (!cell || cell->textLength == 0) return {};
    const SRow& r = rows_[Index(row)];
    return QString::fromUtf8(r.text.data() + TextStart(r, col), static_cast<qsizetype>(cell->textLength));
}

void CGridRows::SetText(int row, int col, QStringView text)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= columns_) return;
    const QByteArray utf8 = text.toUtf8();
    SCell& cell = Cell(row, col);
    SRow& r = rows_[Index(row)];
    // The later cells' bytes shift along, e.g. replacing "ab" by "xyz" moves them one byte right,
    // and their starts follow from the lengths.
    r.text.replace(TextStart(r, col), cell.textLength, utf8.constData(), static_cast<std::size_t>(utf8.size()));
    cell.textLength = static_cast<std::uint32_t>(utf8.size());
}

std::uint16_t CGridRows::ColourIndex(QRgb colour)
{
    // The search skips slot 0, so any colour gets an index of its own; a colour already present
    // reuses its index.
    const auto it = std::find(palette_.begin() + 1, palette_.end(), colour);
    if (it != palette_.end()) return static_cast<std::uint16_t>(it - palette_.begin());
    // A full palette shows further colours as the default.
    if (palette_.size() >= kMaxColours) return 0;
    palette_.push_back(colour);
    return static_cast<std::uint16_t>(palette_.size() - 1);
}

QRgb CGridRows::Back(int row, int col, QRgb fallback) const
{
    const SCell* cell = Find(row, col);
    // An index of 0 means no colour was set, so the caller's fallback is returned.
    return cell && cell->back ? palette_[cell->back] : fallback;
}

QRgb CGridRows::Fore(int row, int col, QRgb fallback) const
{
    const SCell* cell = Find(row, col);
    return cell && cell->fore ? palette_[cell->fore] : fallback;
}

void CGridRows::SetBack(int row, int col, QRgb colour)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= columns_) return;
    const std::uint16_t index = ColourIndex(colour);
    Cell(row, col).back = index;
}

void CGridRows::SetFore(int row, int col, QRgb colour)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= columns_) return;
    const std::uint16_t index = ColourIndex(colour);
    Cell(row, col).fore = index;
}

void CGridRows::ClearColours(int row, int col)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= columns_) return;
    SCell& cell = Cell(row, col);
    cell.back = cell.fore = 0;
}

unsigned CGridRows::Format(int row, int col) const
{
    const SCell* cell = Find(row, col);
    return cell ? cell->format : 0u;
}

void CGridRows::SetFormat(int row, int col, unsigned format)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= columns_) return;
    // Only the low 16 bits are kept, e.g. 0x10002 is stored as 0x0002; State keeps 8.
    Cell(row, col).format = static_cast<std::uint16_t>(format);
}

unsigned CGridRows::State(int row, int col) const
{
    const SCell* cell = Find(row, col);
    return cell ? cell->state : 0u;
}

void CGridRows::SetState(int row, int col, unsigned state)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= columns_) return;
    Cell(row, col).state = static_cast<std::uint8_t>(state);
}

CGridCellBase* CGridRows::Special(int row, int col) const
{
    const SCell* cell = Find(row, col);
    if (!cell || !cell->special) return nullptr;
    return rows_[Index(row)].specials[cell->special - 1u].get();
}

void CGridRows::SetSpecial(int row, int col, std::unique_ptr<CGridCellBase> object)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= columns_) return;
    SCell& cell = Cell(row, col);
    SRow& r = rows_[Index(row)];
    // The cell's existing slot is reused; a null object empties it and makes the cell plain again.
    if (cell.special) {
        r.specials[cell.special - 1u] = std::move(object);
        if (!r.specials[cell.special - 1u]) cell.special = 0;
        return;
    }
    // A plain cell given no object stays plain and no slot is made.
    if (!object) return;
    // A free place first (a cell made plain again left one).
    auto free = std::find(r.specials.begin(), r.specials.end(), nullptr);
    if (free == r.specials.end()) {
        r.specials.push_back(nullptr);
        free = r.specials.end() - 1;
    }
    *free = std::move(object);
    // The stored value is the slot index plus one, e.g. slot 0 is stored as 1, because 0 means
    // plain.
    cell.special = static_cast<std::uint8_t>(free - r.specials.begin() + 1);
}

void CGridRows::SetMerge(int row, int first, int last)
{
    if (row < 0 || row >= RowCount()) return;
    SRow& r = rows_[Index(row)];
    // Any invalid range is stored as 0..0, which means no merge; e.g. (2, 2) clears the row's
    // merge.
    if (first < 0 || last <= first || last >= columns_) first = last = 0;
    r.mergeFirst = static_cast<std::uint8_t>(first);
    r.mergeLast = static_cast<std::uint8_t>(last);
}
