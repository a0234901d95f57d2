/*
 * Edits a grading table in a group box: two check boxes and a table of bands, each row holding a
 * name, a lower bound as text, and a colour button. Rows stay as text while edited, and only Read
 * passes them to ReadGradingRows, which parses and checks them. A row's colour is kept as the
 * "bandColour" property of its button and is read back from there. The Add and Remove buttons, and
 * their enabled states, keep the row count between one and Grading::kMaxBands. Colours are chosen
 * through chooseColour_, by clicking a row's button or pressing Space in its colour cell.
 */
#include "gui/dialogs/settings/GradingEditor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

const QColor kNewBandColour(160, 160, 160);
const QSize kSwatch(28, 14);

// The swatch is filled with the colour and given a grey one-pixel border. The rectangle is shrunk
// by one so the border's right and bottom edges fall inside the pixmap.
QIcon Swatch(const QColor& colour)
{
    QPixmap picture(kSwatch);
    picture.fill(colour);
    QPainter p(&picture);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return QIcon(picture);
}

}  // namespace

CGradingEditor::CGradingEditor(QWidget* parent) : QGroupBox(LoadString(StringId::qualityGrading), parent)
{
    // Cancelling QColorDialog gives an invalid colour, which becomes nullopt, so ChooseColour
    // leaves the row as it was.
    chooseColour_ = [](const QColor& current, QWidget* owner) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, owner, LoadString(StringId::chooseBandColour));
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
    enabled_ = new QCheckBox(LoadString(StringId::gradeObjects), this);
    NameControl(enabled_, kEnabledCheck, PlainLabel(enabled_->text()));
    allTypes_ = new QCheckBox(LoadString(StringId::gradeAllTypes), this);
    NameControl(allTypes_, kAllTypesCheck, PlainLabel(allTypes_->text()));

    table_ = new QTableWidget(0, 3, this);
    NameControl(table_, kBandTable, title());
    table_->setHorizontalHeaderLabels(
        {LoadString(StringId::bandName), LoadString(StringId::bandLowerBound), LoadString(StringId::bandColour)});
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(kBoundColumn, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(kColourColumn, QHeaderView::ResizeToContents);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table for the next control; the arrows move between cells.
    table_->setTabKeyNavigation(false);
    table_->installEventFilter(this);
    // Fixed height: the header, plus room for kMaxBands rows at the default row height, plus the
    // frame on both sides. The box keeps its size as rows are added and removed.
    const int rowHeight = table_->verticalHeader()->defaultSectionSize();
    table_->setFixedHeight(table_->horizontalHeader()->sizeHint().height() +
                           static_cast<int>(Grading::kMaxBands) * rowHeight + 2 * table_->frameWidth());

    add_ = new QPushButton(LoadString(StringId::addBand), this);
    remove_ = new QPushButton(LoadString(StringId::removeBand), this);
    default_ = new QPushButton(LoadString(StringId::defaultBands), this);
    for (auto [button, id] : {std::pair{add_, kAddButton}, std::pair{remove_, kRemoveButton}, std::pair{default_, kDefaultButton}}) {
        button->setAutoDefault(false);  // Enter means OK everywhere
        NameControl(button, id, PlainLabel(button->text()));
    }
    connect(add_, &QPushButton::clicked, this, &CGradingEditor::AddBand);
    connect(remove_, &QPushButton::clicked, this, &CGradingEditor::RemoveBand);
    // Restores only the default rows; the two check boxes keep their state, unlike SetTable.
    connect(default_, &QPushButton::clicked, this, [this] { SetRows(GradingRowsOf(Grading::DefaultTable())); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    buttons->addWidget(default_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(enabled_);
    layout->addWidget(allTypes_);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    // Starts with the default table, so a new editor is never empty.
    SetTable(Grading::DefaultTable());
}

void CGradingEditor::SetTable(const TGradingTable& table)
{
    enabled_->setChecked(table.enabled);
    allTypes_->setChecked(table.allTypes);
    SetRows(GradingRowsOf(table));
}

void CGradingEditor::SetRows(const std::vector<SGradingRowText>& rows)
{
    // Clears the table and appends the rows in order; the button states follow the new count.
    table_->setRowCount(0);
    for (const SGradingRowText& row : rows) AddRow(table_->rowCount(), row);
    RefreshButtons();
}

void CGradingEditor::AddRow(int at, const SGradingRowText& row)
{
    table_->insertRow(at);
    table_->setItem(at, kNameColumn, new QTableWidgetItem(ToQString(row.name)));
    auto* bound = new QTableWidgetItem(ToQString(row.lowerKmPerSecond));
    bound->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(at, kBoundColumn, bound);
    auto* colour = new QToolButton(table_);
    colour->setAutoRaise(true);
    colour->setIconSize(kSwatch);
    colour->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    colour->setFocusPolicy(Qt::NoFocus);  // the keyboard stays in the cells; Space on the row's cell opens it
    // The handler looks up its row by button each time it runs. Inserting or removing rows above
    // shifts indexes, so an index captured now would point at the wrong row.
    connect(colour, &QToolButton::clicked, this, [this, colour] {
        for (int r = 0; r < table_->rowCount(); ++r)
            if (table_->cellWidget(r, kColourColumn) == colour) ChooseColour(r);
    });
    table_->setCellWidget(at, kColourColumn, colour);
    // Sets the swatch, text and property together, so the new row already has a colour for Read.
    SetRowColour(at, QColor(row.red, row.green, row.blue));
}

void CGradingEditor::SetRowColour(int row, const QColor& colour)
{
    // A cell without a button is ignored.
    auto* button = qobject_cast<QToolButton*>(table_->cellWidget(row, kColourColumn));
    if (!button) return;
    button->setIcon(Swatch(colour));
    // The colour's hex name, upper-cased, e.g. "#A0A0A0" for the new-band grey 160,160,160.
    button->setText(colour.name(QColor::HexRgb).toUpper());
    button->setProperty("bandColour", colour);
    button->setAccessibleName(LoadString(StringId::bandColour) + QLatin1Char(' ') + button->text());
}

QColor CGradingEditor::RowColour(int row) const
{
    const QWidget* button = table_->cellWidget(row, kColourColumn);
    // A missing button reads as the new-band grey.
    return button ? button->property("bandColour").value<QColor>() : kNewBandColour;
}

void CGradingEditor::ChooseColour(int row)
{
    // Also covers Space with no current row (-1).
    if (row < 0 || row >= table_->rowCount() || !chooseColour_) return;
    if (const std::optional<QColor> chosen = chooseColour_(RowColour(row), this)) SetRowColour(row, *chosen);
}

void CGradingEditor::AddBand()
{
    // No-op at kMaxBands rows.
    if (table_->rowCount() >= static_cast<int>(Grading::kMaxBands)) return;
    // The new row goes below the current one, e.g. at 2 when row 1 is current, or at the end when
    // there is none. It starts with an empty name and bound, and the editor opens on its name.
    const int at = table_->currentRow() >= 0 ? table_->currentRow() + 1 : table_->rowCount();
    AddRow(at, {{}, {}, static_cast<std::uint8_t>(kNewBandColour.red()),
                static_cast<std::uint8_t>(kNewBandColour.green()), static_cast<std::uint8_t>(kNewBandColour.blue())});
    RefreshButtons();
    FocusCell(at, kNameColumn);
}

void CGradingEditor::RemoveBand()
{
    // The last remaining row is never removed. With no current row, the bottom row goes.
    if (table_->rowCount() <= 1) return;
    const int row = table_->currentRow() >= 0 ? table_->currentRow() : table_->rowCount() - 1;
    table_->removeRow(row);
    RefreshButtons();
}

void CGradingEditor::RefreshButtons()
{
    add_->setEnabled(table_->rowCount() < static_cast<int>(Grading::kMaxBands));
    remove_->setEnabled(table_->rowCount() > 1);
}

SGradingRowsResult CGradingEditor::Read() const
{
    // Missing items read as empty strings, leaving their rejection to ReadGradingRows.
    std::vector<SGradingRowText> rows;
    for (int r = 0; r < table_->rowCount(); ++r) {
        const QTableWidgetItem* name = table_->item(r, kNameColumn);
        const QTableWidgetItem* bound = table_->item(r, kBoundColumn);
        const QColor colour = RowColour(r);
        rows.push_back({name ? FromQString(name->text()) : std::u16string(),
                        bound ? FromQString(bound->text()) : std::u16string(), static_cast<std::uint8_t>(colour.red()),
                        static_cast<std::uint8_t>(colour.green()), static_cast<std::uint8_t>(colour.blue())});
    }
    SGradingRowsResult result = ReadGradingRows(rows, enabled_->isChecked());
    // ReadGradingRows is given only the rows and the enabled flag, so allTypes is set on its
    // result here.
    result.table.allTypes = allTypes_->isChecked();
    return result;
}

void CGradingEditor::FocusCell(int row, int column)
{
    // Out-of-range rows are ignored. The colour column has no item, so for it only the current
    // cell moves and no editor opens.
    if (row < 0 || row >= table_->rowCount()) return;
    table_->setFocus();
    table_->setCurrentCell(row, column);
    if (QTableWidgetItem* item = table_->item(row, column)) table_->editItem(item);
}

// Space on a row's colour cell opens its colour choice, as the button does.
bool CGradingEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The key is consumed only in the colour column; everywhere else the table handles Space
    // itself.
    if (watched == table_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && table_->currentColumn() == kColourColumn) {
        ChooseColour(table_->currentRow());
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

std::vector<QWidget*> CGradingEditor::TabChain() const
{
    // The order the dialog splices into its own tab chain.
    return {enabled_, allTypes_, table_, add_, remove_, default_};
}
