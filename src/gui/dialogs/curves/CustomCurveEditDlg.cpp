/*
 * Builds and drives the curve editor. The constructor creates the widgets, and Initialise then
 * loads the chosen curve, or defaults, into them and ends with one refresh. Kind toggles, focus
 * leaving a coefficient or range edit, and unit-label clicks all lead to RefreshPlot. RefreshPlot
 * reads the edits into remembered_, converts them when the display unit changed, applies the range
 * rules and hands the result to the plot. OnCreate refreshes first and then passes the texts to
 * the document; the dialog closes only if the document accepts them.
 */
#include "gui/dialogs/curves/CustomCurveEditDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/Text.h"
#include "curves/ConvCurve.h"
#include "curves/CurveLibrary.h"
#include "data/SonarkDoc.h"
#include "gui/dialogs/curves/CurveEquationPicture.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// The index matches the button-group id (0 to 2) and the switch in Kind().
constexpr int kKindTexts[3] = {StringId::curveKindPolynomial, StringId::curveKindExponential,
                               StringId::curveKindSonReb};
constexpr int kCoefTexts[4] = {StringId::coefficientA, StringId::coefficientB, StringId::coefficientC,
                               StringId::coefficientD};
constexpr double kSonRebRebound = 90.0;  // what the plot leaves R at, and the checks use

// Ten decimals in exponent form, so that a shown value keeps most of its precision when read back.
QString Scientific(double value)
{
    return ToQString(Text::Format(u"%0.10e", {value}));
}

QString Integer(int value)
{
    return ToQString(Text::Format(u"%d", {value}));
}

}  // namespace

CCustomCurveEditDlg::CCustomCurveEditDlg(CSonarkDoc& doc, int index, NCurveEditMode mode, QWidget* parent)
    : QDialog(parent), doc_(doc), mode_(mode), beep_([] { QApplication::beep(); })
{
    setWindowTitle(LoadString(StringId::curveEditCaption));
    NameWindow(this, kResourceId);
    // The widgets must exist before Initialise writes into them.
    BuildControls();
    Initialise(index);
}

void CCustomCurveEditDlg::BuildControls()
{
    name_ = new QLineEdit(this);
    NameControl(name_, kNameEdit, PlainLabel(LoadString(StringId::curveNameLabel)));
    hint_ = new QLabel(this);
    NameControl(hint_, kNameHint);
    hint_->setStyleSheet(QStringLiteral("color: #555"));

    auto* kindBox = new QGroupBox(LoadString(StringId::curveKindGroup), this);
    auto* kindLayout = new QHBoxLayout(kindBox);
    kinds_ = new QButtonGroup(this);
    // The group ids are the indices 0 to 2, while the control names use the resource ids.
    const int kindIds[3] = {kPolynomial, kExponential, kSonReb};
    for (int k = 0; k < 3; ++k) {
        kindRadios_[k] = new QRadioButton(LoadString(kKindTexts[k]), kindBox);
        NameControl(kindRadios_[k], kindIds[k], kindRadios_[k]->text());
        kinds_->addButton(kindRadios_[k], k);
        kindLayout->addWidget(kindRadios_[k]);
    }
    equation_ = new QLabel(this);
    NameControl(equation_, kEquation);

    auto* coefGrid = new QGridLayout;
    for (int k = 0; k < 4; ++k) {
        coefLabels_[k] = new QLabel(LoadString(kCoefTexts[k]), this);
        NameControl(coefLabels_[k], kCoefLabels[k], coefLabels_[k]->text());
        coef_[k] = new QLineEdit(this);
        NameControl(coef_[k], kCoefEdits[k], coefLabels_[k]->text());
        // The filter lets eventFilter see this edit losing focus and refresh the plot.
        coef_[k]->installEventFilter(this);
        coefGrid->addWidget(coefLabels_[k], k, 0);
        coefGrid->addWidget(coef_[k], k, 1);
    }

    auto* rangeBox = new QGroupBox(LoadString(StringId::curveRangeGroup), this);
    auto* rangeGrid = new QGridLayout(rangeBox);
    vMin_ = new QLineEdit(rangeBox);
    vMax_ = new QLineEdit(rangeBox);
    NameControl(vMin_, kMinEdit, PlainLabel(LoadString(StringId::curveMinimumLabel)));
    NameControl(vMax_, kMaxEdit, PlainLabel(LoadString(StringId::curveMaximumLabel)));
    rangeGrid->addWidget(new QLabel(LoadString(StringId::curveMinimumLabel), rangeBox), 0, 0);
    rangeGrid->addWidget(vMin_, 0, 1);
    rangeGrid->addWidget(new QLabel(LoadString(StringId::curveMaximumLabel), rangeBox), 1, 0);
    rangeGrid->addWidget(vMax_, 1, 1);
    // The range edits also refresh the plot on losing focus.
    for (QLineEdit* e : {vMin_, vMax_}) e->installEventFilter(this);

    plot_ = new CCurvePlotView(this);
    connect(plot_, &CCurvePlotView::unitLabelClicked, this, &CCustomCurveEditDlg::CycleUnit);

    create_ = new QPushButton(
        LoadString(mode_ == NCurveEditMode::edit ? StringId::saveCurve : StringId::curveCreateButton), this);
    done_ = new QPushButton(LoadString(StringId::curvesDone), this);
    NameControl(create_, kCreate, create_->text());
    NameControl(done_, kDone, done_->text());
    // Enter is the dialog's own (it moves on like Tab), not a default button's.
    for (QPushButton* b : {create_, done_}) b->setAutoDefault(false);
    connect(create_, &QPushButton::clicked, this, &CCustomCurveEditDlg::OnCreate);
    connect(done_, &QPushButton::clicked, this, &QDialog::reject);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(LoadString(StringId::curveNameLabel), this));
    nameRow->addWidget(name_, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(nameRow);
    left->addWidget(hint_);
    left->addWidget(kindBox);
    left->addWidget(equation_);
    left->addLayout(coefGrid);
    left->addWidget(rangeBox);
    left->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(create_);
    buttons->addWidget(done_);
    auto* right = new QVBoxLayout;
    right->addWidget(plot_, 1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    resize(860, 480);

    // textEdited is not emitted by setText, so the filter rewriting the name does not trigger
    // itself again.
    connect(name_, &QLineEdit::textEdited, this, &CCustomCurveEditDlg::OnNameEdited);
    // Toggled, not clicked: assistive technology and the program check a
    // radio button without a click, and the fields must follow all the same.
    connect(kinds_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (!checked) return;  // the button left behind; its successor follows
        ApplyEnabling();
        RefreshPlot();
    });
}

void CCustomCurveEditDlg::Initialise(int index)
{
    // With a negative index, a default curve stands in for the library entry.
    const TConvCurve curve = index >= 0 ? GetCurve(doc_.Curves().GetCurves(), index) : TConvCurve{};
    if (mode_ == NCurveEditMode::view) {
        name_->setText(ToQString(curve.name));
        done_->setFocus();
    } else {
        // The length hint appears only when the name can be typed. A copy in create mode leaves
        // the name empty.
        hint_->setText(ToQString(Text::Format(Strings::Load(StringId::curveNameHint), {int(kCurveNameMax)})));
        if (mode_ == NCurveEditMode::edit) name_->setText(ToQString(curve.name));
        name_->setFocus();
    }
    const bool fresh = mode_ != NCurveEditMode::view && index < 0;
    // Maps the stored type to a radio index: exponential 1, SonReb 2, anything else 0. A new curve
    // always starts as polynomial.
    const int kind = fresh ? ctPolynomial : curve.type == ctExponential ? 1 : curve.type == ctSonReb ? 2 : 0;
    {
        // The values are not shown yet: the refresh comes at the end.
        const QSignalBlocker quiet(kinds_);
        kindRadios_[kind]->setChecked(true);
    }
    // A new curve starts with zero coefficients; edits, views and copies take the stored ones.
    for (std::size_t k = 0; k < 4; ++k) remembered_[k] = fresh ? 0.0 : curve.coef[k];
    ShowCoefficients(remembered_);
    vMin_->setText(Integer(static_cast<int>(curve.vMin)));
    vMax_->setText(Integer(static_cast<int>(curve.vMax)));
    // Both units start equal, so the first refresh converts nothing.
    unit_ = paintedUnit_ = suMPa;
    ApplyEnabling();
    RefreshPlot();
}

std::uint8_t CCustomCurveEditDlg::Kind() const
{
    // With no button checked, checkedId is -1 and the kind defaults to polynomial.
    switch (kinds_->checkedId()) {
    case 1: return ctExponential;
    case 2: return ctSonReb;
    default: return ctPolynomial;
    }
}

void CCustomCurveEditDlg::ApplyEnabling()
{
    // EditEnabling decides from the mode and kind which fields are usable and which of c and d are
    // shown.
    const SEditEnabling e = EditEnabling(mode_, Kind());
    name_->setEnabled(e.nameAndKind);
    for (QRadioButton* r : kindRadios_) r->setEnabled(e.nameAndKind);
    // Coefficients a and b, the range and Create share one flag; c and d have their own visibility
    // and enabling.
    for (QWidget* w : {static_cast<QWidget*>(coef_[0]), static_cast<QWidget*>(coef_[1]),
                       static_cast<QWidget*>(vMin_), static_cast<QWidget*>(vMax_), static_cast<QWidget*>(create_)})
        w->setEnabled(e.values);
    coef_[2]->setVisible(e.cShown);
    coefLabels_[2]->setVisible(e.cShown);
    coef_[2]->setEnabled(e.cEnabled);
    coef_[3]->setVisible(e.dShown);
    coefLabels_[3]->setVisible(e.dShown);
    coef_[3]->setEnabled(e.dEnabled);
    // Redrawn on every call because the kind may have changed. It is rendered at the window's
    // pixel ratio so that it stays sharp on high-density screens.
    equation_->setPixmap(QPixmap::fromImage(RenderCurveEquation(Kind(), devicePixelRatioF())));
}

void CCustomCurveEditDlg::OnNameEdited(const QString& text)
{
    const SNameFilter filtered = FilterCurveName(FromQString(text));
    // Text the filter leaves unchanged causes no rewrite and no beep.
    if (!filtered.changed) return;
    name_->setText(ToQString(filtered.text));
    // After the replacement, the cursor goes to the end of the text.
    name_->setCursorPosition(static_cast<int>(name_->text().size()));
    if (beep_) beep_();
}

CCoefficients CCustomCurveEditDlg::ReadCoefficients()
{
    CCoefficients c{};
    for (std::size_t k = 0; k < 4; ++k) c[k] = Text::ToNumber(FromQString(coef_[k]->text()));
    return c;
}

void CCustomCurveEditDlg::ShowCoefficients(const CCoefficients& coef)
{
    for (std::size_t k = 0; k < 4; ++k) coef_[k]->setText(Scientific(coef[k]));
}

void CCustomCurveEditDlg::CycleUnit()
{
    unit_ = NextStrengthUnit(unit_);
    RefreshPlot();
}

void CCustomCurveEditDlg::RefreshPlot()
{
    // The values as typed become the remembered ones; a changed unit
    // converts them (a always, b-d for a polynomial).
    const CCoefficients typed = ReadCoefficients();
    for (std::size_t k = 0; k < 4; ++k)
        if (typed[k] != remembered_[k]) remembered_[k] = typed[k];
    // Conversion happens only when the unit changed since the last refresh. The converted values
    // are then shown in the new unit.
    if (unit_ != paintedUnit_) {
        remembered_ = ConvertShownCoefficients(remembered_, Kind(), paintedUnit_, unit_);
        ShowCoefficients(remembered_);
    }
    // Recorded so that the next refresh converts only a further change.
    paintedUnit_ = unit_;
    const SCurveRange range =
        ApplyRangeRules(RangeValue(FromQString(vMin_->text())), RangeValue(FromQString(vMax_->text())));
    // Written back, so the edits show the range as the rules left it.
    vMin_->setText(Integer(range.vMin));
    vMax_->setText(Integer(range.vMax));
    // The plot receives the coefficients in the display unit.
    plot_->SetContent({Kind(), remembered_, range.vMin, range.vMax, unit_});
}

void CCustomCurveEditDlg::OnCreate()
{
    // Refreshing first picks up an edit that still has focus, normalises the range and brings the
    // coefficient texts into the current unit.
    RefreshPlot();
    SCurveInput input;
    input.name = FromQString(name_->text());
    input.kind = Kind();
    // The coefficients go as text; displayUnit tells the document which unit they are in.
    for (std::size_t k = 0; k < 4; ++k) input.coef[k] = FromQString(coef_[k]->text());
    input.vMin = FromQString(vMin_->text());
    input.vMax = FromQString(vMax_->text());
    input.displayUnit = unit_;
    input.editMode = mode_ == NCurveEditMode::edit;
    input.rebound = kSonRebRebound;
    // If CreateCurve returns false, the dialog stays open for corrections.
    if (doc_.CreateCurve(input)) accept();
}

void CCustomCurveEditDlg::keyPressEvent(QKeyEvent* event)
{
    // Every other key, Escape included, gets the dialog's usual handling.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    // Enter activates Create only when it has focus; anywhere else it moves to the next control.
    if (focusWidget() == create_) create_->click();
    else focusNextChild();
}

bool CCustomCurveEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a coefficient or range edit redraws the plot.
    if (event->type() == QEvent::FocusOut) RefreshPlot();
    // The event is passed on rather than consumed, so the edit still handles losing focus.
    return QDialog::eventFilter(watched, event);
}
