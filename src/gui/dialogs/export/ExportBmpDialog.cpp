/*
 * Builds the graphic export dialog around a CTilePanel of four columns. The panel's choices feed
 * both the painted preview and the SGraphicExport that accept() assembles. The save path and the
 * too-large question go through replaceable callbacks, which the constructor sets to the real file
 * dialog and message box. accept() keeps the dialog open when the path is cancelled or has no
 * picture format, or when a one-file refusal is declined. Accepting that question switches the
 * target column to separate files before the dialog closes.
 */
#include "gui/dialogs/export/ExportBmpDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "gui/dialogs/export/TilePanel.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

// Horizontal step between preview stacks, and the y at which every stack starts, in the preview
// painter's pixels.
constexpr int kStackGap = 65;
constexpr int kStackTop = 100;

// Path of an export icon in the Qt resources, e.g. "file" becomes ":/export/icons/file.svg".
QString Icon(const QString& name)
{
    return QStringLiteral(":/export/icons/") + name + QStringLiteral(".svg");
}

}  // namespace

CExportBmpDialog::CExportBmpDialog(QWidget* parent)
    : QDialog(parent),
      savePath_([this](QWidget* owner) { return AskSavePath(owner); }),
      askSeparate_(&CExportBmpDialog::AskSeparate)
{
    setWindowTitle(LoadString(StringId::graphicExportCaption));
    setObjectName(QStringLiteral("dlg1073"));
    // Each tile's id is the enum value of its choice, so Chosen() can be cast straight back to
    // NGraphicRows or NGraphicTarget.
    auto tile = [](auto id, const char* picture, int text) {
        return STile{static_cast<int>(id), Icon(QLatin1String(picture)), LoadString(text)};
    };
    std::vector<STileColumn> columns(4);
    // The last field is the id chosen when the dialog opens; for the rows column that is headers
    // and details.
    columns[colRows] = {
        LoadString(StringId::graphicExportWhat),
        {tile(NGraphicRows::headersOnly, "tile-headers-only", StringId::exportHeadersOnly),
         tile(NGraphicRows::asIs, "tile-as-is", StringId::exportAsIs),
         tile(NGraphicRows::headersAndDetails, "tile-headers-details", StringId::exportHeadersAndDetails)},
        126,
        static_cast<int>(NGraphicRows::headersAndDetails)};
    columns[colTarget] = {LoadString(StringId::graphicExportTarget),
                          {tile(NGraphicTarget::oneFile, "tile-one-file", StringId::exportOneFile),
                           tile(NGraphicTarget::separateFiles, "tile-separate-files", StringId::exportSeparateFiles),
                           tile(NGraphicTarget::clipboard, "tile-clipboard", StringId::exportToClipboard)},
                          160,
                          static_cast<int>(NGraphicTarget::oneFile)};
    columns[colData] = {LoadString(StringId::graphicExportData),
                        {tile(dataAll, "tile-all", StringId::exportAll),
                         tile(dataSelection, "tile-selection", StringId::exportSelection)},
                        90,
                        dataSelection};
    // The preview column has no tiles; its content comes from the paint callback passed to
    // CTilePanel.
    columns[colPreview] = {LoadString(StringId::exportPreview), {}, 190, 0};
    panel_ = new CTilePanel(std::move(columns), [this](QPainter& p, const QRect& r) { PaintPreview(p, r); }, this);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* exportButton = buttons->addButton(LoadString(StringId::exportButton), QDialogButtonBox::AcceptRole);
    exportButton->setObjectName(QStringLiteral("IDOK"));
    exportButton->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    // Export goes to this class's accept(), so the path and refusal checks run before
    // QDialog::accept.
    connect(buttons, &QDialogButtonBox::accepted, this, &CExportBmpDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CExportBmpDialog::~CExportBmpDialog() = default;

// One stack, or for separate files two (selection) or three (all). Example: asIs to separate files
// with all gives [top,row], [top,row,detail], [top,row]. Example: headersOnly to one file with all
// gives top,row,row,row,all.
std::vector<std::vector<QString>> CExportBmpDialog::PreviewStacks(NGraphicRows rows, NGraphicTarget target, bool all)
{
    const bool separate = target == NGraphicTarget::separateFiles;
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
        // Only a single stack shows the extra "all" pictures; separate files already show it by
        // their stack count.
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
    const int pictureWidth = QSvgRenderer(Icon(QStringLiteral("stack-row"))).defaultSize().width();
    // Puts the first stack at 1/(n+1) of the column width, less half of (stack-row width + 8). For
    // example, with one stack in a column 190 wide, it starts at left + 95 - (w+8)/2.
    const int first = column.left() + column.width() / (static_cast<int>(stacks.size()) + 1) - (pictureWidth + 8) / 2;
    for (std::size_t s = 0; s < stacks.size(); ++s) {
        // Further stacks step right by kStackGap rather than being spread across the column.
        const int x = first + static_cast<int>(s) * kStackGap;
        int y = kStackTop;
        for (const QString& name : stacks[s]) {
            QSvgRenderer picture(Icon(name));
            picture.render(&painter, QRectF(QPointF(x, y), picture.defaultSize()));
            // Each picture sits directly below the previous one, moved down by that picture's
            // default height.
            y += picture.defaultSize().height();
        }
        QSvgRenderer mark(Icon(target == NGraphicTarget::clipboard ? QStringLiteral("clipboard") : QStringLiteral("file")));
        // The file or clipboard mark overlaps the stack's bottom, 5 pixels left of it and 20 up
        // from its last picture's end.
        mark.render(&painter, QRectF(QPointF(x - 5, y - 20), mark.defaultSize()));
    }
}

// The start folder comes from folders_, which also runs the dialog and returns the chosen path or
// nullopt. ".png" is the default ending of the suggested name.
std::optional<QString> CExportBmpDialog::AskSavePath(QWidget* parent)
{
    const QString filters = LoadString(StringId::pngFileFilter) + QStringLiteral(" (*.png);;") +
                            LoadString(StringId::bmpFileFilter) + QStringLiteral(" (*.bmp);;") +
                            LoadString(StringId::jpgFileFilter) + QStringLiteral(" (*.jpg);;") +
                            LoadString(StringId::allFilesFilter) + QStringLiteral(" (*)");
    QFileDialog dialog(parent, QString(), folders_.StartFolder(NFolderKind::exports), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(LoadString(StringId::graphicDefaultName) + QStringLiteral(".png"));
    return folders_.Run(dialog, NFolderKind::exports);
}

// True only when the separate-files button was clicked; Cancel or closing the box gives false.
bool CExportBmpDialog::AskSeparate(QWidget* parent, const QString& refusal)
{
    QMessageBox box(QMessageBox::Warning, LoadString(StringId::programName),
                    refusal + QStringLiteral("\n\n") + LoadString(StringId::offerSeparateFiles), QMessageBox::NoButton,
                    parent);
    box.setObjectName(QStringLiteral("pictureTooLarge"));
    QPushButton* separate = box.addButton(LoadString(StringId::separateFilesButton), QMessageBox::AcceptRole);
    separate->setObjectName(QStringLiteral("separateFiles"));
    box.addButton(QMessageBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    box.setDefaultButton(separate);
    box.exec();
    return box.clickedButton() == separate;
}

void CExportBmpDialog::accept()
{
    SGraphicExport choice;
    choice.rows = static_cast<NGraphicRows>(panel_->Chosen(colRows));
    choice.target = static_cast<NGraphicTarget>(panel_->Chosen(colTarget));
    choice.all = panel_->Chosen(colData) == dataAll;
    if (choice.target != NGraphicTarget::clipboard) {
        // Without a chooser the path is nullopt, so a file target cannot close the dialog.
        const std::optional<QString> path = savePath_ ? savePath_(this) : std::nullopt;
        if (!path) return;
        // The path's ending picks the picture format; an unknown ending leaves the dialog open
        // without a message.
        const auto format = Pictures::PictureFormatFromPath(FromQString(*path));
        if (!format) return;  // the dialog stays open
        choice.path = FromQString(*path);
        choice.format = *format;
    }
    // Only one file is checked for refusal; clipboard and separate files skip it, and with no
    // refusal callback nothing is refused.
    if (choice.target == NGraphicTarget::oneFile && refusal_) {
        if (const QString refusal = refusal_(choice); !refusal.isEmpty()) {
            if (!askSeparate_ || !askSeparate_(this, refusal)) return;  // the dialog stays open
            // The panel shows the target actually used. Path and format are kept, so the separate
            // files go to the same name.
            panel_->Choose(colTarget, static_cast<int>(NGraphicTarget::separateFiles));
            choice.target = NGraphicTarget::separateFiles;
        }
    }
    // choice_ is set only here, so Choice() returns the defaults unless Export succeeded.
    choice_ = choice;
    QDialog::accept();
}
