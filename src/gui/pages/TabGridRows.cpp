// Building the grid's rows: the header (initialisation), each object's
// detail row and main row, the values of a main row, the Time 1 bar.
#include <QFontMetrics>
#include <algorithm>

#include "data/SonarkDoc.h"
#include "gui/grid/GridCellBar.h"
#include "gui/grid/GridCellDetail.h"
#include "gui/grid/GridCellDetailGripper.h"
#include "gui/grid/GridCellDetailLeft.h"
#include "gui/grid/GridCtrl.h"
#include "gui/kit/AppShell.h"
#include "gui/pages/GridColumns.h"
#include "gui/pages/ObjectCellText.h"
#include "gui/pages/TabGrid.h"
#include "gui/pages/TabGridRules.h"
#include "gui/paint/GradeColours.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

// kNormal is the plain cell background and kAccent marks computed-result cells and the gripper and
// detail corners; kBar and kBarSelected colour the Time 1 bar in plain and selected rows.
constexpr QRgb kNormal = qRgb(242, 245, 253);
constexpr QRgb kAccent = qRgb(188, 224, 232);
constexpr QRgb kText = qRgb(34, 36, 76);
constexpr QRgb kBar = qRgb(0, 160, 191);
constexpr QRgb kBarSelected = qRgb(0, 120, 151);
const QSize kCellSize(100, 22);
constexpr int kHeaderHeight = 26;
constexpr int kIdWidth = 80;
constexpr int kDateWidth = 100;
// Rebuild reports progress after every 31st object (31, 62, 93, …), not after each one.
constexpr int kProgressEvery = 31;
// The gripper's pictures end 52 pixels into the cell; its text goes right of them.
constexpr int kGripperPictures = 56;

}  // namespace

// The grid holds a header row, then a main row and a detail row for each object, so 3 objects need
// 7 rows; the column count must also match the current layout. Callers use this as a guard because
// their k = (row - 1) / 2 mapping only holds while it is true.
bool CTabGrid::RowsMatch() const
{
    return grid_->GetRowCount() == 2 * doc_.Objects().GetCount() + 1 && grid_->GetColumnCount() == ColumnCount();
}

int CTabGrid::ColumnCount() const
{
    return GridColumnCount(doc_.IsExtended(), pointColumns_);
}

std::optional<NObjectField> CTabGrid::ColumnField(int col) const
{
    return GridField(col, doc_.IsExtended(), pointColumns_);
}

// Linear search over the current layout; -1 when the field has no column, for example a test point
// field while those columns are hidden.
int CTabGrid::ColumnOf(NObjectField field) const
{
    for (int col = 0; col < ColumnCount(); ++col)
        if (ColumnField(col) == field) return col;
    return -1;
}

// Leaves only the header row and fixes pointColumns_ before ColumnCount is read, so the header and
// every row built after it share one layout. longest_ is emptied for each column so FitColumns
// measures only texts noted from now on.
void CTabGrid::Initialise()
{
    CGridCtrl& g = *grid_;
    g.DeleteAllItems();
    g.SetDefaultCellSize(kCellSize);
    g.SetFixedRowCount(1);
    g.SetRowCount(1);
    g.SetDefaultTextColour(kText);
    g.SetDefaultBackColour(kNormal);
    g.SetRowHeight(0, kHeaderHeight);
    g.SetSortColumn(-1, true);
    pointColumns_ = WantsTestPointColumns();
    const int columns = ColumnCount();
    g.SetColumnCount(columns);
    for (int col = 0; col < columns; ++col) {
        g.SetItemText(0, col, LoadString(FieldOf(*ColumnField(col)).heading));
        g.SetItemState(0, col, gsReadOnly);
        longest_[static_cast<std::size_t>(col)].clear();
    }
    // Columns are auto-sized first; the id and date columns then get their fixed widths on top of
    // that.
    g.AutoSizeColumns();
    g.SetColumnWidth(colId, kIdWidth);
    g.SetColumnWidth(colDateTime, kDateWidth);
    CountSelection();
}

void CTabGrid::Rebuild()
{
    ui_.SetBusy(true);
    grid_->SetRedraw(false);
    Initialise();
    const CSonarkData& list = doc_.Objects();
    const int n = list.GetCount();
    // All rows exist before any is filled, because BuildObjectRows writes to both 2k+1 and 2k+2.
    grid_->SetRowCount(2 * n + 1);
    // The scale is taken once from the largest Time 1, before any FillBar reads barScale_.
    barScale_ = BarScale(list.GetMaxTime1());
    for (int k = 0; k < n; ++k) {
        BuildObjectRows(k);
        if ((k + 1) % kProgressEvery == 0)
            SetProgress(LoadString(StringId::updatingProgress) + QLatin1Char(' ') + QString::number(k + 1));
    }
    // The changed marks are cleared only after every row shows the document's current values.
    doc_.ClearChangedMarks();
    AfterUpdate(true);
    ui_.SetBusy(false);
}

// The detail row is built first so that DetailCell(k) finds it when an expanded object is opened
// at the end.
void CTabGrid::BuildObjectRows(int k)
{
    CGridCtrl& g = *grid_;
    const TObject& o = doc_.Objects().At(k);
    const int main = 2 * k + 1;
    BuildDetailRow(k);
    // The main row's item data points at the object; SortRowsByPosition reads its position through
    // this pointer.
    g.SetItemData(main, &o);
    auto* gripper = g.SetCellType<CGridCellDetailGripper>(main, colId);
    gripper->SetImageList(&images_);
    gripper->SetAllCorners(kAccent);
    g.SetItemFormat(main, colId, Qt::AlignRight | Qt::AlignVCenter);
    auto* bar = g.SetCellType<CGridCellBar>(main, colTime1);
    bar->SetBarColour(kBar);
    bar->SetSelectedBarColour(kBarSelected);
    bar->SetMinimum(0);
    // The name and the test point are typed into their cells.
    for (int col = 0; col < g.GetColumnCount(); ++col) {
        const std::optional<NObjectField> field = ColumnField(col);
        const bool typed = col == colName || (field && IsTestPointField(*field));
        // State 0 leaves the name and test point cells editable; every other cell is read-only.
        g.SetItemState(main, col, typed ? 0u : gsReadOnly);
    }
    // Both rows of the object take the object's stored selected flag.
    g.SetRowSelected(main, o.selected != 0);
    g.SetRowSelected(main + 1, o.selected != 0);
    FillMainRow(k);
    if (o.expanded) DetailCell(k)->Expand(g, main + 1, 1, true);
}

// The detail row is 2k+2: column 0 holds the corner cell, column 1 a fresh detail cell merged
// across the rest of the row. Its height is 0, so it stays hidden until the detail is expanded.
void CTabGrid::BuildDetailRow(int k)
{
    CGridCtrl& g = *grid_;
    const int row = 2 * k + 2;
    g.SetItemData(row, &doc_.Objects().At(k));
    auto* left = g.SetCellType<CGridCellDetailLeft>(row, 0);
    left->SetTopLeft(kAccent);
    left->SetTopRight(kAccent);
    left->SetBottomLeft(kNormal);
    left->SetBottomRight(kNormal);
    // Each row gets its own detail cell from the factory, and the grid takes ownership of it.
    std::unique_ptr<CGridCellDetail> detail = detailFactory_();
    // The bound index is k at build time; RebindDetails renews it after rows move or are deleted.
    detail->Bind(&doc_, k);
    g.SetCell(row, 1, std::move(detail));
    g.MergeCells(row, 1, g.GetColumnCount() - 1);
    g.SetItemState(row, 0, gsReadOnly);
    g.SetItemState(row, 1, gsReadOnly);
    g.SetRowHeight(row, 0);
    // The keys go from object to object; the detail row is the mouse's.
    g.SetRowSkippedByKeys(row, true);
}

// Columns without a field get empty text. Each text is also noted for FitColumns.
void CTabGrid::FillMainRow(int k)
{
    CGridCtrl& g = *grid_;
    const CSonarkData& list = doc_.Objects();
    const TObject& o = list.At(k);
    const int main = 2 * k + 1;
    const auto dateTime = [this](std::int64_t seconds) { return shell_.FormatDateTime(seconds); };
    for (int col = 0; col < g.GetColumnCount(); ++col) {
        const std::optional<NObjectField> field = ColumnField(col);
        const QString text = field ? ObjectCellText(list, k, *field, dateTime) : QString();
        g.SetItemText(main, col, text);
        NoteText(col, text);
        // The id column's background is never reset to kNormal here.
        if (IsAccentColumn(o, col)) g.SetItemBackColour(main, col, kAccent);
        else if (col != colId) g.SetItemBackColour(main, col, kNormal);
    }
    // The grade tint is laid over the velocity cell's accent or plain colour, replacing what the
    // loop above set.
    if (grading_.enabled) {
        if (const std::optional<std::size_t> band = Grading::BandOfObject(grading_, o)) {
            const QRgb base = IsAccentColumn(o, colVelocity) ? kAccent : kNormal;
            g.SetItemBackColour(main, colVelocity, GradeTint(base, grading_.bands[*band]));
        }
    }
    if (auto* gripper = dynamic_cast<CGridCellDetailGripper*>(g.GetCell(main, colId))) {
        gripper->SetCollapsed(!o.expanded);
        gripper->SetInSummary(o.inSummary != 0);
    }
    FillBar(k);
}

// With the maximum at barScale_, the largest Time 1 fills about 98% of its bar (1 / 1.02).
void CTabGrid::FillBar(int k)
{
    if (auto* bar = dynamic_cast<CGridCellBar*>(grid_->GetCell(2 * k + 1, colTime1))) {
        bar->SetMaximum(barScale_);
        bar->SetValue(doc_.Objects().At(k).time1);
    }
}

// Null when the cell at (2k+2, 1) is not a detail cell, for example before that row is built.
CGridCellDetail* CTabGrid::DetailCell(int k) const
{
    return dynamic_cast<CGridCellDetail*>(grid_->GetCell(2 * k + 2, 1));
}

void CTabGrid::RebindDetails()
{
    for (int k = 0; k < doc_.Objects().GetCount(); ++k)
        if (CGridCellDetail* detail = DetailCell(k)) detail->Bind(&doc_, k);
}

// Longest by character count, not by pixel width: "WW" loses to "iii".
void CTabGrid::NoteText(int col, const QString& text)
{
    QString& longest = longest_[static_cast<std::size_t>(col)];
    if (text.size() > longest.size()) longest = text;
}

void CTabGrid::FitColumns()
{
    // The widest text seen in each column (the longest by characters) fits.
    const QFontMetrics metrics(grid_->font());
    for (int col = 0; col < grid_->GetColumnCount(); ++col) {
        const QString& longest = longest_[static_cast<std::size_t>(col)];
        // Example: a 70 pixel text needs 70 + 2 margins + 2; the id column adds 56 for the
        // gripper's pictures. Columns only ever grow here.
        int needed = metrics.horizontalAdvance(longest) + 2 * CGridCellBase::kTextMargin + 2;
        if (col == colId) needed += kGripperPictures;
        if (needed > grid_->ColumnWidth(col)) grid_->SetColumnWidth(col, needed);
    }
}
