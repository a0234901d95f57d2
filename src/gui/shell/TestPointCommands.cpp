#include "gui/shell/TestPointCommands.h"

#include "data/SonarkDoc.h"
#include "gui/dialogs/survey/TestPointLayoutDlg.h"
#include "gui/kit/CommandIds.h"
#include "gui/pages/ObjectClipboard.h"
#include "gui/pages/TabGrid.h"

namespace {

// The objects chosen in the grid, in their order.
std::vector<int> ChosenIndexes(const CTabGrid& page, const CSonarkDoc& doc)
{
    const std::vector<bool> chosen = ObjectClipboard::ChosenObjects(page.Grid(), doc.Objects().GetCount());
    std::vector<int> indexes;
    for (std::size_t k = 0; k < chosen.size(); ++k)
        if (chosen[k]) indexes.push_back(static_cast<int>(k));
    return indexes;
}

void LayOut(CTabGrid& page, CSonarkDoc& doc)
{
    CTestPointLayoutDlg dialog(doc, ChosenIndexes(page, doc), &page);
    if (dialog.exec() != QDialog::Accepted) return;
    doc.SetTestPoints(dialog.Result().edits);
}

}  // namespace

void InstallTestPointCommands(CTabGrid& page, CSonarkDoc& doc, IAppShell&)
{
    const auto hasObjects = [&doc] { return doc.Objects().GetCount() > 0; };
    page.SetCommandHandler(cmdLayoutTestPoints, [&page, &doc] { LayOut(page, doc); }, hasObjects);
}
