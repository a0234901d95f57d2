// Right clicks on a main row: the action of each column on the selected
// objects (those whose Velocity cell is selected or has the focus).
#include <QIcon>
#include <QMenu>
#include <algorithm>
#include <cmath>

#include "app/AppShell.h"
#include "app/ChangeNameDlg.h"
#include "app/ChangeValueDlg.h"
#include "app/DateTimeDlg.h"
#include "app/ObjectNames.h"
#include "app/QtText.h"
#include "data/SonarkDoc.h"
#include "views/ChoicePopup.h"
#include "views/GridColumns.h"
#include "views/GridCtrl.h"
#include "views/TabGrid.h"
#include "views/TabGridRules.h"

namespace {

// The correction dialog gets the range 0.7 to 1.3. The stored factor is in hundredths and is
// divided by 100 before it is shown.
constexpr double kCorrectionMin = 0.7;
constexpr double kCorrectionMax = 1.3;
constexpr int kCorrectionLabel = 40117;
// The rebound dialog gets the range 1 to 100. The stored rebound value is shown divided by ten.
constexpr double kReboundMin = 1;
constexpr double kReboundMax = 100;
constexpr int kReboundLabel = 40119;

// The Id column's menu: command id, text, icon.
struct SMenuItem {
    // A zero command id marks a separator entry. ShowIdMenu adds a separator for it and ignores
    // its text and icon.
    int commandId;
    int textId;
    const char* icon;
};
constexpr int kExpandAll = 1144;
constexpr int kCollapseAll = 1145;
constexpr int kAddAll = 40145;
constexpr int kRemoveAll = 40146;
constexpr int kAddSelected = 40147;
constexpr int kRemoveSelected = 40148;
// The array order is the menu order. The zero entry separates expand/collapse from the summary
// commands.
constexpr SMenuItem kIdMenu[] = {
    {kExpandAll, 60400, ":/views/icons/expand-all.svg"},
    {kCollapseAll, 60401, ":/views/icons/collapse-all.svg"},
    {0, 0, nullptr},
    {kAddAll, 60402, ":/views/icons/summary-add-all.svg"},
    {kRemoveAll, 60403, ":/views/icons/summary-remove-all.svg"},
    {kAddSelected, 60404, ":/views/icons/summary-add-selected.svg"},
    {kRemoveSelected, 60405, ":/views/icons/summary-remove-selected.svg"},
};

}  // namespace

// Even rows from 2 go to SeriesContextMenu. Odd rows are object main rows, with object k at row
// 2k+1. Row 0 and even rows never reach the column switch. The chosen action runs with batch_
// raised by one, and AfterUpdate(false) runs once afterwards, even when a dialog or popup was
// dismissed.
void CTabGrid::OnRightClick(int row, int col, QPoint globalPos)
{
    if (row >= 2 && row % 2 == 0) {
        SeriesContextMenu(row, col, globalPos);
        return;
    }
    if (row < 1 || row % 2 == 0 || !RowsMatch()) return;
    if (liveViewVisible_ && liveViewVisible_()) return;
    // A right click outside the selection first makes that row the only selection, so
    // ActionObjects then reflects it. A click inside the selection keeps the multi-row selection.
    if (!grid_->IsRowSelected(row)) SelectOnly(row, col);
    // Maps main row 2k+1 back to object k, so row 7 gives (7-1)/2 = 3.
    const int clicked = (row - 1) / 2;
    const std::vector<int> objects = ActionObjects();
    const QPoint at = PopupAt(row, col, globalPos);
    ++batch_;
    switch (col) {
    case colId: ShowIdMenu(at); break;
    case colName: RenameObjects(objects); break;
    case colDateTime: MoveTimes(clicked, objects); break;
    case colType: ChooseType(objects, at); break;
    case colVelocity:
    case colDistance:
    case colCrackDepth: ChooseLengthUnit(objects, at); break;
    case colTime1:
    case colTime2: PairCalculation(); break;
    case colCorrection: ChangeCorrection(clicked, objects); break;
    case colStrength: ChooseStrengthUnit(objects, at); break;
    case colCurve: ChangeCurve(objects); break;
    case colRebound: ChangeRebound(objects); break;
    default: break;
    }
    --batch_;
    AfterUpdate(false);
}

// Maps the click into viewport coordinates, lets PopupPosition place it against the clicked cell's
// rectangle, and maps the result back to global coordinates for the menu or popup.
QPoint CTabGrid::PopupAt(int row, int col, QPoint globalPos) const
{
    const QWidget* view = grid_->viewport();
    return view->mapToGlobal(PopupPosition(grid_->CellRect(row, col), view->mapFromGlobal(globalPos)));
}

// Each action stores its command id as data so the choice can be dispatched. A dismissed menu
// returns null, which becomes 0 and matches no case.
void CTabGrid::ShowIdMenu(QPoint at)
{
    QMenu menu(this);
    for (const SMenuItem& item : kIdMenu) {
        if (item.commandId == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QIcon(QLatin1String(item.icon)), LoadString(item.textId));
        action->setData(item.commandId);
        NameAction(action, item.commandId);
    }
    const QAction* chosen = menu.exec(at);
    switch (chosen ? chosen->data().toInt() : 0) {
    case kExpandAll: ExpandAll(true); break;
    case kCollapseAll: ExpandAll(false); break;
    case kAddAll: doc_.SetAllInSummary(true); break;
    case kRemoveAll: doc_.SetAllInSummary(false); break;
    case kAddSelected: doc_.SetSelectedInSummary(true); break;
    case kRemoveSelected: doc_.SetSelectedInSummary(false); break;
    default: break;
    }
}

// The dialog is prefilled with the first object's name. With auto-increment, objects in list order
// get NumberedName with a counter that starts at the dialog's start number and goes up by one
// each. Otherwise they all get the same name.
void CTabGrid::RenameObjects(const std::vector<int>& objects)
{
    if (objects.empty()) return;
    CChangeNameDlg dialog(ToQString(doc_.Objects().At(objects.front()).name), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const std::u16string name = FromQString(dialog.Name());
    auto counter = static_cast<std::uint32_t>(dialog.StartNumber());
    for (const int k : objects) doc_.SetName(k, dialog.AutoIncrement() ? NumberedName(name, counter++) : name);
}

// The clicked object's time is shown as both dialog times. The resulting difference is added to
// each action object's own time, so their relative spacing is kept.
void CTabGrid::MoveTimes(int clicked, const std::vector<int>& objects)
{
    CDateTimeDlg dialog(shell_.DateFormat(), shell_.TimeFormat(), this);
    const std::int64_t time = doc_.Objects().At(clicked).dateTime;
    dialog.SetTimes(time, time);
    if (dialog.exec() != QDialog::Accepted) return;
    const std::int64_t difference = dialog.GetDifference();
    for (const int k : objects) doc_.SetDateTime(k, doc_.Objects().At(k).dateTime + difference);
}

// Only objects of the direct family are changed. When none of them is, no popup opens. A dismissed
// popup gives an empty optional and nothing is written.
void CTabGrid::ChooseType(const std::vector<int>& objects, QPoint at)
{
    const auto direct = [this](int k) { return IsDirectFamily(doc_.Objects().At(k).measurementType); };
    if (std::none_of(objects.begin(), objects.end(), direct)) return;
    const auto type = ChoosePopup(this, at, {{40101, mtDirect}, {40111, mtSemiDirect}, {40112, mtIndirect}});
    if (!type) return;
    for (const int k : objects)
        if (direct(k)) doc_.SetMeasurementType(k, static_cast<std::uint8_t>(*type));
}

// The Velocity, Distance and Crack depth columns share this choice. The popup value, 0 or 1, is
// written as each object's unit system.
void CTabGrid::ChooseLengthUnit(const std::vector<int>& objects, QPoint at)
{
    const auto unit = ChoosePopup(this, at, {{40104, 0}, {40105, 1}});
    if (!unit) return;
    for (const int k : objects) doc_.SetUnitSystem(k, static_cast<std::uint8_t>(*unit));
}

void CTabGrid::ChooseStrengthUnit(const std::vector<int>& objects, QPoint at)
{
    const auto unit = ChoosePopup(this, at, {{1226, 0}, {1227, 1}, {1228, 2}, {1229, 3}});
    if (!unit) return;
    for (const int k : objects) doc_.SetStrengthUnit(k, static_cast<std::uint8_t>(*unit));
}

// The dialog starts from the clicked object's factor, shown as a fraction (105 shows as 1.05).
void CTabGrid::ChangeCorrection(int clicked, const std::vector<int>& objects)
{
    CChangeValueDlg dialog(this);
    dialog.SetValues(kCorrectionMin, kCorrectionMax, doc_.Objects().At(clicked).correctionFactor / 100.0,
                     kCorrectionLabel);
    if (dialog.exec() != QDialog::Accepted) return;
    // Hundredths, rounded half up.
    const auto factor = static_cast<std::uint16_t>(std::floor(dialog.Value() * 100.0 + 0.5));
    // For example, 0.987 becomes floor(99.2) = 99, and 1.004 becomes floor(100.9) = 100.
    for (const int k : objects) doc_.SetCorrectionFactor(k, factor);
}

// The last action object supplies the curve offered to the chooser. Nothing happens without
// objects, without a chooser callback, or when that object has no curve. The chosen curve is
// written to every action object.
void CTabGrid::ChangeCurve(const std::vector<int>& objects)
{
    if (objects.empty() || !curveChooser_) return;
    const TConvCurve& current = doc_.Objects().At(objects.back()).curve;
    if (current.type == ctNone) return;
    const std::optional<TConvCurve> chosen = curveChooser_(current);
    if (!chosen) return;
    for (const int k : objects) doc_.SetCurve(k, *chosen);
}

void CTabGrid::ChangeRebound(const std::vector<int>& objects)
{
    std::vector<const TObject*> selected;
    for (const int k : objects) selected.push_back(&doc_.Objects().At(k));
    // ReboundObject gives an index into selected for the object whose value the dialog shows. With
    // no index, no dialog opens.
    const std::optional<int> shown = ReboundObject(selected);
    if (!shown) return;
    CChangeValueDlg dialog(this);
    dialog.SetValues(kReboundMin, kReboundMax, selected[static_cast<std::size_t>(*shown)]->reboundValue / 10.0,
                     kReboundLabel);
    if (dialog.exec() != QDialog::Accepted) return;
    // Only objects with a SONREB curve have a rebound value.
    for (const int k : objects)
        if (doc_.Objects().At(k).curve.type == ctSonReb) doc_.SetReboundValue(k, dialog.Value());
}
