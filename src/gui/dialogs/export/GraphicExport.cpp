#include "gui/dialogs/export/GraphicExport.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <cstring>

#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "gui/dialogs/export/ExportProgress.h"
#include "gui/grid/GridCellDetail.h"
#include "gui/grid/GridCellDetailGripper.h"
#include "gui/grid/GridCtrl.h"
#include "gui/pages/GridColumns.h"
#include "gui/pages/TabGrid.h"
#include "gui/paint/QtPicture.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

constexpr int kMainRowHeight = 22;
constexpr int kSelectionColumn = 4;

QString Filled(int textId, const QString& path)
{
    return ToQString(Text::Format(FromQString(LoadString(textId)), {FromQString(path)}));
}

}  // namespace

namespace GraphicExportRules {

bool Expands(NGraphicRows rows, bool wasExpanded)
{
    switch (rows) {
    case NGraphicRows::headersOnly: return false;
    case NGraphicRows::asIs: return wasExpanded;
    case NGraphicRows::headersAndDetails: return true;
    }
    return true;
}

std::u16string SeparatePath(const std::u16string& path, int m)
{
    const std::size_t cut = path.size() >= 4 ? path.size() - 4 : 0;
    return path.substr(0, cut) + Text::FromUtf8(std::to_string(m)) + path.substr(cut);
}

bool Append(QImage& whole, const QImage& part, int top)
{
    if (part.width() != whole.width() || top < 0 || top + part.height() > whole.height()) return false;
    const QImage rows = part.format() == whole.format() ? part : part.convertToFormat(whole.format());
    const auto bytes = static_cast<std::size_t>(rows.bytesPerLine() < whole.bytesPerLine() ? rows.bytesPerLine()
                                                                                          : whole.bytesPerLine());
    for (int y = 0; y < rows.height(); ++y) std::memcpy(whole.scanLine(top + y), rows.constScanLine(y), bytes);
    return true;
}

}  // namespace GraphicExportRules

struct CGraphicExport::SKept {
    std::vector<int> heights;    // every row's
    std::vector<bool> expanded;  // every object's detail row open
};

CGraphicExport::CGraphicExport(CTabGrid& page, const CSonarkDoc& doc) : page_(page), doc_(doc)
{
    message_ = [](QWidget* parent, const QString& text) {
        QMessageBox::warning(parent, LoadString(StringId::programName), text);
    };
    clipboard_ = [](const QImage& image) {
        QClipboard* clipboard = QApplication::clipboard();
        if (!clipboard) return false;
        clipboard->setImage(image);
        return true;
    };
}

void CGraphicExport::Tell(int textId, const QString& path)
{
    const QString text = textId == StringId::failedToOpenFile
                             ? LoadString(StringId::failedToOpenFile) + QLatin1Char(' ') + path + QLatin1Char('!')
                             : LoadString(textId);
    message_(&page_, text);
}

void CGraphicExport::Show(const std::vector<bool>& shown, const std::vector<bool>& expand)
{
    CGridCtrl& grid = page_.Grid();
    for (int k = 0; k < static_cast<int>(shown.size()); ++k) {
        const bool open = shown[static_cast<std::size_t>(k)] && expand[static_cast<std::size_t>(k)];
        grid.SetRowHeight(2 * k + 1, shown[static_cast<std::size_t>(k)] ? kMainRowHeight : 0);
        if (auto* gripper = dynamic_cast<CGridCellDetailGripper*>(grid.GetCell(2 * k + 1, colId)))
            gripper->SetCollapsed(!open);
        if (CGridCellDetail* detail = page_.DetailCell(k)) {
            if (open) detail->Expand(grid, 2 * k + 2, 1, true);
            else detail->Collapse(grid, 2 * k + 2, true);
        }
    }
}

void CGraphicExport::Restore(const SKept& kept)
{
    CGridCtrl& grid = page_.Grid();
    const int n = static_cast<int>(kept.expanded.size());
    for (int k = 0; k < n; ++k) {
        const bool open = kept.expanded[static_cast<std::size_t>(k)];
        if (auto* gripper = dynamic_cast<CGridCellDetailGripper*>(grid.GetCell(2 * k + 1, colId)))
            gripper->SetCollapsed(!open);
        if (CGridCellDetail* detail = page_.DetailCell(k)) {
            if (open) detail->Expand(grid, 2 * k + 2, 1, true);
            else detail->Collapse(grid, 2 * k + 2, true);
        }
    }
    for (int row = 0; row < static_cast<int>(kept.heights.size()); ++row)
        grid.SetRowHeight(row, kept.heights[static_cast<std::size_t>(row)]);
}

bool CGraphicExport::Run(const SGraphicExport& job)
{
    CGridCtrl& grid = page_.Grid();
    // The page stays enabled: a disabled grid would draw itself greyed into
    // the pictures. The modal progress window keeps the user out meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* progress = new CExportProgress(&page_);
    progress->setWindowModality(Qt::ApplicationModal);
    progress->SetText(LoadString(StringId::preparingExport));
    progress->SetPosition(0);
    progress->show();
    grid.SetRedraw(false);

    // Scan: what shows now, and which objects are chosen.
    SKept kept;
    for (int row = 0; row < grid.GetRowCount(); ++row) kept.heights.push_back(grid.RowHeight(row));
    const int count = doc_.Objects().GetCount();
    std::vector<bool> chosen(static_cast<std::size_t>(count));
    std::vector<bool> expand(static_cast<std::size_t>(count));
    std::vector<int> exported;
    for (int k = 0; k < count; ++k) {
        const CGridCellDetail* detail = page_.DetailCell(k);
        kept.expanded.push_back(detail && detail->IsExpanded());
        const bool selected = grid.IsCellSelected(2 * k + 1, kSelectionColumn) ||
                              grid.IsCellSelected(2 * k + 2, kSelectionColumn) ||
                              grid.IsCellFocused(2 * k + 1, kSelectionColumn) ||
                              grid.IsCellFocused(2 * k + 2, kSelectionColumn);
        chosen[static_cast<std::size_t>(k)] = job.all || selected;
        expand[static_cast<std::size_t>(k)] =
            GraphicExportRules::Expands(job.rows, doc_.Objects().At(k).expanded != 0);
        if (chosen[static_cast<std::size_t>(k)]) exported.push_back(k);
        progress->SetPosition(100 * (2 * k + 1) / std::max(grid.GetRowCount(), 1));
    }

    bool done = true;
    if (job.target == NGraphicTarget::clipboard) {
        Show(chosen, expand);
        const std::optional<QImage> picture = grid.RenderWhole(true);
        if (!picture) {
            Tell(StringId::bitmapTooLarge);
            done = false;
        } else if (!clipboard_(*picture)) {
            Tell(StringId::clipboardFailed);
            done = false;
        }
    } else if (!exported.empty()) {
        done = RunFiles(job, exported, expand, *progress);
    }

    Restore(kept);
    grid.SetRedraw(true);
    progress->Finish();
    QApplication::restoreOverrideCursor();
    return done;
}

bool CGraphicExport::RunFiles(const SGraphicExport& job, const std::vector<int>& exported,
                              const std::vector<bool>& expand, CExportProgress& progress)
{
    CGridCtrl& grid = page_.Grid();
    const int count = doc_.Objects().GetCount();
    const bool oneFile = job.target == NGraphicTarget::oneFile;
    const QString path = ToQString(job.path);
    const int headerHeight = grid.GetFixedRowCount() > 0 ? grid.RowHeight(0) : 0;

    // The combined picture: all columns wide, the header once and every chosen object below it.
    QImage whole;
    if (oneFile) {
        std::vector<bool> chosen(static_cast<std::size_t>(count), false);
        for (const int k : exported) chosen[static_cast<std::size_t>(k)] = true;
        Show(chosen, expand);
        const qint64 bytes = qint64(grid.TotalWidth()) * grid.TotalHeight() * 3;
        if (grid.TotalWidth() <= 0 || bytes > qint64(1) << 31) {
            Tell(StringId::bitmapTooLarge);
            return false;
        }
        whole = QImage(grid.TotalWidth(), grid.TotalHeight(), QImage::Format_RGB888);
        if (whole.isNull()) {
            Tell(StringId::bitmapTooLarge);
            return false;
        }
        whole.fill(Qt::white);
    }

    int top = 0;
    const int n = static_cast<int>(exported.size());
    for (int m = 1; m <= n; ++m) {
        std::vector<bool> only(static_cast<std::size_t>(count), false);
        only[static_cast<std::size_t>(exported[static_cast<std::size_t>(m - 1)])] = true;
        Show(only, expand);
        if (oneFile && m > 1 && grid.GetFixedRowCount() > 0) grid.SetRowHeight(0, 0);
        const std::optional<QImage> picture = grid.RenderWhole(true);
        if (grid.GetFixedRowCount() > 0) grid.SetRowHeight(0, headerHeight);
        progress.SetPosition(100 + 800 * (m - 1) / n);
        if (!picture) {
            Tell(StringId::bitmapTooLarge);
            return false;
        }
        if (oneFile) {
            progress.SetText(Filled(StringId::creatingFile, path));
            if (!GraphicExportRules::Append(whole, *picture, top)) {
                Tell(StringId::bitmapTooLarge);
                return false;
            }
            top += picture->height();
            continue;
        }
        const QString file = ToQString(GraphicExportRules::SeparatePath(job.path, m));
        progress.SetText(Filled(StringId::exportingFile, file));
        const Pictures::SPictureResult result = WriteImageFile(*picture, file, job.format);
        if (!result.Ok()) {
            Tell(result.error == Pictures::NPictureError::file ? StringId::failedToOpenFile : StringId::encodingFailed,
                 file);
            return false;
        }
    }
    if (!oneFile) return true;
    const Pictures::SPictureResult result = WriteImageFile(whole, path, job.format);
    if (!result.Ok()) {
        Tell(result.error == Pictures::NPictureError::file ? StringId::failedToOpenFile : StringId::encodingFailed,
             path);
        return false;
    }
    return true;
}
