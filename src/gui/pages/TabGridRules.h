#pragma once
// The object page's rules as pure functions: the Time 1 bar scale, the
// accent column, the column widening, sorting by header, the status text,
// where popups go, numbered names, which objects the pair calculation and
// the rebound value take, the tab captions and the page's place.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TObject;

/// s = (int)(1.02 × the largest Time 1), 1 when that is 0.
int BarScale(std::uint32_t maxTime1);

/// Whether column `col` holds the object's computed result (drawn in the
/// accent colour): Velocity when the distance gave the velocity (2),
/// Distance when the velocity gave the distance (1) and the type is not
/// Crack, Crack Depth for Crack measurements.
bool IsAccentColumn(const TObject& object, int col);

/// The column widths after widening to a page whose right edge is at
/// `clientRight`: free room beyond 360 pixels goes to every column but 0
/// and 5 (at most 100 each), column 5 becomes column 1's width plus 360,
/// or plus the free room when that is smaller.
std::vector<int> WidenColumns(std::vector<int> widths, int clientRight);

/// The sort mode a click on header `col` chooses while the objects are
/// sorted by `currentMode`: the column's ascending mode, or its descending
/// mode when it is sorted ascending already; nullopt for a column without
/// modes (the rows are then sorted again by the current order).
std::optional<int> HeaderSortMode(int col, int currentMode);

/// The header's sort indicator for a sort mode.
struct SSortIndicator {
    int column = -1;  // -1: none
    bool ascending = true;
};
SSortIndicator SortIndicatorOf(int mode);

/// "Selected objects: n      Total objects: m        ".
std::u16string SelectionText(int selected, int total);

/// Where a popup opens for a click at `cursor` in `cell`: at the cursor,
/// or at the cell's horizontal middle when the cell is narrower than 151 pixels.
QPoint PopupPosition(const QRect& cell, QPoint cursor);

/// "%s%u" of a name and a counter.
std::u16string NumberedName(const std::u16string& name, std::uint32_t counter);

/// What the pair calculation does with the selected objects.
struct SPairChoice {
    enum NKind { openEmpty, calculate, nothing } kind = nothing;
    int first = -1;
    int second = -1;
};
/// `selected`: the selected objects in row order; `hasRows`: the grid has object rows.
SPairChoice PairChoice(const std::vector<int>& selected, bool hasRows);

/// The object whose rebound value the dialog shows: the last of `selected`
/// (row order), when its curve is a SONREB curve; nullopt otherwise.
std::optional<int> ReboundObject(const std::vector<const TObject*>& selected);

/// String id of tab `page`'s caption: "Objects" for page 0, "Summary" for
/// page 1, "Map" for page 2; 0 (an empty caption) for any other.
int TabCaptionId(int page);
/// Whether the user may choose tab `page`: the summary's only while the
/// summary holds measurements, so that its tab names the page even while
/// there is nothing to show on it.
bool IsTabEnabled(int page, int summaryMembers);

/// The sheet's top offset: room for the tabs.
inline constexpr int kSheetTopOffset = 26;
/// Where the sheet puts its active page: `top` pixels below the top (the
/// tabs' 26, more while the live view takes the lower part), as wide as the
/// sheet less 8, as high as the sheet less `top`.
QRect SheetPageRect(QSize client, int top = kSheetTopOffset);
