// Clicks and keys of the object page: sorting by header, the gripper's
// arrow and summary icon, the end of a name or test point edit, Delete and
// Enter, and the commands that change rows (delete, expand all, pair
// calculation).
#include <QKeyEvent>

#include "base/Text.h"
#include "data/ObjectText.h"
#include "data/SonarkDoc.h"
#include "gui/grid/GridCellDetail.h"
#include "gui/grid/GridCellDetailGripper.h"
#include "gui/grid/GridCtrl.h"
#include "gui/pages/GridColumns.h"
#include "gui/pages/TabGrid.h"
#include "gui/pages/TabGridRules.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr int kExpandProgressEvery = 11;

// Why a typed test point cell was refused, in the object's unit.
std::u16string Refusal(const STypedPoint& typed, const TObject& o, const std::u16string& text)
{
    const std::u16string unit = UnitText(NValueUnit::length, o, false);
    switch (typed.problem) {
    case STypedPoint::notANumber: return Text::Format(Strings::Load(StringId::pointNotANumber), {text, unit});
    case STypedPoint::outOfRange:
        return Text::Format(Strings::Load(StringId::pointOutOfReach), {text, PointReachText(o.unitSystem)});
    case STypedPoint::elementTooLong:
        return Text::Format(Strings::Load(StringId::elementTooLong), {static_cast<int>(kMaxElementLength)});
    case STypedPoint::none: break;
    }
    return {};
}

}  // namespace

// While it lives, the document's notifications are the page's own doing.
class CTabGrid::CQuiet {
public:
    explicit CQuiet(CTabGrid& page) : page_(page) { ++page_.quiet_; }
    ~CQuiet() { --page_.quiet_; }
    CQuiet(const CQuiet&) = delete;
    CQuiet& operator=(const CQuiet&) = delete;

private:
    CTabGrid& page_;
};

void CTabGrid::OnCellClicked(int row, int col)
{
    if (row == 0) {
        SortByHeader(col);
        return;
    }
    if (row % 2 == 0 || col != colId || !RowsMatch()) return;
    auto* gripper = dynamic_cast<CGridCellDetailGripper*>(grid_->GetCell(row, colId));
    if (!gripper) return;
    const int k = (row - 1) / 2;
    switch (gripper->LastHit()) {
    case CGridCellDetailGripper::imgCollapsed:
    case CGridCellDetailGripper::imgExpanded: SetObjectExpanded(k, !gripper->IsCollapsed()); break;
    case CGridCellDetailGripper::imgInSummary:
    case CGridCellDetailGripper::imgNotInSummary:
        // A refused change comes back as the icons of the objects.
        doc_.SetInSummary(k, gripper->IsInSummary());
        break;
    default: break;
    }
}

void CTabGrid::SetObjectExpanded(int k, bool expand)
{
    CGridCellDetail* detail = DetailCell(k);
    auto* gripper = dynamic_cast<CGridCellDetailGripper*>(grid_->GetCell(2 * k + 1, colId));
    if (!detail || !gripper) return;
    if (expand) detail->Expand(*grid_, 2 * k + 2, 1, false);
    else detail->Collapse(*grid_, 2 * k + 2, true);
    gripper->SetCollapsed(!expand);
    grid_->UpdateCell(2 * k + 1, colId);
    if ((doc_.Objects().At(k).expanded != 0) != expand) doc_.SetExpanded(k, expand);
}

void CTabGrid::ExpandAll(bool expand)
{
    if (!RowsMatch()) return;
    ui_.SetBusy(true);
    grid_->SetRedraw(false);
    const int n = doc_.Objects().GetCount();
    for (int k = 0; k < n; ++k) {
        auto* gripper = dynamic_cast<CGridCellDetailGripper*>(grid_->GetCell(2 * k + 1, colId));
        if (gripper) gripper->SetCollapsed(!expand);
        if (CGridCellDetail* detail = DetailCell(k)) {
            if (expand) detail->Expand(*grid_, 2 * k + 2, 1, true);
            else detail->Collapse(*grid_, 2 * k + 2, true);
        }
        if (expand && (k + 1) % kExpandProgressEvery == 0)
            SetProgress(LoadString(StringId::expandingProgress) + QLatin1Char(' ') + QString::number(k + 1));
    }
    doc_.SetAllExpanded(expand);
    grid_->SetRedraw(true);
    SetProgress({});
    ui_.SetBusy(false);
}

void CTabGrid::OnEditEnded(int row, int col)
{
    if (row < 1 || row % 2 == 0 || !RowsMatch()) return;
    const std::optional<NObjectField> field = ColumnField(col);
    if (col == colName) doc_.SetName((row - 1) / 2, FromQString(grid_->ItemText(row, col)));
    else if (field && IsTestPointField(*field)) EditTestPoint((row - 1) / 2, *field, grid_->ItemText(row, col));
}

void CTabGrid::OnKey(int key, int code)
{
    if (code != gkPlainKey) return;
    if (key == Qt::Key_Delete) {
        QMetaObject::invokeMethod(this, &CTabGrid::DeleteSelected, Qt::QueuedConnection);
        return;
    }
    // Enter opens or closes the focused object's detail row.
    const SCellId focus = grid_->FocusCell();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focus.row >= 1 && RowsMatch()) {
        const int k = (focus.row - 1) / 2;
        const CGridCellDetail* detail = DetailCell(k);
        SetObjectExpanded(k, !(detail && detail->IsExpanded()));
    }
}

void CTabGrid::SortByHeader(int col)
{
    if (doc_.Objects().GetCount() == 0 || LiveRunning() || !RowsMatch()) return;
    doc_.SetSelectedMarks(SortSelection());
    // The test point columns have no sort orders: their header sorts again by the current one.
    const std::optional<NObjectField> field = ColumnField(col);
    const int sorted = field && IsTestPointField(*field) ? -1 : col;
    const int mode = HeaderSortMode(sorted, doc_.Objects().GetSortMode()).value_or(doc_.Objects().GetSortMode());
    {
        CQuiet quiet(*this);
        doc_.SortObjects(mode);
    }
    SortRowsByPosition();
    AfterUpdate(false);
}

void CTabGrid::SortRowsByPosition()
{
    // By the object's place in the document; its main row before its detail row.
    const auto key = [this](int row) {
        const auto* o = static_cast<const TObject*>(grid_->ItemData(row));
        return 2 * static_cast<long long>(o ? o->position : 0) + (row % 2 == 0 ? 1 : 0);
    };
    grid_->SortRows([&key](int a, int b) { return key(a) < key(b); });
    RebindDetails();
}

void CTabGrid::DeleteSelected()
{
    // A running live measurement holds the objects, as it does for sorting.
    if (!RowsMatch() || LiveRunning()) return;
    const std::vector<int> objects = ActionObjects();
    std::vector<bool> flags(static_cast<std::size_t>(doc_.Objects().GetCount()), false);
    for (const int k : objects) flags[static_cast<std::size_t>(k)] = true;
    doc_.SetSelectedMarks(flags);
    if (objects.empty()) return;
    if (ui_.AskDestructive(Strings::Load(StringId::deleteSelectedQuestion)) != ynYes) return;
    ui_.SetBusy(true);
    grid_->SetRedraw(false);
    std::vector<bool> erase(static_cast<std::size_t>(grid_->GetRowCount()), false);
    {
        CQuiet quiet(*this);
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            doc_.RemoveObject(*it);
            erase[static_cast<std::size_t>(2 * *it + 1)] = erase[static_cast<std::size_t>(2 * *it + 2)] = true;
        }
    }
    grid_->DeleteRows(erase);
    RebindDetails();
    UpdateBarScale();
    grid_->SetRedraw(true);
    CountSelection();
    grid_->setFocus();
    ui_.SetBusy(false);
    Q_EMIT commandStateChanged();
}

void CTabGrid::PairCalculation()
{
    if (!pairCalculation_) return;
    const SPairChoice choice = PairChoice(ActionObjects(), grid_->GetRowCount() > 1);
    if (choice.kind == SPairChoice::openEmpty) pairCalculation_(-1, -1);
    else if (choice.kind == SPairChoice::calculate) pairCalculation_(choice.first, choice.second);
}

void CTabGrid::EditTestPoint(int k, NObjectField field, const QString& text)
{
    const TObject& o = doc_.Objects().At(k);
    const STypedPoint typed = TypedTestPoint(o, field, FromQString(text));
    if (typed.problem != STypedPoint::none) {
        // Nothing changes: the cell shows the value again, and the message
        // comes once the edit has ended.
        const std::u16string why = Refusal(typed, o, FromQString(text));
        FillMainRow(k);
        grid_->viewport()->update();
        QMetaObject::invokeMethod(
            this, [this, why] { ui_.ShowMessage(why, NMessageKind::Error); }, Qt::QueuedConnection);
        return;
    }
    const std::vector<STestPointEdit> edit{{k, typed.point}};
    pointColumnsOn_ = true;
    {
        // One row changes: the page refreshes it alone, not every row.
        CQuiet quiet(*this);
        doc_.SetTestPoints(edit);
    }
    // The cell shows the value as the program writes it ("1.5" becomes "1.500 m").
    FillMainRow(k);
    grid_->viewport()->update();
}
