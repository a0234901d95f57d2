// Right clicks on a main row: the action of each column on the selected
// objects (those whose Velocity cell is selected or has the focus).
#include <QIcon>
#include <QMenu>
#include <algorithm>
#include <cmath>

#include "data/SonarkDoc.h"
#include "gui/grid/GridCtrl.h"
#include "gui/kit/AppShell.h"
#include "gui/kit/ChangeNameDlg.h"
#include "gui/kit/ChangeValueDlg.h"
#include "gui/kit/ChoicePopup.h"
#include "gui/kit/CommandIds.h"
#include "gui/kit/DateTimeDlg.h"
#include "gui/kit/ObjectNames.h"
#include "gui/pages/GridColumns.h"
#include "gui/pages/TabGrid.h"
#include "gui/pages/TabGridRules.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

// Range of the correction dialog as a factor; the object stores hundredths, so 0.7 to 1.3 is 70 to
// 130.
constexpr double kCorrectionMin = 0.7;
constexpr double kCorrectionMax = 1.3;
// Range of the rebound dialog; the object stores tenths of the value.
constexpr double kReboundMin = 1;
constexpr double kReboundMax = 100;

// The Id column's menu: command id, text, icon.
struct SMenuItem {
    int commandId;
    int textId;
    const char* icon;
};
// An entry with command id 0 becomes a separator.
constexpr SMenuItem kIdMenu[] = {
    {cmdExpandAll, StringId::expandAll, ":/views/icons/expand-all.svg"},
    {cmdCollapseAll, StringId::collapseAll, ":/views/icons/collapse-all.svg"},
    {0, 0, nullptr},
    {cmdAddAllToSummary, StringId::addAllToSummary, ":/views/icons/summary-add-all.svg"},
    {cmdRemoveAllFromSummary, StringId::removeAllFromSummary, ":/views/icons/summary-remove-all.svg"},
    {cmdAddSelectedToSummary, StringId::addSelectedToSummary, ":/views/icons/summary-add-selected.svg"},
    {cmdRemoveSelectedFromSummary, StringId::removeSelectedFromSummary, ":/views/icons/summary-remove-selected.svg"},
};

}  // namespace

// Even rows from 2 up are detail rows and get the waveform's menu; row 0 is the header and gets
// the column menu. A main row acts only while the rows match the document and the live view is
// hidden. Clicking an unselected row first makes it the sole selection, so the action takes that
// object.
void CTabGrid::OnRightClick(int row, int col, QPoint globalPos)
{
    if (row >= 2 && row % 2 == 0) {
        SeriesContextMenu(row, col, globalPos);
        return;
    }
    if (row == 0) {
        ShowColumnMenu(globalPos);
        return;
    }
    if (row < 1 || row % 2 == 0 || !RowsMatch()) return;
    if (liveViewVisible_ && liveViewVisible_()) return;
    if (!grid_->IsRowSelected(row)) SelectOnly(row, col);
    // Example: row 7 is object 3.
    const int clicked = (row - 1) / 2;
    const std::vector<int> objects = ActionObjects();
    const QPoint at = PopupAt(row, col, globalPos);
    // Raised while the action runs so its edits count the selection once, at the end.
    ++batch_;
    // The test point columns follow the project's own columns: in a basic
    // project they have the numbers of an extended one's last columns.
    const std::optional<NObjectField> field = ColumnField(col);
    // A test point column is sent to the -1 case, because its column number can equal one of the
    // project columns below.
    if (field && IsTestPointField(*field)) col = -1;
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
    case -1: ShowTestPointMenu(objects, at); break;
    default: break;
    }
    --batch_;
    // Runs after every click on a main row that got this far, also when a dialog was cancelled.
    AfterUpdate(false);
}

QPoint CTabGrid::PopupAt(int row, int col, QPoint globalPos) const
{
    const QWidget* view = grid_->viewport();
    // The click is turned into viewport coordinates to place the popup against the cell, then back
    // into global ones.
    return view->mapToGlobal(PopupPosition(grid_->CellRect(row, col), view->mapFromGlobal(globalPos)));
}

void CTabGrid::ShowIdMenu(QPoint at)
{
    QMenu menu(this);
    for (const SMenuItem& item : kIdMenu) {
        if (item.commandId == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QIcon(QLatin1String(item.icon)), LoadString(item.textId));
        // The command id is read back from the chosen action to pick what to do.
        action->setData(item.commandId);
        NameAction(action, item.commandId);
    }
    const QAction* chosen = menu.exec(at);
    // A closed menu gives no action, hence 0, and nothing is done.
    switch (chosen ? chosen->data().toInt() : 0) {
    case cmdExpandAll: ExpandAll(true); break;
    case cmdCollapseAll: ExpandAll(false); break;
    case cmdAddAllToSummary: doc_.SetAllInSummary(true); break;
    case cmdRemoveAllFromSummary: doc_.SetAllInSummary(false); break;
    case cmdAddSelectedToSummary: doc_.SetSelectedInSummary(true); break;
    case cmdRemoveSelectedFromSummary: doc_.SetSelectedInSummary(false); break;
    default: break;
    }
}

void CTabGrid::RenameObjects(const std::vector<int>& objects)
{
    if (objects.empty()) return;
    // The dialog starts with the first object's name. With auto-increment, each object in row
    // order gets a numbered name from the start number upward: start 5 over three objects uses 5,
    // 6 and 7.
    CChangeNameDlg dialog(ToQString(doc_.Objects().At(objects.front()).name), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const std::u16string name = FromQString(dialog.Name());
    auto counter = static_cast<std::uint32_t>(dialog.StartNumber());
    for (const int k : objects) doc_.SetName(k, dialog.AutoIncrement() ? NumberedName(name, counter++) : name);
}

void CTabGrid::MoveTimes(int clicked, const std::vector<int>& objects)
{
    CDateTimeDlg dialog(shell_.DateFormat(), shell_.TimeFormat(), this);
    const std::int64_t time = doc_.Objects().At(clicked).dateTime;
    // Both times are the clicked object's, so the dialog yields only a shift, and every object
    // moves by that shift, keeping their spacing.
    dialog.SetTimes(time, time);
    if (dialog.exec() != QDialog::Accepted) return;
    const std::int64_t difference = dialog.GetDifference();
    for (const int k : objects) doc_.SetDateTime(k, doc_.Objects().At(k).dateTime + difference);
}

void CTabGrid::ChooseType(const std::vector<int>& objects, QPoint at)
{
    const auto direct = [this](int k) { return IsDirectFamily(doc_.Objects().At(k).measurementType); };
    // Only direct-family objects can change type; with none among them no popup shows, and the
    // other objects are left alone.
    if (std::none_of(objects.begin(), objects.end(), direct)) return;
    const auto type = ChoosePopup(this, at,
                                  {{StringId::typeDirect, mtDirect},
                                   {StringId::typeSemiDirect, mtSemiDirect},
                                   {StringId::typeIndirect, mtIndirect}});
    if (!type) return;
    for (const int k : objects)
        if (direct(k)) doc_.SetMeasurementType(k, static_cast<std::uint8_t>(*type));
}

void CTabGrid::ChooseLengthUnit(const std::vector<int>& objects, QPoint at)
{
    const auto unit = ChoosePopup(this, at, {{StringId::metre, 0}, {StringId::foot, 1}});
    if (!unit) return;
    for (const int k : objects) doc_.SetUnitSystem(k, static_cast<std::uint8_t>(*unit));
}

void CTabGrid::ChooseStrengthUnit(const std::vector<int>& objects, QPoint at)
{
    const auto unit = ChoosePopup(this, at,
                                  {{StringId::strengthUnitMpa, 0},
                                   {StringId::strengthUnitNPerMm2, 1},
                                   {StringId::strengthUnitKgPerCm2, 2},
                                   {StringId::strengthUnitPsi, 3}});
    if (!unit) return;
    for (const int k : objects) doc_.SetStrengthUnit(k, static_cast<std::uint8_t>(*unit));
}

void CTabGrid::ChangeCorrection(int clicked, const std::vector<int>& objects)
{
    CChangeValueDlg dialog(this);
    // The stored hundredths are shown as a factor: 105 shows as 1.05.
    dialog.SetValues(kCorrectionMin, kCorrectionMax, doc_.Objects().At(clicked).correctionFactor / 100.0,
                     StringId::speedCorrectionFactor);
    if (dialog.exec() != QDialog::Accepted) return;
    // Hundredths, rounded half up.
    const auto factor = static_cast<std::uint16_t>(std::floor(dialog.Value() * 100.0 + 0.5));
    for (const int k : objects) doc_.SetCorrectionFactor(k, factor);
}

void CTabGrid::ChangeCurve(const std::vector<int>& objects)
{
    if (objects.empty() || !curveChooser_) return;
    // The dialog starts from the last object's curve; if that object has none, nothing happens
    // even when others have one.
    const TConvCurve& current = doc_.Objects().At(objects.back()).curve;
    if (current.type == ctNone) return;
    const std::optional<TConvCurve> chosen = curveChooser_(current);
    if (!chosen) return;
    // Every object gets the chosen curve, whatever curve it had.
    for (const int k : objects) doc_.SetCurve(k, *chosen);
}

void CTabGrid::ChangeRebound(const std::vector<int>& objects)
{
    std::vector<const TObject*> selected;
    for (const int k : objects) selected.push_back(&doc_.Objects().At(k));
    // ReboundObject picks which selected object's value the dialog shows, as an index into
    // `selected`; no index means no dialog.
    const std::optional<int> shown = ReboundObject(selected);
    if (!shown) return;
    CChangeValueDlg dialog(this);
    // The stored value is in tenths, so 255 shows as 25.5.
    dialog.SetValues(kReboundMin, kReboundMax, selected[static_cast<std::size_t>(*shown)]->reboundValue / 10.0,
                     StringId::reboundValue);
    if (dialog.exec() != QDialog::Accepted) return;
    // Only objects with a SONREB curve have a rebound value.
    for (const int k : objects)
        if (doc_.Objects().At(k).curve.type == ctSonReb) doc_.SetReboundValue(k, dialog.Value());
}
