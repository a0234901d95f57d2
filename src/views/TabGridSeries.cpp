// The object page's side of the waveform cells: the dialogs and popups
// they open and what their clicks change in the page.
#include <QDialog>

#include "app/CommentDlg.h"
#include "data/SonarkDoc.h"
#include "views/ChoicePopup.h"
#include "views/GridCellSeries.h"
#include "views/GridColumns.h"
#include "views/GridCtrl.h"
#include "views/TabGrid.h"

SSeriesHooks CTabGrid::SeriesHooks()
{
    SSeriesHooks h;
    h.editComment = [this](const QString& comment) -> std::optional<QString> {
        CCommentDlg dialog(comment, this);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Text();
    };
    h.chooseEModulusUnit = [this](QPoint at) {
        return ChoosePopup(this, at, {{1226, 0}, {1227, 1}, {1228, 2}, {1229, 3}});
    };
    h.densityClicked = [this](int k) { Q_EMIT densityClicked(k); };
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
    return h;
}
