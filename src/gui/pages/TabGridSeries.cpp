// The object page's side of the waveform cells: the dialogs and popups
// they open and what their clicks change in the page.
#include <QDialog>
#include <QMenu>

#include "data/SonarkDoc.h"
#include "gui/grid/GridCtrl.h"
#include "gui/kit/ChoicePopup.h"
#include "gui/kit/CommentDlg.h"
#include "gui/kit/ObjectNames.h"
#include "gui/pages/GridColumns.h"
#include "gui/pages/TabGrid.h"
#include "gui/paint/QtText.h"
#include "gui/waveform/GridCellSeries.h"
#include "resources/StringIds.h"

// Every hook captures this, so the hooks are valid only while the page lives.
SSeriesHooks CTabGrid::SeriesHooks()
{
    SSeriesHooks h;
    // nullopt when the dialog is cancelled; otherwise the edited text.
    h.editComment = [this](const QString& comment) -> std::optional<QString> {
        CCommentDlg dialog(comment, this);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Text();
    };
    h.chooseEModulusUnit = [this](QPoint at) {
        return ChoosePopup(this, at,
                           {{StringId::strengthUnitMpa, 0},
                            {StringId::strengthUnitNPerMm2, 1},
                            {StringId::strengthUnitKgPerCm2, 2},
                            {StringId::strengthUnitPsi, 3}});
    };
    h.densityClicked = [this](int k) { Q_EMIT densityClicked(k); };
    // Object k is selected alone; when linked is 0 or more, both of its rows join, and the
    // selection is counted again because SelectOnly counted before they were added.
    h.selectObjects = [this](int k, int linked) {
        SelectOnly(2 * k + 1, colId);
        if (linked >= 0) {
            grid_->SetRowSelected(2 * linked + 1, true);
            grid_->SetRowSelected(2 * linked + 2, true);
            CountSelection();
        }
    };
    h.afterClick = [this] {
        RescaleBars();
        grid_->viewport()->update();
    };
    // Asked at every paint: a change of the setting shows at once.
    h.suggestFirstArrival = [this] { return !suggestFirstArrival_ || suggestFirstArrival_(); };
    return h;
}

// The menu opens only while the live view is hidden, and only for a bound cell that suggests a
// first arrival when the click falls in its curve area. inCell is the click point relative to the
// cell's top left corner.
void CTabGrid::SeriesContextMenu(int row, int col, QPoint globalPos)
{
    if (liveViewVisible_ && liveViewVisible_()) return;
    auto* cell = dynamic_cast<CGridCellSeries*>(grid_->GetCell(row, col));
    if (!cell || !cell->IsBound() || !cell->SuggestsFirstArrival()) return;
    const QPoint inCell = grid_->viewport()->mapFromGlobal(globalPos) - grid_->CellRect(row, col).topLeft();
    if (!cell->InCurveArea(inCell)) return;
    QMenu menu(this);
    QAction* use = menu.addAction(LoadString(StringId::useSuggestedTime1));
    NameAction(use, StringId::useSuggestedTime1);
    // The entry stays visible but disabled when the cell has no suggested first arrival.
    use->setEnabled(cell->SuggestedFirstArrival().has_value());
    if (menu.exec(globalPos) != use) return;
    // The row may have been rebuilt while the menu was open.
    if (grid_->GetCell(row, col) == cell && cell->UseSuggestedTime1()) grid_->UpdateCell(row, col);
}
