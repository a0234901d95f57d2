// The selection: partner rows, counting into the objects' `selected`
// flags, the status texts, and which objects an action takes.
#include "data/SonarkDoc.h"
#include "gui/grid/GridCtrl.h"
#include "gui/pages/GridColumns.h"
#include "gui/pages/TabGrid.h"
#include "gui/pages/TabGridRules.h"
#include "gui/paint/QtText.h"

namespace {

// Progress texts reach the status bar at most this often (milliseconds).
constexpr qint64 kProgressInterval = 40;

}  // namespace

void CTabGrid::OnSelectionChanging(int, int)
{
    if (grid_->GetRowCount() > kCountLimit) return;
    CountSelection();
}

void CTabGrid::OnSelectionChanged(int row, int col)
{
    CGridCtrl& g = *grid_;
    if (row >= 1 && row < g.GetRowCount()) {
        // A click on a detail row selects its object: the main row above
        // joins it and takes the focus.
        if (row % 2 == 0) {
            g.SetRowSelected(row - 1, g.IsRowSelected(row));
            if (g.FocusCell().row == row) g.SetFocusCell(row - 1, col);
        }
        // Every detail row follows its main row.
        for (int main = 1; main + 1 < g.GetRowCount(); main += 2) g.SetRowSelected(main + 1, g.IsRowSelected(main));
    }
    CountSelection();
    Q_EMIT commandStateChanged();
}

void CTabGrid::CountSelection()
{
    const int n = doc_.Objects().GetCount();
    int count = 0;
    // While rows are being built the objects keep their flags: the rows
    // take them over.
    if (RowsMatch()) {
        std::vector<bool> flags(static_cast<std::size_t>(n), false);
        const SCellId focus = grid_->FocusCell();
        for (int k = 0; k < n; ++k) {
            const int main = 2 * k + 1;
            const bool focusBelow = focus.row == main + 1 && (focus.col == 0 || focus.col == 1);
            const bool selected = grid_->IsCellSelected(main, colName) || focusBelow;
            flags[static_cast<std::size_t>(k)] = selected;
            count += selected;
        }
        doc_.SetSelectedMarks(flags);
    }
    selectionText_ = ToQString(SelectionText(count, n));
    ShowStatus();
}

void CTabGrid::SelectOnly(int row, int col)
{
    grid_->ClearSelection();
    grid_->SetRowSelected(row, true);
    grid_->SetRowSelected(row + 1, true);
    grid_->SetFocusCell(row, col);
    CountSelection();
    Q_EMIT commandStateChanged();
}

void CTabGrid::SelectObject(int k)
{
    if (!RowsMatch() || k < 0 || k >= doc_.Objects().GetCount()) return;
    const int row = 2 * k + 1;
    SelectOnly(row, colName);
    grid_->EnsureVisible(row, colName);
}

void CTabGrid::SelectAll()
{
    const SCellId focus = grid_->FocusCell();
    OnSelectionChanging(focus.row, focus.col);
    grid_->SelectAll();
    CountSelection();
    Q_EMIT commandStateChanged();
}

std::vector<int> CTabGrid::ActionObjects() const
{
    std::vector<int> objects;
    if (!RowsMatch()) return objects;
    const SCellId focus = grid_->FocusCell();
    for (int k = 0; k < doc_.Objects().GetCount(); ++k) {
        const int main = 2 * k + 1;
        if (grid_->IsCellSelected(main, colVelocity) || focus == SCellId{main, colVelocity}) objects.push_back(k);
    }
    return objects;
}

std::vector<bool> CTabGrid::SortSelection() const
{
    const int n = doc_.Objects().GetCount();
    std::vector<bool> flags(static_cast<std::size_t>(n), false);
    if (!RowsMatch()) return flags;
    for (int k = 0; k < n; ++k)
        flags[static_cast<std::size_t>(k)] =
            grid_->IsCellSelected(2 * k + 1, colName) || grid_->IsCellSelected(2 * k + 2, colName);
    return flags;
}

void CTabGrid::SetProgress(const QString& text)
{
    progressText_ = text;
    // A long loop tells its progress now and then, not for every step; the
    // first step of each loop shows.
    if (text.isEmpty()) {
        progressClock_.invalidate();
    } else {
        if (progressClock_.isValid() && progressClock_.elapsed() < kProgressInterval) return;
        progressClock_.start();
    }
    ShowStatus();
}

void CTabGrid::ShowStatus()
{
    Q_EMIT statusTextChanged(StatusText());
}
