/*
 * Builds the clipboard payload from the grid's selection. An object counts as chosen when either
 * of its two rows is selected. The document turns the chosen set into a byte block kept under the
 * private type, and a CSV export of the same objects becomes the plain text. Paste reads the block
 * back and hands its bytes to the document.
 */
#include "gui/pages/ObjectClipboard.h"

#include <QClipboard>
#include <QMimeData>
#include <span>

#include "data/SonarkDoc.h"
#include "export/CsvExport.h"
#include "gui/grid/GridCtrl.h"
#include "gui/paint/QtText.h"

namespace ObjectClipboard {
namespace {

// The copy's text runs without a window of its own: nothing to show.
class CSilentCsvUi : public ICsvExportUi {
public:
    void Progress(const std::u16string&, int) override {}
    void FileFailed(const std::u16string&) override {}
    // There is no file to retry, so a failure always aborts the export.
    int AskFileFailed(const std::u16string&) override { return ffAbort; }
};

}  // namespace

std::vector<bool> ChosenObjects(const CGridCtrl& grid, int objectCount)
{
    std::vector<bool> chosen(static_cast<std::size_t>(objectCount), false);
    // Object k owns grid rows 2k+1 and 2k+2: object 0 owns rows 1 and 2, and object 3 owns rows 7
    // and 8.
    for (int k = 0; k < objectCount; ++k)
        chosen[static_cast<std::size_t>(k)] = grid.IsRowSelected(2 * k + 1) || grid.IsRowSelected(2 * k + 2);
    return chosen;
}

std::unique_ptr<QMimeData> MakeMimeData(const CSonarkDoc& doc, const std::vector<bool>& chosen)
{
    const auto block = doc.BuildClipboardBlock(chosen);
    // Without a block there is nothing to place, and Copy reports false.
    if (!block) return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kMimeType),
                  QByteArray(reinterpret_cast<const char*>(block->data()), static_cast<qsizetype>(block->size())));

    SCsvExport job;
    job.target = NCsvTarget::Clipboard;
    job.multiHeader = true;
    job.curveData = true;
    job.extended = doc.IsExtended();
    // Indexes are collected in object order, so the text lists the objects as the grid does.
    for (std::size_t k = 0; k < chosen.size(); ++k)
        if (chosen[k]) job.indexes.push_back(static_cast<int>(k));
    std::u16string text;
    CSilentCsvUi ui;
    // The text is added only when at least one object is chosen and the export succeeds; otherwise
    // the data carries the block alone.
    if (!job.indexes.empty() && RunCsvExport(doc.Objects(), job, ui, &text)) data->setText(ToQString(text));
    return data;
}

bool Copy(const CSonarkDoc& doc, const CGridCtrl& grid, QClipboard& clipboard)
{
    auto data = MakeMimeData(doc, ChosenObjects(grid, doc.Objects().GetCount()));
    if (!data) return false;
    // release hands the pointer over, so the unique_ptr does not delete data the clipboard now
    // holds.
    clipboard.setMimeData(data.release());  // the clipboard owns it from here
    return true;
}

bool Offers(const QMimeData* data)
{
    return data && data->hasFormat(QString::fromLatin1(kMimeType));
}

bool Paste(CSonarkDoc& doc, const QMimeData* data)
{
    // Data without a block counts as success with nothing appended; false is kept for a damaged
    // block.
    if (!Offers(data)) return true;
    const QByteArray bytes = data->data(QString::fromLatin1(kMimeType));
    return doc.PasteClipboardBlock(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())));
}

}  // namespace ObjectClipboard
