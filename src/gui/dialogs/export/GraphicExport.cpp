/*
 * Exports the object grid as pictures, into one file, into one file per object, or onto the
 * clipboard. Run first asks Refusal, which measures the one picture through OneFileSize, and stops
 * with a message when it is refused. Otherwise Choose records every row height and expansion in
 * SKept and picks the objects, Show hides the others and opens or closes each detail row, the
 * target is rendered, and Restore puts back what SKept holds. Object k owns grid rows 2k+1 (main)
 * and 2k+2 (detail), so rows 0 and above hold the header. Messages and the clipboard go through
 * replaceable callbacks.
 */
#include "gui/dialogs/export/GraphicExport.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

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
#include "pictures/PictureFileStream.h"
#include "resources/StringIds.h"

namespace {

// Height a shown object's main row gets; a hidden object's main row gets 0.
constexpr int kMainRowHeight = 22;
// The column whose selected or focused cell, in either of an object's two rows, picks that object.
constexpr int kSelectionColumn = 4;

// Loads the text and fills its one argument with the path.
QString Filled(int textId, const QString& path)
{
    return ToQString(Text::Format(FromQString(LoadString(textId)), {FromQString(path)}));
}

QString Formatted(int textId, std::initializer_list<Text::FormatArg> args)
{
    return ToQString(Text::Format(FromQString(LoadString(textId)), args));
}

}  // namespace

namespace GraphicExportRules {

// headersOnly never opens a detail row, asIs keeps the document's flag, and headersAndDetails
// always opens one. The return after the switch gives true for a value outside the enum.
bool Expands(NGraphicRows rows, bool wasExpanded)
{
    switch (rows) {
    case NGraphicRows::headersOnly: return false;
    case NGraphicRows::asIs: return wasExpanded;
    case NGraphicRows::headersAndDetails: return true;
    }
    return true;
}

// Puts m before the last four characters: "scan.png" with m = 3 gives "scan3.png". A path shorter
// than four characters gets the number in front: "ab" gives "3ab".
std::u16string SeparatePath(const std::u16string& path, int m)
{
    const std::size_t cut = path.size() >= 4 ? path.size() - 4 : 0;
    return path.substr(0, cut) + Text::FromUtf8(std::to_string(m)) + path.substr(cut);
}

// The width is taken as at least 1, and the result is at least 1. For width 2048: 8388608 / 8192 =
// 1024 rows; for a width of 3,000,000 the quotient is 0, so 1 row.
int BandRows(int width)
{
    return std::max(kBandBytes / (4 * std::max(width, 1)), 1);
}

// A none limit gives an empty text, and an empty limit gives bitmapTooLarge alone. Every other
// limit gives the size text, a blank, then the reason. The area bound is shown divided by a
// million, rounded down.
QString RefusalText(Pictures::NPictureFormat format, QSize size)
{
    using Pictures::NSizeLimit;
    const Pictures::SSizeCheck check = Pictures::CheckPictureSize(format, size.width(), size.height());
    QString reason;
    switch (check.limit) {
    case NSizeLimit::none: return {};
    case NSizeLimit::empty: return LoadString(StringId::bitmapTooLarge);
    case NSizeLimit::formatSide: reason = Formatted(StringId::formatSideLimit, {check.bound}); break;
    case NSizeLimit::bmpFileSize: reason = LoadString(StringId::bmpFileLimit); break;
    case NSizeLimit::readerSide: reason = Formatted(StringId::readerSideLimit, {check.bound}); break;
    case NSizeLimit::readerArea: reason = Formatted(StringId::readerAreaLimit, {check.bound / 1'000'000}); break;
    }
    return Formatted(StringId::graphicPictureSize, {size.width(), size.height()}) + QLatin1Char(' ') + reason;
}

}  // namespace GraphicExportRules

// What Restore puts back; filled by Choose before Show changes anything.
struct CGraphicExport::SKept {
    std::vector<int> heights;    // every row's
    std::vector<bool> expanded;  // every object's detail row open
};

// Choose's result: which objects go out, and which of them open their detail row.
struct CGraphicExport::SChoice {
    std::vector<bool> chosen;  // every object's
    std::vector<bool> expand;  // every object's, as the rows option says
    std::vector<int> exported;  // the chosen objects, top to bottom
};

// The default clipboard callback answers false when the application has no clipboard, and Run then
// tells clipboardFailed.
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

CGraphicExport::~CGraphicExport() = default;

// Only failedToOpenFile shows the path, followed by '!'; for any other id the path is not shown.
void CGraphicExport::Tell(int textId, const QString& path)
{
    const QString text = textId == StringId::failedToOpenFile
                             ? LoadString(StringId::failedToOpenFile) + QLatin1Char(' ') + path + QLatin1Char('!')
                             : LoadString(textId);
    message_(&page_, text);
}

// job.all picks every object; otherwise an object is picked when either of its rows is selected or
// focused in kSelectionColumn. The progress bar reaches at most about 100 permille here. With 3
// objects and 7 rows it steps 14, 42, 71.
CGraphicExport::SChoice CGraphicExport::Choose(const SGraphicExport& job, SKept& kept, CExportProgress* progress)
{
    CGridCtrl& grid = page_.Grid();
    // Every row, the header included, is recorded before Show sets any height to 0.
    for (int row = 0; row < grid.GetRowCount(); ++row) kept.heights.push_back(grid.RowHeight(row));
    const int count = doc_.Objects().GetCount();
    SChoice choice;
    choice.chosen.resize(static_cast<std::size_t>(count));
    choice.expand.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const CGridCellDetail* detail = page_.DetailCell(k);
        // An object without a detail cell is kept as collapsed.
        kept.expanded.push_back(detail && detail->IsExpanded());
        const bool selected = grid.IsCellSelected(2 * k + 1, kSelectionColumn) ||
                              grid.IsCellSelected(2 * k + 2, kSelectionColumn) ||
                              grid.IsCellFocused(2 * k + 1, kSelectionColumn) ||
                              grid.IsCellFocused(2 * k + 2, kSelectionColumn);
        choice.chosen[static_cast<std::size_t>(k)] = job.all || selected;
        choice.expand[static_cast<std::size_t>(k)] =
            GraphicExportRules::Expands(job.rows, doc_.Objects().At(k).expanded != 0);
        if (choice.chosen[static_cast<std::size_t>(k)]) choice.exported.push_back(k);
        if (progress) progress->SetPosition(100 * (2 * k + 1) / std::max(grid.GetRowCount(), 1));
    }
    return choice;
}

// For a hidden object open is false, so its gripper shows collapsed and its detail is collapsed
// too.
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

// The expansion is put back first and the saved heights last, so the recorded heights override any
// height that Expand or Collapse set.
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

// Does the same scan and show as Run, with no progress, measures, and restores. The redraw state
// is saved and put back, so nothing is painted meanwhile.
QSize CGraphicExport::OneFileSize(const SGraphicExport& job)
{
    CGridCtrl& grid = page_.Grid();
    const bool redraw = grid.IsRedrawOn();
    grid.SetRedraw(false);
    SKept kept;
    const SChoice choice = Choose(job, kept, nullptr);
    Show(choice.chosen, choice.expand);
    const QSize size(grid.TotalWidth(), grid.TotalHeight());
    Restore(kept);
    grid.SetRedraw(redraw);
    return size;
}

QString CGraphicExport::Refusal(const SGraphicExport& job)
{
    if (job.target != NGraphicTarget::oneFile) return {};
    const QSize size = OneFileSize(job);
    // Only the header row: no object was chosen after all, and nothing is written.
    if (size.height() <= (page_.Grid().GetFixedRowCount() > 0 ? page_.Grid().RowHeight(0) : 0)) return {};
    return GraphicExportRules::RefusalText(job.format, size);
}

bool CGraphicExport::Run(const SGraphicExport& job)
{
    // Refused before anything is drawn or a file is made.
    if (const QString refusal = Refusal(job); !refusal.isEmpty()) {
        message_(&page_, refusal);
        return false;
    }
    CGridCtrl& grid = page_.Grid();
    // The page stays enabled: a disabled grid would draw itself greyed into
    // the pictures. The modal progress window keeps the user out meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Parented to the page; Finish has it delete itself after closing, so it is not deleted here.
    auto* progress = new CExportProgress(&page_);
    progress->setWindowModality(Qt::ApplicationModal);
    progress->SetText(LoadString(StringId::preparingExport));
    progress->SetPosition(0);
    progress->show();
    // Switched back on at the end of Run, on success and on failure alike.
    grid.SetRedraw(false);

    // Scan: what shows now, and which objects are chosen; then only those show.
    SKept kept;
    const SChoice choice = Choose(job, kept, progress);
    Show(choice.chosen, choice.expand);

    bool done = true;
    if (job.target == NGraphicTarget::clipboard) {
        // An empty result means the whole picture could not be made.
        const std::optional<QImage> picture = grid.RenderWhole(true);
        if (!picture) {
            Tell(StringId::bitmapTooLarge);
            done = false;
        } else if (!clipboard_(*picture)) {
            Tell(StringId::clipboardFailed);
            done = false;
        }
    } else if (!choice.exported.empty()) {
        done = job.target == NGraphicTarget::oneFile ? RunOneFile(job, choice.exported, *progress)
                                                     : RunSeparateFiles(job, choice.exported, *progress);
    }

    // Reached on every path after the scan, so a failure also leaves the rows and expansions as
    // they were.
    Restore(kept);
    grid.SetRedraw(true);
    progress->Finish();
    QApplication::restoreOverrideCursor();
    return done;
}

bool CGraphicExport::RunOneFile(const SGraphicExport& job, const std::vector<int>& exported,
                                CExportProgress& progress)
{
    CGridCtrl& grid = page_.Grid();
    const SGridGeometry g = grid.Geometry();
    const int width = grid.TotalWidth();
    const int height = grid.TotalHeight();
    const QString path = ToQString(job.path);
    // Where each object's part of the picture ends; the first part holds the header too.
    std::vector<int> ends;
    // Each end is the top of the row after the object's detail row, clamped to RowCount for the
    // last object. Example: objects {0, 2} of 3 (7 rows) give ends Top(3) and Top(7). The check
    // below requires the last end to equal the total height.
    for (const int k : exported) ends.push_back(g.rows->Top(std::min(2 * k + 3, g.RowCount())));
    if (width <= 0 || ends.empty() || ends.back() != height) {
        Tell(StringId::bitmapTooLarge);
        return false;
    }

    // A band holds whole objects, as many as fit in BandRows, or one taller
    // object: an object's lines never meet the band's edge, where they
    // would be cut and round differently than in a picture of its own.
    int tallest = ends.front();
    // The first part runs from 0, so it includes the header.
    for (std::size_t i = 1; i < ends.size(); ++i) tallest = std::max(tallest, ends[i] - ends[i - 1]);
    const int bandHeight = std::max(GraphicExportRules::BandRows(width), tallest);

    progress.SetText(Filled(StringId::creatingFile, path));
    Pictures::CPictureFileStream file;
    Pictures::SPictureResult result = file.Open(job.path, job.format, width, height);
    // The band is never taller than the picture.
    QImage band(width, std::min(bandHeight, height), QImage::Format_RGB32);
    // A band that could not be allocated is treated as an encoding failure.
    if (result.Ok() && band.isNull()) result = {Pictures::NPictureError::encoding};
    int top = 0;
    for (std::size_t part = 0; result.Ok() && part < ends.size();) {
        std::size_t last = part;
        while (last + 1 < ends.size() && ends[last + 1] - top <= band.height()) ++last;
        QPainter painter(&band);
        for (std::size_t i = part; i <= last; ++i) {
            const int start = i == 0 ? 0 : ends[i - 1];
            painter.save();
            // RenderSlice draws its slice at the painter's origin, so the shift places this part
            // at its offset within the band.
            painter.translate(0, start - top);
            grid.RenderSlice(painter, start, ends[i] - start, true);
            painter.restore();
        }
        painter.end();
        // Only the rows drawn in this band are handed to the encoder; any rows below them are not
        // written.
        result = file.Write(ImageRowsView(band, ends[last] - top));
        top = ends[last];
        part = last + 1;
        // Moves from 100 to 1000 permille. 900LL keeps 900 * top from overflowing int for tall
        // pictures.
        progress.SetPosition(100 + static_cast<int>(900LL * top / height));
    }
    if (result.Ok()) result = file.Commit();
    if (result.Ok()) return true;
    // A file error tells failedToOpenFile with the path; any other error tells encodingFailed.
    Tell(result.error == Pictures::NPictureError::file ? StringId::failedToOpenFile : StringId::encodingFailed, path);
    return false;
}

// Each picture is the header followed by one object's rows, numbered from 1 in top-to-bottom
// order. The progress moves from 100 to below 900 permille.
bool CGraphicExport::RunSeparateFiles(const SGraphicExport& job, const std::vector<int>& exported,
                                      CExportProgress& progress)
{
    CGridCtrl& grid = page_.Grid();
    const SGridGeometry g = grid.Geometry();
    const int width = grid.TotalWidth();
    const int header = g.FixedHeight();
    const int n = static_cast<int>(exported.size());
    for (int m = 1; m <= n; ++m) {
        const int k = exported[static_cast<std::size_t>(m - 1)];
        const int top = g.rows->Top(2 * k + 1);
        // From the object's main row to the top of the row after its detail row.
        const int rows = g.rows->Top(std::min(2 * k + 3, g.RowCount())) - top;
        progress.SetPosition(100 + 800 * (m - 1) / n);
        // The header row, then the object's rows.
        QImage picture = width > 0 ? QImage(width, header + rows, QImage::Format_RGB32) : QImage();
        if (picture.isNull()) {
            Tell(StringId::bitmapTooLarge);
            return false;
        }
        QPainter painter(&picture);
        if (header > 0) grid.RenderSlice(painter, 0, header, true);
        // Shifts the painter so that the object's slice is drawn below the header.
        painter.translate(0, header);
        grid.RenderSlice(painter, top, rows, true);
        painter.end();
        const QString file = ToQString(GraphicExportRules::SeparatePath(job.path, m));
        progress.SetText(Filled(StringId::exportingFile, file));
        const Pictures::SPictureResult result = WriteImageFile(picture, file, job.format);
        if (!result.Ok()) {
            // Stops at the first failed file; the files written before it remain.
            Tell(result.error == Pictures::NPictureError::file ? StringId::failedToOpenFile : StringId::encodingFailed,
                 file);
            return false;
        }
    }
    return true;
}
