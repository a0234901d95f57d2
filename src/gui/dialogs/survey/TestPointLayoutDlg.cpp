/*
 * The test point layout dialog builds its form, preview and verdict line, and reruns Update after
 * every change to a control. Update reads the controls into an SLayoutGrid and refreshes the
 * preview's order. It parses both spacings and asks LayTestPoints for result_ only when both are
 * numbers. It then sets the verdict text, the verdict's colour and whether OK is enabled, so
 * result_ always matches what the controls show. The constructor gives the controls their starting
 * values before connecting them, then calls Update once for the first state.
 */
#include "gui/dialogs/survey/TestPointLayoutDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/Text.h"
#include "curves/ConvCurve.h"
#include "data/SonarkDoc.h"
#include "gui/dialogs/survey/LayoutPreview.h"
#include "gui/kit/DialogButtons.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// The corners in the order the list offers them, with their texts.
constexpr std::pair<NLayoutStart, int> kStarts[] = {
    {NLayoutStart::topLeft, StringId::layoutTopLeft},
    {NLayoutStart::topRight, StringId::layoutTopRight},
    {NLayoutStart::bottomLeft, StringId::layoutBottomLeft},
    {NLayoutStart::bottomRight, StringId::layoutBottomRight},
};

QString Formatted(int id, std::initializer_list<Text::FormatArg> args)
{
    return ToQString(Text::Format(Strings::Load(id), args));
}

// The label's text id also serves as the control id. The box accepts 1 to kMaxLayoutSide.
QSpinBox* SideBox(QWidget* parent, int value, int labelId)
{
    auto* box = new QSpinBox(parent);
    box->setRange(1, kMaxLayoutSide);
    box->setValue(value);
    NameControl(box, labelId, PlainLabel(LoadString(labelId)));
    return box;
}

}  // namespace

CTestPointLayoutDlg::CTestPointLayoutDlg(const CSonarkDoc& doc, std::vector<int> objects, QWidget* parent)
    : QDialog(parent), doc_(doc), objects_(std::move(objects))
{
    setWindowTitle(LoadString(StringId::layoutTitle));
    setObjectName(QStringLiteral("testPointLayoutDialog"));
    const CSonarkData& list = doc_.Objects();
    // With no objects, the unit system stays 0 and there is no element to take over.
    if (!objects_.empty()) unitSystem_ = list.At(objects_.front()).unitSystem;
    const QString unit = ToQString(LengthUnitName(unitSystem_));
    // The suggested rows and columns depend only on the number of objects.
    const SGridSize suggested = SquarestGrid(static_cast<int>(objects_.size()));

    rows_ = SideBox(this, suggested.rows, StringId::layoutRows);
    columns_ = SideBox(this, suggested.columns, StringId::layoutColumns);
    // The starting spacing text is "1" for unit system 1 and "0.5" for any other value.
    const QString spacing = unitSystem_ == 1 ? QStringLiteral("1") : QStringLiteral("0.5");
    spacingX_ = new QLineEdit(spacing, this);
    spacingY_ = new QLineEdit(spacing, this);
    // The unit name goes into the labels. The same text names the control and labels its form row.
    const QString xLabel = Formatted(StringId::layoutSpacingX, {FromQString(unit)});
    const QString yLabel = Formatted(StringId::layoutSpacingY, {FromQString(unit)});
    NameControl(spacingX_, StringId::layoutSpacingX, xLabel);
    NameControl(spacingY_, StringId::layoutSpacingY, yLabel);
    start_ = new QComboBox(this);
    // Each item carries its enum value as data, and Update reads it back through currentData, so
    // the list order can change without changing the layout.
    for (const auto& [start, textId] : kStarts) start_->addItem(LoadString(textId), static_cast<int>(start));
    NameControl(start_, StringId::layoutStart, LoadString(StringId::layoutStart));
    serpentine_ = new QCheckBox(LoadString(StringId::layoutSerpentine), this);
    NameControl(serpentine_, StringId::layoutSerpentine);
    element_ = new QLineEdit(this);
    element_->setMaxLength(static_cast<int>(kMaxElementLength));
    // The element of the first object, when it has one: laying out again keeps it.
    if (!objects_.empty()) element_->setText(ToQString(list.At(objects_.front()).element));
    NameControl(element_, StringId::layoutElement, LoadString(StringId::layoutElement));

    auto* form = new QFormLayout;
    form->addRow(LoadString(StringId::layoutRows), rows_);
    form->addRow(LoadString(StringId::layoutColumns), columns_);
    form->addRow(xLabel, spacingX_);
    form->addRow(yLabel, spacingY_);
    form->addRow(LoadString(StringId::layoutStart), start_);
    form->addRow(QString(), serpentine_);
    form->addRow(LoadString(StringId::layoutElement), element_);

    preview_ = new CLayoutPreview(this);
    preview_->setObjectName(QStringLiteral("layoutPreview"));
    auto* axes = new QLabel(LoadString(StringId::layoutAxes), this);
    axes->setWordWrap(true);
    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(preview_, 1);
    pictureColumn->addWidget(axes);
    auto* top = new QHBoxLayout;
    top->addLayout(form);
    top->addLayout(pictureColumn, 1);

    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("layoutVerdict"));
    verdict_->setWordWrap(true);
    verdict_->setMinimumHeight(verdict_->fontMetrics().lineSpacing() * 3);
    verdict_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QDialogButtonBox* buttons = MakeOkCancel(*this, StringId::dialogOk);
    // The OK button is found among the button box's children by the object name "c1"; Update
    // enables or disables it.
    ok_ = buttons->findChild<QAbstractButton*>(QStringLiteral("c1"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(verdict_);
    layout->addWidget(buttons);

    // These connections come after all the starting values are set, so building the dialog does
    // not run Update for each control.
    connect(rows_, &QSpinBox::valueChanged, this, &CTestPointLayoutDlg::Update);
    connect(columns_, &QSpinBox::valueChanged, this, &CTestPointLayoutDlg::Update);
    connect(spacingX_, &QLineEdit::textChanged, this, &CTestPointLayoutDlg::Update);
    connect(spacingY_, &QLineEdit::textChanged, this, &CTestPointLayoutDlg::Update);
    connect(start_, &QComboBox::currentIndexChanged, this, &CTestPointLayoutDlg::Update);
    connect(serpentine_, &QCheckBox::toggled, this, &CTestPointLayoutDlg::Update);
    connect(element_, &QLineEdit::textChanged, this, &CTestPointLayoutDlg::Update);
    Update();
}

void CTestPointLayoutDlg::Update()
{
    SLayoutGrid grid;
    grid.rows = rows_->value();
    grid.columns = columns_->value();
    grid.start = static_cast<NLayoutStart>(start_->currentData().toInt());
    grid.serpentine = serpentine_->isChecked();
    // Blanks around the element's name are dropped before the layout sees it.
    grid.element = FromQString(element_->text().trimmed());
    // The preview follows the rows, columns, corner and serpentine setting even while a spacing is
    // not a number.
    preview_->SetGrid(grid.rows, grid.columns, LayoutOrder(grid.rows, grid.columns, grid.start, grid.serpentine));

    // A spacing that is no number is said before anything else.
    QString verdict;
    // Only the first spacing that is no number is named: with x "abc" and y "q", the verdict
    // quotes "abc". A spacing that cannot be read becomes 0.0 in the grid.
    for (QLineEdit* edit : {spacingX_, spacingY_}) {
        const std::optional<double> value = ParseDecimal(FromQString(edit->text()));
        if (!value && verdict.isEmpty())
            verdict = Formatted(StringId::layoutSpacingNotANumber, {FromQString(edit->text())});
        (edit == spacingX_ ? grid.spacingX : grid.spacingY) = value.value_or(0.0);
    }
    const int count = static_cast<int>(objects_.size());
    // With a bad spacing, result_ is badGrid with no points, so OK is disabled and Result() is
    // empty.
    result_ = verdict.isEmpty() ? LayTestPoints(doc_.Objects(), objects_, grid)
                                : SLayoutResult{NLayoutProblem::badGrid, {}};
    // LayoutProblemText explains the problem with the grid's sides, the object count and the unit
    // system.
    if (verdict.isEmpty() && result_.problem != NLayoutProblem::none)
        verdict = ToQString(LayoutProblemText(result_.problem, grid, count, unitSystem_));
    if (verdict.isEmpty()) {
        verdict = Formatted(StringId::layoutFits, {grid.rows, grid.columns, count});
        int replaced = 0;
        // Objects that already have a point will have it replaced, and the verdict adds a sentence
        // with their count.
        for (const int k : objects_) replaced += doc_.Objects().At(k).hasPoint ? 1 : 0;
        if (replaced > 0)
            verdict += QLatin1Char(' ') +
                       Formatted(StringId::layoutReplaces,
                                 {Strings::Counted(replaced, StringId::oneObject, StringId::objectsCount)});
    }
    const bool fits = result_.problem == NLayoutProblem::none;
    verdict_->setText(verdict);
    // A grid the objects do not fit is said in the colour of a warning.
    verdict_->setStyleSheet(fits ? QString() : QStringLiteral("color: #a40000;"));
    // OK can be used only while result_ has no problem, so Result() after acceptance is always a
    // layout that fits.
    ok_->setEnabled(fits);
}
