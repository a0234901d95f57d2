/*
 * Lets the user choose how a graphic export is made: which rows, one file, separate files or the
 * clipboard, and all data or the selection, each as a column of picture tiles in a CTilePanel,
 * with a fourth column kept for a preview. The panel is given PaintPreview as its paint callback,
 * which reads the three chosen tiles, turns them into stacks of picture names through
 * PreviewStacks and draws them. On Export, accept reads the same choices, asks for a file unless
 * the target is the clipboard, and stores choice_ only when the dialog really closes.
 */
#include "export/ui/ExportBmpDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "app/QtText.h"
#include "export/ui/TilePanel.h"

namespace {

enum : int {
    txtWhat = 1244,
    txtHeadersOnly = 1245,
    txtAsIs = 1250,
    txtHeadersDetails = 1251,
    txtSelectTarget = 1252,
    txtOneFile = 1253,
    txtSeparateFiles = 1254,
    txtClipboard = 1255,
    txtSelectData = 1260,
    txtAll = 1261,
    txtSelection = 1262,
    txtPreview = 1263,
    txtPngFilter = 1264,
    txtBmpFilter = 1265,
    txtJpgFilter = 1270,
    txtAllFiles = 1271,
    txtDefaultName = 1272,
    txtExport = 60753,
    txtCaption = 60754,
};

// Horizontal step between the preview's stacks, and the y at which every stack starts, in the
// painter's coordinates.
constexpr int kStackGap = 65;
constexpr int kStackTop = 100;

// Resource path of an SVG picture by bare name: "file" gives ":/export/icons/file.svg".
QString Icon(const QString& name)
{
    return QStringLiteral(":/export/icons/") + name + QStringLiteral(".svg");
}

}  // namespace

// accept asks for the file through savePath_, never through AskSavePath directly, so the chooser
// starts as the save dialog.
CExportBmpDialog::CExportBmpDialog(QWidget* parent) : QDialog(parent), savePath_(&CExportBmpDialog::AskSavePath)
{
    setWindowTitle(LoadString(txtCaption));
    setObjectName(QStringLiteral("dlg1073"));
    // The id given here is what the code below compares panel_->Chosen's result with, so each
    // column's ids must stay distinct.
    auto tile = [](auto id, const char* picture, int text) {
        return STile{static_cast<int>(id), Icon(QLatin1String(picture)), LoadString(text)};
    };
    std::vector<STileColumn> columns(4);
    columns[colRows] = {LoadString(txtWhat),
                        {tile(NGraphicRows::headersOnly, "tile-headers-only", txtHeadersOnly),
                         tile(NGraphicRows::asIs, "tile-as-is", txtAsIs),
                         tile(NGraphicRows::headersAndDetails, "tile-headers-details", txtHeadersDetails)},
                        126,
                        static_cast<int>(NGraphicRows::headersAndDetails)};
    columns[colTarget] = {LoadString(txtSelectTarget),
                          {tile(NGraphicTarget::oneFile, "tile-one-file", txtOneFile),
                           tile(NGraphicTarget::separateFiles, "tile-separate-files", txtSeparateFiles),
                           tile(NGraphicTarget::clipboard, "tile-clipboard", txtClipboard)},
                          160,
                          static_cast<int>(NGraphicTarget::oneFile)};
    columns[colData] = {LoadString(txtSelectData),
                        {tile(dataAll, "tile-all", txtAll), tile(dataSelection, "tile-selection", txtSelection)},
                        90,
                        dataSelection};
    // No tiles here: this column's area is drawn by PaintPreview.
    columns[colPreview] = {LoadString(txtPreview), {}, 190, 0};
    panel_ = new CTilePanel(std::move(columns), [this](QPainter& p, const QRect& r) { PaintPreview(p, r); }, this);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* exportButton = buttons->addButton(LoadString(txtExport), QDialogButtonBox::AcceptRole);
    exportButton->setObjectName(QStringLiteral("IDOK"));
    exportButton->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    // The accepted signal goes to this class's accept, which asks for the path, not straight to
    // QDialog::accept.
    connect(buttons, &QDialogButtonBox::accepted, this, &CExportBmpDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CExportBmpDialog::~CExportBmpDialog() = default;

// One list of picture names per stack, drawn top to bottom. Example: headersOnly, oneFile, all
// gives one stack: top, row, row, row, all; asIs, separateFiles, selection gives two: top, row and
// top, row, detail.
std::vector<std::vector<QString>> CExportBmpDialog::PreviewStacks(NGraphicRows rows, NGraphicTarget target, bool all)
{
    const bool separate = target == NGraphicTarget::separateFiles;
    // One stack unless files are separate; then three for all data, two for the selection.
    const int count = !separate ? 1 : all ? 3 : 2;
    std::vector<std::vector<QString>> stacks;
    for (int s = 0; s < count; ++s) {
        std::vector<QString> stack{QStringLiteral("stack-top")};
        auto add = [&](std::initializer_list<const char*> names) {
            for (const char* n : names) stack.push_back(QLatin1String(n));
        };
        switch (rows) {
        case NGraphicRows::headersOnly:
            add({"stack-row"});
            if (!separate) add({"stack-row", "stack-row"});
            break;
        case NGraphicRows::asIs:
            add({"stack-row"});
            if (!separate) add({"stack-detail", "stack-row"});
            else if (s == 1) add({"stack-detail"});
            break;
        case NGraphicRows::headersAndDetails:
            add({"stack-row", "stack-detail"});
            if (!separate) add({"stack-row", "stack-detail"});
            break;
        }
        // Only one-file or clipboard previews show more data; separate files show it through their
        // extra stack instead.
        if (all && !separate) {
            if (rows == NGraphicRows::headersOnly) add({"stack-all"});
            else add({"stack-row", "stack-more"});
        }
        stacks.push_back(std::move(stack));
    }
    return stacks;
}

void CExportBmpDialog::PaintPreview(QPainter& painter, const QRect& column) const
{
    const auto rows = static_cast<NGraphicRows>(panel_->Chosen(colRows));
    const auto target = static_cast<NGraphicTarget>(panel_->Chosen(colTarget));
    const bool all = panel_->Chosen(colData) == dataAll;
    const auto stacks = PreviewStacks(rows, target, all);
    // The width of a row picture sets where the first stack starts; every stack is assumed about
    // this wide.
    const int pictureWidth = QSvgRenderer(Icon(QStringLiteral("stack-row"))).defaultSize().width();
    // The first stack sits left of the first of n+1 equal divisions of the column. Example: left
    // 0, width 200, two stacks, picture width 40: 200 / 3 = 66, minus 48 / 2 = 24, gives x 42,
    // then 107 for the second.
    const int first = column.left() + column.width() / (static_cast<int>(stacks.size()) + 1) - (pictureWidth + 8) / 2;
    for (std::size_t s = 0; s < stacks.size(); ++s) {
        const int x = first + static_cast<int>(s) * kStackGap;
        int y = kStackTop;
        for (const QString& name : stacks[s]) {
            QSvgRenderer picture(Icon(name));
            picture.render(&painter, QRectF(QPointF(x, y), picture.defaultSize()));
            // Each picture is drawn at its own default size, and the next starts where it ends.
            y += picture.defaultSize().height();
        }
        // A clipboard or file mark overlaps each stack's bottom, 5 to the left and 20 up from its
        // last picture's end.
        QSvgRenderer mark(Icon(target == NGraphicTarget::clipboard ? QStringLiteral("clipboard") : QStringLiteral("file")));
        mark.render(&painter, QRectF(QPointF(x - 5, y - 20), mark.defaultSize()));
    }
}

std::optional<QString> CExportBmpDialog::AskSavePath(QWidget* parent)
{
    // PNG, BMP and JPG filters, then all files.
    const QString filters = LoadString(txtPngFilter) + QStringLiteral(" (*.png);;") + LoadString(txtBmpFilter) +
                            QStringLiteral(" (*.bmp);;") + LoadString(txtJpgFilter) + QStringLiteral(" (*.jpg);;") +
                            LoadString(txtAllFiles) + QStringLiteral(" (*)");
    QFileDialog dialog(parent, QString(), LoadString(txtDefaultName) + QStringLiteral(".png"), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets ".png".
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // Cancelled or without a file, nothing is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

void CExportBmpDialog::accept()
{
    SGraphicExport choice;
    choice.rows = static_cast<NGraphicRows>(panel_->Chosen(colRows));
    choice.target = static_cast<NGraphicTarget>(panel_->Chosen(colTarget));
    choice.all = panel_->Chosen(colData) == dataAll;
    // The clipboard needs no file, so path and format stay as SGraphicExport leaves them.
    if (choice.target != NGraphicTarget::clipboard) {
        const std::optional<QString> path = savePath_ ? savePath_(this) : std::nullopt;
        // Returning without QDialog::accept keeps the dialog open, whether the question was
        // cancelled or the format not known.
        if (!path) return;
        const auto format = Pictures::PictureFormatFromPath(FromQString(*path));
        if (!format) return;  // the dialog stays open
        choice.path = FromQString(*path);
        choice.format = *format;
    }
    // choice_ is written only here, just before the dialog closes as accepted.
    choice_ = choice;
    QDialog::accept();
}
