/*
 * Builds and runs the Poisson/E-modulus calculator. The constructor lays out the edits, units,
 * problem labels and mode buttons, then Initialise fills them from the setup and the stored
 * settings and picks the mode. Every change goes through Recalculate, which hands the edit texts
 * to the free calculation functions and shows either the results or, through ShowWaveProblem, a
 * refusal. The flags pWaveOnly_, refused_ and liveUntilLeft_ are shared by recalculation, key
 * handling, painting and accept. RunPairCalculation opens the dialog over two objects and writes
 * the result back on Ok.
 */
#include "gui/dialogs/calc/CalcPoissonEModulusDlg.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>
#include <vector>

#include "base/Text.h"
#include "calc/Material.h"
#include "curves/ConvCurve.h"
#include "data/SonarkDoc.h"
#include "gui/dialogs/calc/ArrowGeometry.h"
#include "gui/dialogs/calc/CalculatorSettings.h"
#include "gui/dialogs/calc/EquationPicture.h"
#include "gui/dialogs/calc/ShowEquationInfoDlg.h"
#include "gui/kit/ChoicePopup.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr int kCancelId = 2;
constexpr int kArrowGap = 56;  // the column the arrows cross
// Fixed width of every value edit; the problem labels' maximum widths are built from it.
constexpr int kEditWidth = 110;
constexpr int kUnitRoom = 40;  // what a message below an edit may take of the units' column

// Formats with no decimals for the edits.
QString Whole(double value)
{
    return ToQString(Text::Format(u"%.0f", {value}));
}

}  // namespace

// The controls must exist before Initialise, which writes into them and calls SetEUnit and
// SetPWaveOnly, both of which recalculate.
CCalcPoissonEModulusDlg::CCalcPoissonEModulusDlg(ISettingsStore& settings, const SCalcSetup& setup, QWidget* parent)
    : QDialog(parent), settings_(settings)
{
    setWindowTitle(LoadString(StringId::poissonCaption));
    NameWindow(this, kResourceId);
    BuildControls();
    Initialise(setup);
}

QLineEdit* CCalcPoissonEModulusDlg::MakeEdit(int id, bool readOnly)
{
    auto* edit = new QLineEdit(this);
    edit->setReadOnly(readOnly);
    edit->setFixedWidth(kEditWidth);
    edit->setAlignment(Qt::AlignRight);
    NameControl(edit, id);
    return edit;
}

QLabel* CCalcPoissonEModulusDlg::MakeLabel(int id, const QString& text)
{
    auto* label = new QLabel(text, this);
    // Only labels given a nonzero id get an object name; plain captions pass 0.
    if (id) NameControl(label, id, text);
    return label;
}

void CCalcPoissonEModulusDlg::BuildControls()
{
    vpEdit_ = MakeEdit(kVpEdit, false);
    vsEdit_ = MakeEdit(kVsEdit, false);
    poissonEdit_ = MakeEdit(kPoissonEdit, true);
    densityEdit_ = MakeEdit(kDensityEdit, false);
    eEdit_ = MakeEdit(kEEdit, true);
    vpUnit_ = MakeLabel(kVpUnit, {});
    vsUnit_ = MakeLabel(kVsUnit, {});
    eUnit_ = MakeLabel(kEUnit, {});
    // The pointer cursor marks E's unit as clickable; mousePressEvent handles the click.
    eUnit_->setCursor(Qt::PointingHandCursor);
    // Screen readers get each edit's caption as its name, since the captions are separate labels.
    for (auto [edit, text] :
         {std::pair{vpEdit_, StringId::pWaveVelocity}, std::pair{vsEdit_, StringId::sWaveVelocity},
          std::pair{poissonEdit_, StringId::poissonRatio}, std::pair{densityEdit_, StringId::materialDensity},
          std::pair{eEdit_, StringId::eModulus}})
        edit->setAccessibleName(PlainLabel(LoadString(text)));

    auto* poissonInfo = new QPushButton(LoadString(StringId::infoButton), this);
    auto* eInfo = new QPushButton(LoadString(StringId::infoButton), this);
    NameControl(poissonInfo, kPoissonInfo, LoadString(StringId::poissonRatio));
    NameControl(eInfo, kEInfo, LoadString(StringId::eModulus));
    for (QPushButton* b : {poissonInfo, eInfo}) {
        // Like Ok and Cancel, the info buttons are kept from becoming the default, so Enter stays
        // with the edits.
        b->setAutoDefault(false);
        b->setFixedWidth(28);
    }
    connect(poissonInfo, &QPushButton::clicked, this, [this] { ShowEquation(kPoissonInfo); });
    connect(eInfo, &QPushButton::clicked, this, [this] { ShowEquation(kEInfo); });

    // Inputs on the left; ν beside the velocities, E beside the density;
    // column 3 is left free for the arrows. Below each velocity a row for
    // why it was refused: Vp's takes no room while hidden, Vs's is the gap
    // above the density.
    vpProblem_ = MakeProblemLabel(kVpProblem, kEditWidth + kUnitRoom);
    // Vs's message spans the arrow column too, because its row lies below where the arrows cross.
    vsProblem_ = MakeProblemLabel(kVsProblem, kEditWidth + kUnitRoom + kArrowGap);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->addWidget(MakeLabel(0, LoadString(StringId::pWaveVelocity)), 0, 0);
    grid->addWidget(vpEdit_, 0, 1);
    grid->addWidget(vpUnit_, 0, 2);
    grid->addWidget(vpProblem_, 1, 1, 1, 2);  // the arrow from Vp to ν crosses column 3
    grid->addWidget(MakeLabel(0, LoadString(StringId::sWaveVelocity)), 2, 0);
    grid->addWidget(vsEdit_, 2, 1);
    grid->addWidget(vsUnit_, 2, 2);
    // ν's caption sits in the velocities' first row, above its edit, so the edit itself lines up
    // with Vs.
    grid->addWidget(MakeLabel(0, LoadString(StringId::poissonRatio)), 0, 4, Qt::AlignBottom);
    grid->addWidget(poissonEdit_, 2, 4);
    grid->addWidget(poissonInfo, 2, 5);
    // Row 3 keeps 28 px even with no message, leaving room for the arrow from ν down to E.
    grid->setRowMinimumHeight(3, 28);
    grid->addWidget(vsProblem_, 3, 1, 1, 3);
    grid->addWidget(MakeLabel(0, LoadString(StringId::materialDensity)), 4, 0);
    grid->addWidget(densityEdit_, 4, 1);
    densityUnit_ = MakeLabel(kDensityUnit, LoadString(StringId::densityUnit));
    grid->addWidget(densityUnit_, 4, 2);
    grid->addWidget(eEdit_, 4, 4);
    auto* eSide = new QHBoxLayout;
    eSide->addWidget(eUnit_);
    eSide->addWidget(eInfo);
    grid->addLayout(eSide, 4, 5);
    // E's caption sits below its edit, mirroring ν's caption above.
    grid->addWidget(MakeLabel(0, LoadString(StringId::eModulus)), 5, 4, Qt::AlignTop);
    // No widget sits in column 3, so without this minimum the arrows would have no room.
    grid->setColumnMinimumWidth(3, kArrowGap);
    AddModuliRows(grid, 6);

    ok_ = new QPushButton(LoadString(StringId::editDialogOk), this);
    auto* cancel = new QPushButton(LoadString(StringId::dialogCancel), this);
    NameControl(ok_, kOk, ok_->text());
    NameControl(cancel, kCancelId, cancel->text());
    // Enter moves between the inputs: no button takes it.
    for (QPushButton* b : {ok_, cancel}) b->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(BuildModeRow());
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addStretch(1);  // the hidden moduli leave their room below, not between the rows
    layout->addLayout(buttons);

    // editingFinished fires on Enter and when focus leaves; both end live mode and recalculate.
    for (QLineEdit* edit : {vpEdit_, vsEdit_, poissonEdit_, densityEdit_})
        connect(edit, &QLineEdit::editingFinished, this, &CCalcPoissonEModulusDlg::OnEditLeft);
    // Typing in a velocity recalculates at once only while a refusal is being shown.
    for (QLineEdit* edit : {vpEdit_, vsEdit_})
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (liveUntilLeft_) Recalculate();
        });
}

QLabel* CCalcPoissonEModulusDlg::MakeProblemLabel(int id, int width)
{
    QLabel* label = MakeLabel(id, {});
    label->setStyleSheet(QStringLiteral("color: #b00020;"));
    // Wrapped within its cells (the width it keeps to).
    label->setWordWrap(true);
    // The maximum width is what word wrap works to; ShowWaveProblem reads it back to size the row.
    label->setMaximumWidth(width);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Stays hidden until ShowWaveProblem has a message for this edit.
    label->hide();
    return label;
}

void CCalcPoissonEModulusDlg::OnEditLeft()
{
    liveUntilLeft_ = false;  // set again when the values are still refused
    Recalculate();
}

QLayout* CCalcPoissonEModulusDlg::BuildModeRow()
{
    modeBoth_ = new QRadioButton(LoadString(StringId::modePAndSWave), this);
    modePWave_ = new QRadioButton(LoadString(StringId::modePWaveOnly), this);
    NameControl(modeBoth_, kModeBoth, modeBoth_->text());
    NameControl(modePWave_, kModePWave, modePWave_->text());
    // The group makes the two modes exclusive.
    auto* group = new QButtonGroup(this);
    group->addButton(modeBoth_);
    group->addButton(modePWave_);
    // Checked before the connection below, so building the row does not switch the mode.
    modeBoth_->setChecked(true);
    // Only modePWave_ is connected: checking either button toggles it, so one handler covers both.
    connect(modePWave_, &QRadioButton::toggled, this, [this](bool on) { SetPWaveOnly(on); });
    // Beside the mode: the range of the assumed ratio, or why it was refused.
    poissonHint_ = MakeLabel(kPoissonHint, LoadString(StringId::poissonAssumed));
    auto* row = new QHBoxLayout;
    row->addWidget(modeBoth_);
    row->addWidget(modePWave_);
    row->addSpacing(8);
    row->addWidget(poissonHint_);
    row->addStretch(1);
    return row;
}

void CCalcPoissonEModulusDlg::AddModuliRows(QGridLayout* grid, int firstRow)
{
    shearEdit_ = MakeEdit(kShearEdit, true);
    bulkEdit_ = MakeEdit(kBulkEdit, true);
    shearUnit_ = MakeLabel(0, {});
    bulkUnit_ = MakeLabel(0, {});
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // A thin spacer row holding the separator line above the moduli.
    grid->setRowMinimumHeight(firstRow, 16);
    grid->addWidget(line, firstRow, 0, 1, 6);
    // The line, edits and unit labels are collected here (captions follow below) so SetPWaveOnly
    // can show or hide the whole block together.
    moduli_ = {line, shearEdit_, bulkEdit_, shearUnit_, bulkUnit_};
    int row = firstRow + 1;
    for (auto [edit, unit, text] : {std::tuple{shearEdit_, shearUnit_, StringId::shearModulus},
                                    std::tuple{bulkEdit_, bulkUnit_, StringId::bulkModulus}}) {
        edit->setAccessibleName(PlainLabel(LoadString(text)));
        QLabel* label = MakeLabel(0, LoadString(text));
        moduli_.push_back(label);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(unit, row, 2);
        ++row;
    }
}

void CCalcPoissonEModulusDlg::SetPWaveOnly(bool on)
{
    // The pair writes what both velocities give: it keeps the P-and-S mode.
    on = on && velocitiesEditable_;
    pWaveOnly_ = on;
    // Both buttons are set by hand, so their signals are blocked; otherwise modePWave_'s toggled
    // would call back into this method.
    const QSignalBlocker blockBoth(modeBoth_);
    const QSignalBlocker blockPWave(modePWave_);
    modePWave_->setChecked(on);
    modeBoth_->setChecked(!on);
    // In P-wave-only mode ν is typed instead of derived, so Vs is not used and is disabled.
    vsEdit_->setEnabled(!on && velocitiesEditable_);
    poissonEdit_->setReadOnly(!on);
    // Entering the mode puts the remembered assumed ratio in the edit, replacing the calculated ν.
    if (on) poissonEdit_->setText(ToQString(AssumedPoissonText(assumedPoisson_)));
    poissonHint_->setVisible(on);
    for (QWidget* w : moduli_) w->setVisible(!on);
    Recalculate();
    update();
}

void CCalcPoissonEModulusDlg::Initialise(const SCalcSetup& setup)
{
    // A factor of 0 or less would zero every shown velocity, so 1 is used instead.
    lengthFactor_ = setup.lengthFactor > 0.0 ? setup.lengthFactor : 1.0;
    // Over a pair the velocities are kept in stored units and passed to every calculation, besides
    // being shown.
    if (!setup.velocitiesEditable) fixedVelocities_ = SFixedVelocities{setup.vp, setup.vs};
    eUnitId_ = CalculatorSettings::ReadEModulusUnit(settings_);
    rho_ = setup.rho;
    // A setup density of exactly 0 means none was given, so the remembered one is used; a negative
    // value ends as 0, which shows nothing.
    if (rho_ == 0.0) rho_ = CalculatorSettings::ReadMaterialDensity(settings_);
    if (rho_ < 0.0) rho_ = 0.0;
    // Velocities are shown multiplied by the factor: a stored 1200 with factor 3.28 shows 3936.
    const double vpShown = setup.vp * lengthFactor_;
    const double vsShown = setup.vs * lengthFactor_;
    // A velocity of 0 or less leaves its edit empty, and the focus loop below then lands there.
    if (vpShown > 0.0) vpEdit_->setText(Whole(vpShown));
    if (vsShown > 0.0) vsEdit_->setText(Whole(vsShown));
    if (rho_ > 0.0) densityEdit_->setText(Whole(rho_));

    // Without a unit from the setup, the label is built from length unit 0.
    velocityUnit_ = setup.velocityUnit.empty()
                        ? Text::Format(Strings::Load(StringId::velocityUnit), {LengthUnitName(0)})
                        : setup.velocityUnit;
    vpUnit_->setText(ToQString(velocityUnit_));
    vsUnit_->setText(ToQString(velocityUnit_));
    SetEUnit(eUnitId_);
    vpEdit_->setEnabled(setup.velocitiesEditable);
    vsEdit_->setEnabled(setup.velocitiesEditable);
    velocitiesEditable_ = setup.velocitiesEditable;
    modePWave_->setEnabled(velocitiesEditable_);
    assumedPoisson_ = CalculatorSettings::ReadAssumedPoisson(settings_);
    // This recalculates after velocitiesEditable_ is set, so Ok's state left by SetEUnit's earlier
    // recalculation is corrected. A pair never starts in P-wave-only mode.
    SetPWaveOnly(velocitiesEditable_ && CalculatorSettings::ReadPWaveOnly(settings_));

    // Focus goes to the first enabled input still empty; when all are filled, to the density.
    for (QLineEdit* edit : {vpEdit_, vsEdit_, densityEdit_})
        if (edit->isEnabled() && edit->text().isEmpty()) {
            edit->setFocus();
            return;
        }
    densityEdit_->setFocus();
}

void CCalcPoissonEModulusDlg::SetEUnit(int unitId)
{
    // An id outside 0-3 falls back to 0: a stored 7 shows the first unit.
    eUnitId_ = unitId >= 0 && unitId <= 3 ? unitId : 0;
    eUnit_->setText(ToQString(StrengthUnitName(eUnitId_)));
    shearUnit_->setText(eUnit_->text());
    bulkUnit_->setText(eUnit_->text());
    // The factor converts MPa into the chosen unit; EModulusMPa divides by it to convert back.
    eUnitFactor_ = ConvertStrength(suMPa, eUnitId_);
    // Recalculating makes the shown E, G and K follow the new unit.
    Recalculate();
}

void CCalcPoissonEModulusDlg::Recalculate()
{
    if (pWaveOnly_) {
        RecalculatePWaveOnly();
        return;
    }
    // fixedVelocities_ is set only over a pair; then the pair's velocities take part in the
    // calculation.
    const SCalcResult r = ::Recalculate(
        {FromQString(vpEdit_->text()), FromQString(vsEdit_->text()), FromQString(densityEdit_->text())},
        lengthFactor_, eUnitFactor_, fixedVelocities_);
    // vp_ is stored before ShowWaveProblem because the refusal message is built from it.
    vp_ = r.vp;
    vs_ = r.vs;
    // A refusal clears ν, E, G and K together, so no stale result stays beside a message.
    if (ShowWaveProblem(r.waves)) {
        ClearResults();
        return;
    }
    poisson_ = r.poisson;
    poissonEdit_->setText(ToQString(r.poissonText));
    // Without a density E stays as it was.
    if (r.eValue) {
        // Density, E, G and K are only taken over together, when an E came back.
        rho_ = *r.rho;
        eValue_ = *r.eValue;
        eEdit_->setText(ToQString(r.eText));
        shearEdit_->setText(ToQString(r.gText));
        bulkEdit_->setText(ToQString(r.kText));
    }
}

void CCalcPoissonEModulusDlg::RecalculatePWaveOnly()
{
    const SPWaveResult r = ::RecalculatePWaveOnly(
        {FromQString(vpEdit_->text()), FromQString(poissonEdit_->text()), FromQString(densityEdit_->text())},
        lengthFactor_, eUnitFactor_);
    vp_ = r.vp;
    if (ShowWaveProblem(r.waves)) {
        // On a refusal only E is cleared; ν is the user's own input here and stays.
        eValue_ = 0.0;
        eEdit_->clear();
        return;
    }
    // Only an accepted ν becomes the remembered one, so accept stores the last good ratio.
    if (r.poisson) {
        assumedPoisson_ = *r.poisson;
        poisson_ = *r.poisson;
    }
    // A refused ν says so beside the edit and shows no E rather than a stale one.
    poissonHint_->setText(LoadString(r.poisson ? StringId::poissonAssumed : StringId::poissonOutOfRange));
    poissonHint_->setStyleSheet(r.poisson ? QString() : QStringLiteral("color: #b00020;"));
    if (!r.rho) return;  // without a density E stays as it was
    rho_ = *r.rho;
    // With a density but no E, eValue_ drops to 0 and the returned E text is shown as it is.
    eValue_ = r.eValue ? *r.eValue : 0.0;
    eEdit_->setText(ToQString(r.eText));
}

bool CCalcPoissonEModulusDlg::ShowWaveProblem(Material::NWaveCheck check)
{
    // refused_ later decides Ok's state and whether accept may close.
    refused_ = check != Material::NWaveCheck::ok;
    // Any refusal turns live typing on; OnEditLeft turns it off and the next refusal sets it
    // again.
    if (refused_) liveUntilLeft_ = true;
    const NWaveField field = WaveProblemField(check);
    const QString text = ToQString(WaveProblemText(check, vp_, lengthFactor_, velocityUnit_));
    // Both labels are updated every time, so a message left on the other edit is cleared.
    for (auto [label, edit, mine] : {std::tuple{vpProblem_, vpEdit_, field == NWaveField::vp},
                                     std::tuple{vsProblem_, vsEdit_, field == NWaveField::vs}}) {
        label->setText(mine ? text : QString());
        // The row grows to every line the message takes at its width.
        label->setMinimumHeight(mine ? label->heightForWidth(label->maximumWidth()) : 0);
        label->setVisible(mine);
        // Screen readers hear it with the edit.
        edit->setAccessibleDescription(mine ? text : QString());
    }
    // Over a pair "Ok" writes the result into the objects: none, no Ok.
    ok_->setEnabled(velocitiesEditable_ || !refused_);
    return refused_;
}

void CCalcPoissonEModulusDlg::ClearResults()
{
    poisson_ = 0.0;
    eValue_ = 0.0;
    // Only the outputs are cleared; the typed inputs stay so they can be corrected.
    for (QLineEdit* edit : {poissonEdit_, eEdit_, shearEdit_, bulkEdit_}) edit->clear();
}

double CCalcPoissonEModulusDlg::EModulusMPa() const
{
    // Divides out the unit factor; a zero factor returns the value unchanged rather than dividing
    // by it.
    return eUnitFactor_ != 0.0 ? eValue_ / eUnitFactor_ : eValue_;
}

bool CCalcPoissonEModulusDlg::HitsUnitLabel(QPoint pos) const
{
    // The label's rectangle grows by kUnitSlack on each side: a label at x 100, 30 wide, accepts
    // clicks from x 95 to 134.
    return eUnit_->geometry().adjusted(-kUnitSlack, -kUnitSlack, kUnitSlack, kUnitSlack).contains(pos);
}

void CCalcPoissonEModulusDlg::ShowEquation(int which)
{
    const NCalcEquation equation = which == kPoissonInfo ? NCalcEquation::poisson : NCalcEquation::eModulus;
    // The equation is drawn for this screen's pixel ratio and shown modally over the dialog.
    CShowEquationInfoDlg info(RenderCalcEquation(equation, devicePixelRatioF()), this);
    info.exec();
}

void CCalcPoissonEModulusDlg::accept()
{
    // Recalculating first makes the last typed values count even when their edit was never left.
    Recalculate();
    // Only over a pair does a refusal keep the dialog open; the free calculator closes with
    // whatever stands.
    if (refused_ && !velocitiesEditable_) return;
    // The density is stored as the text typed, not as rho_.
    CalculatorSettings::Write(settings_, eUnitId_, FromQString(densityEdit_->text()));
    // Only the free calculator can change the mode, so only it remembers the mode and ν.
    if (velocitiesEditable_) CalculatorSettings::WritePWaveMode(settings_, pWaveOnly_, assumedPoisson_);
    QDialog::accept();
}

void CCalcPoissonEModulusDlg::keyPressEvent(QKeyEvent* event)
{
    // Every other key goes to QDialog, so Escape still rejects.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Enter is consumed here, so it never triggers a button or closes the dialog.
    event->accept();
    QWidget* focus = focusWidget();
    // In P-wave-only mode Vs is disabled and ν is typed, so ν follows Vp.
    QLineEdit* afterVp = pWaveOnly_ ? poissonEdit_ : vsEdit_;
    QLineEdit* next = focus == vpEdit_                      ? afterVp
                      : focus == vsEdit_                    ? densityEdit_
                      : focus == poissonEdit_ && pWaveOnly_ ? densityEdit_
                      : focus == densityEdit_               ? vpEdit_
                                                            : nullptr;
    // A disabled target jumps to the density: over a pair, Enter in the density goes to Vp, which
    // is disabled, so focus stays on the density.
    if (next && !next->isEnabled()) next = densityEdit_;
    // With focus anywhere else, Enter does nothing.
    if (next) next->setFocus();
}

void CCalcPoissonEModulusDlg::mousePressEvent(QMouseEvent* event)
{
    // The dialog's coordinates match eUnit_'s geometry, since the label is a direct child.
    const QPoint pos = event->position().toPoint();
    // Both the left and the right button open the unit pop-up.
    if ((event->button() == Qt::LeftButton || event->button() == Qt::RightButton) && HitsUnitLabel(pos)) {
        const std::optional<int> unit = ChoosePopup(this, event->globalPosition().toPoint(),
                                                    {{StringId::strengthUnitMpa, 0},
                                                     {StringId::strengthUnitNPerMm2, 1},
                                                     {StringId::strengthUnitKgPerCm2, 2},
                                                     {StringId::strengthUnitPsi, 3}});
        // A dismissed pop-up leaves the unit as it was.
        if (unit) SetEUnit(*unit);
        return;
    }
    QDialog::mousePressEvent(event);
}

void CCalcPoissonEModulusDlg::paintEvent(QPaintEvent* event)
{
    // The base paint runs first so the arrows are drawn over the dialog's background.
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The edits are direct children, so their geometries are already in the painter's coordinates.
    const QRect vp = vpEdit_->geometry();
    const QRect vs = vsEdit_->geometry();
    const QRect nu = poissonEdit_->geometry();
    const QRect rho = densityEdit_->geometry();
    const QRect e = eEdit_->geometry();
    // Arrow tips stop 2 px short of the edge of the edit they point at.
    const QPointF toNu(nu.left() - 2, nu.center().y());
    const QPointF toE(e.left() - 2, e.center().y());
    const QPointF fromVp(vpUnit_->geometry().right() + 4, vp.center().y());
    std::vector<SArrow> arrows;
    // P-wave only: ν is typed, Vp goes straight into E.
    if (pWaveOnly_) {
        // With no arrow into ν, Vp's arrow points at E's top-left corner.
        arrows.push_back({fromVp, QPointF(e.left() - 2, e.top() + 3)});
    } else {
        arrows.push_back({fromVp, toNu});
        arrows.push_back({QPointF(vsUnit_->geometry().right() + 4, vs.center().y()), toNu});
    }
    // The ν to E arrow runs down through the spare row 3.
    arrows.push_back({QPointF(nu.center().x(), nu.bottom() + 3), QPointF(e.center().x(), e.top() - 3)});
    arrows.push_back({QPointF(densityUnit_->geometry().right() + 4, rho.center().y()), toE});
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::black);
    for (const SArrow& a : arrows) {
        // The line stops at the head's base, so the round cap never pokes past the tip.
        const SArrowHead head = ArrowHead(a, 5.0, 3.0);
        painter.drawLine(a.from, head.base);
        painter.drawPolygon(QPolygonF({a.to, head.left, head.right}));
    }
}

void RunPairCalculation(QWidget* parent, CSonarkDoc& doc, ISettingsStore& settings, int first, int second)
{
    const CSonarkData& objects = doc.Objects();
    // Both indexes must be valid; (-1, -1) or any index out of range opens the free calculator
    // with a default setup.
    const bool pair = first >= 0 && second >= 0 && first < objects.GetCount() && second < objects.GetCount();
    const SCalcSetup setup = pair ? PairSetup(objects.At(first), objects.At(second)) : SCalcSetup{};
    CCalcPoissonEModulusDlg dialog(settings, setup, parent);
    // Cancel, or the free calculator, writes nothing into the document.
    if (dialog.exec() != QDialog::Accepted || !pair) return;
    // Only the E unit and the density are handed on to be written into the pair.
    WritePairResult(doc, first, second, {dialog.EUnitId(), dialog.Density()});
}
