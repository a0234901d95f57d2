// Following the document: each kind of change and the work it brings.
//   objectChanged(k)  - the rows of object k (values, colours, icons, expansion)
//   rowsRebuilt       - everything anew
//   appended          - rows for the objects whose `changed` flag is set
//   collapse          - the first objects' detail rows close
//   summaryChanged    - the gripper icons
//   curvesChanged     - the values of every row (strengths and curve names)
//   objectsChanged    - the values of every row; everything anew when the
//                       test point columns come or go
#include <unordered_map>

#include "data/SonarkDoc.h"
#include "gui/grid/GridCellBar.h"
#include "gui/grid/GridCellDetail.h"
#include "gui/grid/GridCellDetailGripper.h"
#include "gui/grid/GridCtrl.h"
#include "gui/kit/DocumentSignals.h"
#include "gui/pages/GridColumns.h"
#include "gui/pages/TabGrid.h"
#include "gui/pages/TabGridRules.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

// Collapse-first closes the detail rows of at most this many objects.
constexpr int kCollapseFirst = 7;

}  // namespace

void CTabGrid::ConnectDocument()
{
    CDocumentSignals* s = signals_.get();
    connect(s, &CDocumentSignals::objectChanged, this, &CTabGrid::OnObjectChanged);
    connect(s, &CDocumentSignals::rowsRebuilt, this, &CTabGrid::OnRowsRebuilt);
    connect(s, &CDocumentSignals::appended, this, &CTabGrid::InsertChanged);
    connect(s, &CDocumentSignals::collapse, this, &CTabGrid::CollapseFirst);
    connect(s, &CDocumentSignals::summaryChanged, this, &CTabGrid::RefreshGrippers);
    connect(s, &CDocumentSignals::curvesChanged, this, &CTabGrid::RefreshValues);
    connect(s, &CDocumentSignals::objectsChanged, this, &CTabGrid::OnObjectsChanged);
}

void CTabGrid::OnObjectChanged(int k)
{
    if (quiet_ || k < 0 || k >= doc_.Objects().GetCount()) return;
    if (!RowsMatch()) {
        Rebuild();
        return;
    }
    FillMainRow(k);
    // The object's expansion may have been set elsewhere (a live reading).
    const bool expanded = doc_.Objects().At(k).expanded != 0;
    CGridCellDetail* detail = DetailCell(k);
    if (detail && detail->IsExpanded() != expanded) {
        if (expanded) detail->Expand(*grid_, 2 * k + 2, 1, true);
        else detail->Collapse(*grid_, 2 * k + 2, true);
    }
    UpdateBarScale();
    grid_->viewport()->update();
    if (!batch_) AfterUpdate(false);
}

void CTabGrid::OnRowsRebuilt()
{
    if (!quiet_) Rebuild();
}

void CTabGrid::InsertChanged()
{
    if (quiet_) return;
    const CSonarkData& list = doc_.Objects();
    const int n = list.GetCount();
    // Objects that bring test points bring their columns.
    if (pointColumns_ != WantsTestPointColumns() || grid_->GetColumnCount() != ColumnCount() ||
        grid_->GetRowCount() < 1) {
        Rebuild();
        return;
    }
    const bool hadObjects = grid_->GetRowCount() > 1;
    ui_.SetBusy(true);
    grid_->SetRedraw(false);
    grid_->ClearSelection();
    // Rows stay with their objects; new (changed) objects get new rows,
    // wherever the document's order puts them.
    std::unordered_map<const void*, int> rowsOf;
    const int oldRows = grid_->GetRowCount();
    for (int row = 1; row + 1 < oldRows; row += 2) rowsOf[grid_->ItemData(row)] = row;
    std::vector<int> order{0};
    std::vector<bool> used(static_cast<std::size_t>(oldRows), false);
    std::vector<int> built;
    int next = oldRows;
    for (int k = 0; k < n; ++k) {
        const TObject* o = &list.At(k);
        const auto it = rowsOf.find(o);
        if (!o->changed && it != rowsOf.end()) {
            order.insert(order.end(), {it->second, it->second + 1});
            used[static_cast<std::size_t>(it->second)] = used[static_cast<std::size_t>(it->second) + 1] = true;
        } else {
            order.insert(order.end(), {next, next + 1});
            next += 2;
            built.push_back(k);
        }
    }
    grid_->InsertRows(oldRows, 2 * static_cast<int>(built.size()));
    for (int row = 1; row < oldRows; ++row)
        if (!used[static_cast<std::size_t>(row)]) order.push_back(row);
    grid_->PermuteRows(order);
    grid_->SetRowCount(2 * n + 1);
    // The bars take the new scale before the new rows are built with it.
    UpdateBarScale();
    for (const int k : built) BuildObjectRows(k);
    doc_.ClearChangedMarks();
    RebindDetails();
    AfterUpdate(!hadObjects);
    if (!built.empty()) grid_->EnsureVisible(2 * built.front() + 1, colName);
    ui_.SetBusy(false);
}

void CTabGrid::CollapseFirst()
{
    if (quiet_ || !RowsMatch()) return;
    const int n = std::min(doc_.Objects().GetCount(), kCollapseFirst);
    ++batch_;
    for (int k = 0; k < n; ++k) SetObjectExpanded(k, false);
    --batch_;
    AfterUpdate(false);
}

void CTabGrid::RefreshGrippers()
{
    if (quiet_ || !RowsMatch()) return;
    for (int k = 0; k < doc_.Objects().GetCount(); ++k) {
        auto* gripper = dynamic_cast<CGridCellDetailGripper*>(grid_->GetCell(2 * k + 1, colId));
        if (!gripper) continue;
        const TObject& o = doc_.Objects().At(k);
        gripper->SetCollapsed(!o.expanded);
        gripper->SetInSummary(o.inSummary != 0);
    }
    grid_->viewport()->update();
}

void CTabGrid::RefreshValues()
{
    if (quiet_) return;
    if (!RowsMatch()) {
        Rebuild();
        return;
    }
    for (int k = 0; k < doc_.Objects().GetCount(); ++k) FillMainRow(k);
    UpdateBarScale();
    grid_->viewport()->update();
}

bool CTabGrid::UpdateBarScale()
{
    const int scale = BarScale(doc_.Objects().GetMaxTime1());
    if (scale == barScale_) return false;
    barScale_ = scale;
    const int rows = std::min(doc_.Objects().GetCount(), (grid_->GetRowCount() - 1) / 2);
    for (int k = 0; k < rows; ++k) FillBar(k);
    return true;
}

void CTabGrid::ApplyWidening()
{
    // A page not shown yet has no width of its own: it widens when it gets one.
    if (!widenPending_ || !isVisible()) return;
    widenPending_ = false;
    std::vector<int> widths;
    for (int col = 0; col < grid_->GetColumnCount(); ++col) widths.push_back(grid_->ColumnWidth(col));
    widths = WidenColumns(std::move(widths), width());
    for (int col = 0; col < grid_->GetColumnCount(); ++col)
        grid_->SetColumnWidth(col, widths[static_cast<std::size_t>(col)]);
}

void CTabGrid::Retranslate()
{
    setAccessibleName(LoadString(StringId::objectsTab));
    Rebuild();
}

void CTabGrid::RescaleBars()
{
    if (UpdateBarScale()) grid_->viewport()->update();
}

void CTabGrid::AfterUpdate(bool widen)
{
    // An order by a column this project's grid lacks shows no indicator (the
    // test point columns may have its number).
    const SSortIndicator indicator = SortIndicatorOf(doc_.Objects().GetSortMode());
    const std::optional<NObjectField> sorted = GridField(indicator.column);
    const bool shown = indicator.column >= 0 && sorted && ColumnField(indicator.column) == sorted;
    grid_->SetSortColumn(shown ? indicator.column : -1, indicator.ascending);
    grid_->SetRedraw(true);
    if (widen) {
        FitColumns();
        widenPending_ = true;
        ApplyWidening();
    }
    SetProgress({});
    CountSelection();
    Q_EMIT commandStateChanged();
}
