/*
 * Builds the text export dialog: a CTilePanel of three columns, three option boxes seeded from the
 * settings and a replaceable save-path callback. The CsvExportRules functions hold the rules that
 * need no dialog: which save paths pass, which key modifiers pick the hidden variants, how a
 * choice and selection flags become an SCsvExport, and the settings group name. accept() reads the
 * panel and boxes and asks for a path for file targets. Only when that passes does it store the
 * choice and write the three options back as "1" or "0".
 */
#include "gui/dialogs/export/ExportCsvDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "base/SettingsKey.h"
#include "base/SettingsStore.h"
#include "gui/dialogs/export/TilePanel.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

// Setting names of the three options, read in the constructor and written by accept().
constexpr char kMultiHeader[] = "MultiHeader";
constexpr char kCurveData[] = "ExportCurveData";
constexpr char kGradeColumn[] = "GradeColumn";

QString Icon(const char* name)
{
    return QStringLiteral(":/export/icons/") + QLatin1String(name) + QStringLiteral(".svg");
}

// The first entry with the key decides: "0" gives false and "1" gives true. Any other text, or a
// missing key, gives the fallback.
bool ReadFlag(const std::vector<SSettingEntry>& entries, const char* key, bool fallback)
{
    for (const SSettingEntry& e : entries)
        if (e.key == key) return e.value == u"0" ? false : e.value == u"1" ? true : fallback;
    return fallback;
}

void DrawPicture(QPainter& painter, const QString& path, QPoint at)
{
    QSvgRenderer renderer(path);
    renderer.render(&painter, QRectF(at, renderer.defaultSize()));
}

}  // namespace

namespace CsvExportRules {

// More than five characters means a name must precede the ending: "a.csv" (5) fails, "ab.CSV"
// passes.
bool IsCsvPath(const QString& path)
{
    return path.size() > 5 && path.right(4).compare(QStringLiteral(".csv"), Qt::CaseInsensitive) == 0;
}

// No Ctrl, or Ctrl alone, gives Normal. With Ctrl, Shift wins over Alt when both are held.
NCsvVariant VariantFor(Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & Qt::ControlModifier)) return NCsvVariant::Normal;
    if (modifiers & Qt::ShiftModifier) return NCsvVariant::RawSamples;
    if (modifiers & Qt::AltModifier) return NCsvVariant::SamplesTable;
    return NCsvVariant::Normal;
}

SCsvExport MakeJob(const SCsvExportChoice& choice, const std::vector<bool>& chosen, bool extended, NCsvVariant variant)
{
    SCsvExport job;
    job.target = choice.target;
    // The hidden variants write files only.
    job.variant = choice.target == NCsvTarget::Clipboard ? NCsvVariant::Normal : variant;
    job.multiHeader = choice.multiHeader;
    job.curveData = choice.curveData;
    job.gradeColumn = choice.gradeColumn;
    job.extended = extended;
    job.path = choice.path;
    // Indexes follow `chosen` in order. With `all`, every position of `chosen` is taken, so its
    // size still sets the count: {false,true,false} gives {1}, or {0,1,2} with all.
    for (std::size_t k = 0; k < chosen.size(); ++k)
        if (choice.all || chosen[k]) job.indexes.push_back(static_cast<int>(k));
    return job;
}

// The program's settings key with "\CSVExport" appended, turned into a group by
// SettingsGroupOfKey.
std::string SettingsGroup()
{
    return SettingsGroupOfKey(FromQString(LoadString(StringId::settingsKey) + QStringLiteral("\\CSVExport")));
}

}  // namespace CsvExportRules

CExportCsvDialog::CExportCsvDialog(ISettingsStore& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), savePath_([this](QWidget* owner) { return AskSavePath(owner); })
{
    setWindowTitle(LoadString(StringId::csvExportCaption));
    setObjectName(QStringLiteral("dlg1071"));

    // Tile ids are the NCsvTarget values, so Chosen(colTarget) casts straight back to the target.
    std::vector<STileColumn> columns(3);
    columns[colTarget] = {
        LoadString(StringId::csvExportTarget),
        {{static_cast<int>(NCsvTarget::OneFile), Icon("tile-one-file"), LoadString(StringId::exportOneFile)},
         {static_cast<int>(NCsvTarget::SeparateFiles), Icon("tile-separate-files"),
          LoadString(StringId::exportSeparateFiles)},
         {static_cast<int>(NCsvTarget::Clipboard), Icon("tile-clipboard"), LoadString(StringId::exportToClipboard)}},
        130,
        static_cast<int>(NCsvTarget::OneFile)};
    columns[colData] = {LoadString(StringId::csvExportData),
                        {{dataAll, Icon("tile-all"), LoadString(StringId::exportAll)},
                         {dataSelection, Icon("tile-selection"), LoadString(StringId::exportSelection)}},
                        110,
                        dataSelection};
    columns[colPreview] = {LoadString(StringId::exportPreview), {}, 190, 0};
    panel_ = new CTilePanel(std::move(columns), [this](QPainter& p, const QRect& r) { PaintPreview(p, r); }, this);

    // Read once here; absent options start checked, checked and unchecked.
    const auto stored = settings_.ReadGroup(CsvExportRules::SettingsGroup());
    multiHeader_ = new QCheckBox(LoadString(StringId::csvMultiHeader), this);
    multiHeader_->setObjectName(QStringLiteral("chk40138"));
    multiHeader_->setChecked(ReadFlag(stored, kMultiHeader, true));
    curveData_ = new QCheckBox(LoadString(StringId::csvWaveformData), this);
    curveData_->setObjectName(QStringLiteral("chk40139"));
    curveData_->setChecked(ReadFlag(stored, kCurveData, true));
    // Off unless chosen: the export keeps its columns as they always were.
    gradeColumn_ = new QCheckBox(LoadString(StringId::gradeColumn), this);
    gradeColumn_->setObjectName(QStringLiteral("chk60945"));
    gradeColumn_->setChecked(ReadFlag(stored, kGradeColumn, false));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* exportButton = buttons->addButton(LoadString(StringId::exportButton), QDialogButtonBox::AcceptRole);
    exportButton->setObjectName(QStringLiteral("IDOK"));
    exportButton->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CExportCsvDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel_);
    layout->addWidget(multiHeader_);
    layout->addWidget(curveData_);
    layout->addWidget(gradeColumn_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Runs on every panel change and once now, so the multi-header box matches the initial target.
    connect(panel_, &CTilePanel::chosenChanged, this, &CExportCsvDialog::UpdateBoxes);
    UpdateBoxes();
}

CExportCsvDialog::~CExportCsvDialog() = default;

// Clipboard and one file give one stack; separate files give 2, or 3 for all.
int CExportCsvDialog::PreviewStacks(NCsvTarget target, bool all)
{
    if (target != NCsvTarget::SeparateFiles) return 1;
    return all ? 3 : 2;
}

void CExportCsvDialog::UpdateBoxes()
{
    // The box is disabled for separate files but keeps its checked state, which is still passed on
    // and saved.
    multiHeader_->setEnabled(panel_->Chosen(colTarget) != static_cast<int>(NCsvTarget::SeparateFiles));
}

void CExportCsvDialog::PaintPreview(QPainter& painter, const QRect& column) const
{
    const auto target = static_cast<NCsvTarget>(panel_->Chosen(colTarget));
    const bool all = panel_->Chosen(colData) == dataAll;
    const int stacks = PreviewStacks(target, all);
    for (int s = 0; s < stacks; ++s) {
        // Stacks sit at fixed offsets from the column's left and top, 65 pixels apart, not
        // centred.
        int x = column.left() + 20 + s * 65;
        int y = column.top() + 60;
        auto put = [&](const char* name) {
            const QString path = Icon(name);
            DrawPicture(painter, path, {x, y});
            // Moving y by the picture's default height puts the next picture directly under it.
            y += QSvgRenderer(path).defaultSize().height();
        };
        put("stack-top");
        put("stack-row");
        put("stack-detail");
        // A single stack shows three row/detail pairs, plus a row and "more" for all; each
        // separate-file stack shows one pair.
        if (target != NCsvTarget::SeparateFiles) {
            put("stack-row");
            put("stack-detail");
            put("stack-row");
            put("stack-detail");
            if (all) {
                put("stack-row");
                put("stack-more");
            }
        }
        DrawPicture(painter, Icon(target == NCsvTarget::Clipboard ? "clipboard" : "file"), {x - 5, y - 20});
    }
}

std::optional<QString> CExportCsvDialog::AskSavePath(QWidget* parent)
{
    const QString filters = LoadString(StringId::csvFileFilter) + QStringLiteral(" (*.csv);;") +
                            LoadString(StringId::allFilesFilter) + QStringLiteral(" (*)");
    QFileDialog dialog(parent, QString(), folders_.StartFolder(NFolderKind::exports), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(LoadString(StringId::csvDefaultName) + QStringLiteral(".csv"));
    return folders_.Run(dialog, NFolderKind::exports);
}

void CExportCsvDialog::accept()
{
    SCsvExportChoice choice;
    choice.target = static_cast<NCsvTarget>(panel_->Chosen(colTarget));
    choice.all = panel_->Chosen(colData) == dataAll;
    choice.multiHeader = multiHeader_->isChecked();
    choice.curveData = curveData_->isChecked();
    choice.gradeColumn = gradeColumn_->isChecked();
    if (choice.target != NCsvTarget::Clipboard) {
        // Without a chooser the path is nullopt, so file targets cannot be accepted.
        const std::optional<QString> path = savePath_ ? savePath_(this) : std::nullopt;
        if (!path || !CsvExportRules::IsCsvPath(*path)) return;  // the dialog stays open
        choice.path = FromQString(*path);
    }
    // Settings are written only after a passing choice, so cancelling either dialog keeps the
    // stored options; the clipboard target writes them too.
    choice_ = choice;
    const std::string group = CsvExportRules::SettingsGroup();
    settings_.WriteGroupValue(group, kMultiHeader, multiHeader_->isChecked() ? u"1" : u"0");
    settings_.WriteGroupValue(group, kCurveData, curveData_->isChecked() ? u"1" : u"0");
    settings_.WriteGroupValue(group, kGradeColumn, gradeColumn_->isChecked() ? u"1" : u"0");
    QDialog::accept();
}
