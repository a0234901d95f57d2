/*
 * Pure rules of the object page, each computed only from its arguments and the column and field
 * tables. The page calls them to scale bars, colour and widen columns, pick sort modes and
 * indicators, format status texts and names, place popups, and choose which selected objects the
 * pair calculation and rebound value use. Nothing here touches the grid or the document.
 */
#include "gui/pages/TabGridRules.h"

#include <algorithm>

#include "base/Text.h"
#include "curves/ConvCurve.h"
#include "data/Object.h"
#include "gui/pages/GridColumns.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr double kBarHeadroom = 1.02;
constexpr int kWideningReserve = 360;
constexpr int kWideningStep = 100;
constexpr int kRightGap = 20;
constexpr int kNarrowCell = 151;
constexpr int kSideMargins = 8;

}  // namespace

// Example: a largest Time 1 of 500 gives 510, and 1 gives 1 (1.02 truncated). A largest Time 1 of
// 0 gives 1, so a bar's maximum is never 0.
int BarScale(std::uint32_t maxTime1)
{
    const int s = static_cast<int>(kBarHeadroom * maxTime1);
    return s == 0 ? 1 : s;
}

bool IsAccentColumn(const TObject& o, int col)
{
    switch (col) {
    case colVelocity: return o.distanceFromVelocity == 2;
    case colDistance: return o.distanceFromVelocity == 1 && o.measurementType != mtCrack;
    case colCrackDepth: return o.measurementType == mtCrack;
    default: return false;
    }
}

// Example with 7 columns summing to 600 and clientRight 1200: free = 580, grow = min(100, 220 / 5)
// = 44 for each column except id and Time 1, and Time 1 becomes the grown name width plus 360.
// When free is 0 or less, the widths come back unchanged.
std::vector<int> WidenColumns(std::vector<int> widths, int clientRight)
{
    const int count = static_cast<int>(widths.size());
    if (count <= colTime1) return widths;
    int right = 0;
    for (const int w : widths) right += w;
    const int free = clientRight - right - kRightGap;
    if (free > kWideningReserve) {
        const int grow = std::min(kWideningStep, (free - kWideningReserve) / std::max(count - 2, 1));
        for (int c = 0; c < count; ++c)
            if (c != colId && c != colTime1) widths[static_cast<std::size_t>(c)] += grow;
        widths[colTime1] = widths[colName] + kWideningReserve;
    } else if (free > 0) {
        widths[colTime1] = widths[colName] + free;
    }
    return widths;
}

// Any current mode other than the column's ascending one selects ascending, so a second click on
// the same header gives descending.
std::optional<int> HeaderSortMode(int col, int currentMode)
{
    const std::optional<NObjectField> field = GridField(col);
    if (!field) return std::nullopt;
    const SObjectField& f = FieldOf(*field);
    if (f.ascending == smKeep) return std::nullopt;
    return currentMode == f.ascending ? f.descending : f.ascending;
}

// A mode that no field sorts by gives the default indicator, with column -1.
SSortIndicator SortIndicatorOf(int mode)
{
    const SObjectField* f = FieldSortedBy(mode);
    if (!f) return {};
    return {GridColumnOf(f->field), mode == f->ascending};
}

std::u16string SelectionText(int selected, int total)
{
    return Text::Format(u"%s %d      %s %d        ", {Strings::Load(StringId::selectedObjectsLabel), selected,
                                                      Strings::Load(StringId::totalObjectsLabel), total});
}

// Example: a cell at left 200 that is 120 wide opens the popup at x 260, keeping the cursor's y.
QPoint PopupPosition(const QRect& cell, QPoint cursor)
{
    if (cell.width() < kNarrowCell) return {cell.left() + cell.width() / 2, cursor.y()};
    return cursor;
}

std::u16string NumberedName(const std::u16string& name, std::uint32_t counter)
{
    return Text::Format(u"%s%u", {name, counter});
}

// One selected object, or three or more, gives the default choice, nothing.
SPairChoice PairChoice(const std::vector<int>& selected, bool hasRows)
{
    if (!hasRows || selected.empty()) return {SPairChoice::openEmpty};
    if (selected.size() == 2) return {SPairChoice::calculate, selected[0], selected[1]};
    return {};
}

// The result is an index into `selected`, always its last entry.
std::optional<int> ReboundObject(const std::vector<const TObject*>& selected)
{
    if (selected.empty() || !selected.back()) return std::nullopt;
    if (selected.back()->curve.type != ctSonReb) return std::nullopt;
    return static_cast<int>(selected.size()) - 1;
}

int TabCaptionId(int page)
{
    switch (page) {
    case 0: return StringId::objectsTab;
    case 1: return StringId::summaryTab;
    case 2: return StringId::mapTab;
    default: return 0;
    }
}

bool IsTabEnabled(int page, int summaryMembers)
{
    return page != 1 || summaryMembers > 0;
}

// Example: an 800×600 client with top 26 gives (4, 26, 792, 574); the size is clamped to 0 when
// the client is too small.
QRect SheetPageRect(QSize client, int top)
{
    return {kSideMargins / 2, top, std::max(client.width() - kSideMargins, 0), std::max(client.height() - top, 0)};
}
