// The survey's test point columns of the object page: when they show (the
// header's column menu, or any object with a test point) and the right-click
// menu of those columns (the layout helper, which the shell plugs in as a
// command, and clearing). A typed Element, X or Y is in TabGridEdit.cpp.
#include <QAction>
#include <QMenu>

#include "base/Text.h"
#include "data/DocumentUi.h"
#include "data/SonarkDoc.h"
#include "gui/grid/GridCtrl.h"
#include "gui/kit/CommandIds.h"
#include "gui/kit/ObjectNames.h"
#include "gui/pages/TabGrid.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

bool CTabGrid::WantsTestPointColumns() const
{
    return pointColumnsOn_ || HasAnyTestPoint(doc_.Objects());
}

void CTabGrid::SetTestPointColumns(bool on)
{
    pointColumnsOn_ = on;
    if (pointColumns_ != WantsTestPointColumns()) Rebuild();
}

void CTabGrid::OnObjectsChanged(SObjectValues values)
{
    if (quiet_) return;
    // Points that came or went may bring their columns or take them away.
    if (!RowsMatch() || pointColumns_ != WantsTestPointColumns()) {
        Rebuild();
        return;
    }
    if (values.Any()) RefreshValues();
}

void CTabGrid::ShowColumnMenu(QPoint at)
{
    QMenu menu(this);
    QAction* points = menu.addAction(LoadString(StringId::testPointColumns));
    points->setObjectName(QStringLiteral("testPointColumns"));
    points->setCheckable(true);
    points->setChecked(pointColumns_);
    // While an object has a test point its columns stay.
    points->setEnabled(!HasAnyTestPoint(doc_.Objects()));
    const QAction* chosen = menu.exec(at);
    if (chosen == points) SetTestPointColumns(points->isChecked());
}

void CTabGrid::ShowTestPointMenu(const std::vector<int>& objects, QPoint at)
{
    QMenu menu(this);
    QAction* layout = menu.addAction(LoadString(StringId::menuLayoutTestPoints));
    NameAction(layout, cmdLayoutTestPoints);
    layout->setEnabled(HasHandler(cmdLayoutTestPoints));
    QAction* clear = menu.addAction(LoadString(StringId::menuClearTestPoints));
    clear->setObjectName(QStringLiteral("clearTestPoints"));
    bool anyPoint = false;
    for (const int k : objects) anyPoint = anyPoint || doc_.Objects().At(k).hasPoint;
    clear->setEnabled(anyPoint);
    const QAction* chosen = menu.exec(at);
    if (chosen == layout) RunCommand(cmdLayoutTestPoints);
    else if (chosen == clear) ClearTestPoints(objects);
}

void CTabGrid::ClearTestPoints(const std::vector<int>& objects)
{
    std::vector<STestPointEdit> edits;
    for (const int k : objects)
        if (doc_.Objects().At(k).hasPoint) edits.push_back({k, std::nullopt});
    if (edits.empty()) return;
    const std::u16string counted =
        Strings::Counted(static_cast<int>(edits.size()), StringId::oneObject, StringId::objectsCount);
    if (ui_.AskDestructive(Text::Format(Strings::Load(StringId::clearTestPointsQuestion), {counted})) != ynYes)
        return;
    // The columns the user works in stay when their last point goes.
    pointColumnsOn_ = true;
    doc_.SetTestPoints(edits);
}
