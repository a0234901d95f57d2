/*
 * Builds a modal dialog whose controls show the fields of the settings record it is given, checks
 * the pulse-width and correction entries, and on OK writes the controls back into that record. The
 * constructor fills every control from the record. Choosing a probe proposes a pulse width, and
 * choosing a curve enables or blanks the rebound entry. copy_ holds the record as last shown, so
 * Refresh rewrites only the controls whose fields changed since then and then takes the new record
 * as its copy. Strength unit, curve and rebound are shown, written and refreshed only when
 * labPlus_ is set.
 */
#include "gui/live/RcAdvDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/Text.h"
#include "data/SettingCodes.h"
#include "data/SonarkDoc.h"
#include "gui/kit/DialogButtons.h"
#include "gui/kit/ObjectNames.h"
#include "gui/live/AdvancedRules.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "session/LiveRules.h"

namespace {

constexpr int kResource = 1317;
// Probe codes 0 to 8 are listed in order, so a combo index equals the code; a stored code of 9 or
// more selects nothing.
constexpr int kProbeCodes = 9;

}  // namespace

// copy_ starts equal to the record, so the first Refresh compares against exactly what
// BuildControls showed.
CRcAdvDlg::CRcAdvDlg(TSonarkSettings& settings, CSonarkDoc& doc, IDocumentUi& ui, bool labPlus,
                     const CVersion& firmware, QWidget* parent)
    : QDialog(parent), settings_(settings), copy_(settings), doc_(doc), ui_(ui), labPlus_(labPlus),
      firmware_(firmware)
{
    NameWindow(this, kResource);
    setWindowTitle(LoadString(StringId::liveAdvancedTitle));
    BuildControls();
}

std::u16string CRcAdvDlg::Firmware() const { return firmware_.ToString(3); }

void CRcAdvDlg::BuildControls()
{
    auto* grid = new QGridLayout;
    auto label = [this](int text) { return new QLabel(LoadString(text), this); };
    probe_ = new QComboBox(this);
    NameControl(probe_, 1349, LoadString(StringId::liveProbe));
    for (int code = 0; code < kProbeCodes; ++code)
        probe_->addItem(ToQString(ProbeFrequencyCodeText(code, true, Firmware())));
    // An unknown code selects index -1, an empty combo, and accept then leaves the record's probe
    // code as it was.
    probe_->setCurrentIndex(settings_.ProbeFrequency() < kProbeCodes ? settings_.ProbeFrequency() : -1);
    // The record keeps pulse length in tenths and the row's label gives microseconds: a stored 125
    // shows as 12.5.
    pulseWidth_ = new QLineEdit(ToQString(Text::Format(u"%0.1f", {settings_.PulseLength() / 10.0})), this);
    NameControl(pulseWidth_, 1351, LoadString(StringId::livePulseWidth));
    // The correction factor is kept in hundredths: a stored 105 shows as 1.05.
    correction_ = new QLineEdit(ToQString(Text::Format(u"%0.2f", {settings_.CorrectionFactor() / 100.0})), this);
    NameControl(correction_, 1353, LoadString(StringId::liveCorrectionFactor));
    lengthUnit_ = new QComboBox(this);
    NameControl(lengthUnit_, 1355, LoadString(StringId::liveLengthUnit));
    lengthUnit_->addItems({LoadString(StringId::metre), LoadString(StringId::foot)});
    // Unit system 1 selects the second item (foot); any other value shows metre.
    lengthUnit_->setCurrentIndex(settings_.UnitSystem() == 1 ? 1 : 0);
    strengthUnit_ = new QComboBox(this);
    NameControl(strengthUnit_, 40240, LoadString(StringId::liveStrengthUnit));
    // One item per unit from suMPa through suPsi; the record's value is used directly as the
    // index, and a value above suPsi selects nothing.
    for (int unit = suMPa; unit <= suPsi; ++unit) strengthUnit_->addItem(ToQString(StrengthUnitName(unit)));
    strengthUnit_->setCurrentIndex(settings_.StrengthUnit() <= suPsi ? settings_.StrengthUnit() : -1);
    curve_ = new QComboBox(this);
    // Editable so the user can type a name, but typed text is never added as an item; accept
    // treats text that differs from the selected item's text as no curve chosen.
    curve_->setEditable(true);
    curve_->setInsertPolicy(QComboBox::NoInsert);
    NameControl(curve_, 40242, LoadString(StringId::liveCurve));
    // Items follow the library's order, so CurveChosen and accept use a combo index as an index
    // into GetCurves().
    for (const TConvCurve& c : doc_.Curves().GetCurves()) curve_->addItem(ToQString(c.name));
    rebound_ = new QLineEdit(this);
    NameControl(rebound_, 40241, LoadString(StringId::liveRebound));
    strengthLabel_ = label(StringId::liveStrengthUnit);
    curveLabel_ = label(StringId::liveCurve);
    reboundLabel_ = label(StringId::liveRebound);
    NameControl(strengthLabel_, 40243);
    NameControl(curveLabel_, 40244);
    NameControl(reboundLabel_, 40245);

    grid->addWidget(label(StringId::liveProbe), 0, 0);
    grid->addWidget(probe_, 0, 1);
    grid->addWidget(label(StringId::livePulseWidth), 1, 0);
    grid->addWidget(pulseWidth_, 1, 1);
    grid->addWidget(label(StringId::liveMicroseconds), 1, 2);
    grid->addWidget(label(StringId::liveCorrectionFactor), 2, 0);
    grid->addWidget(correction_, 2, 1);
    grid->addWidget(label(StringId::liveLengthUnit), 3, 0);
    grid->addWidget(lengthUnit_, 3, 1);
    grid->addWidget(strengthLabel_, 4, 0);
    grid->addWidget(strengthUnit_, 4, 1);
    grid->addWidget(curveLabel_, 5, 0);
    grid->addWidget(curve_, 5, 1);
    grid->addWidget(reboundLabel_, 6, 0);
    grid->addWidget(rebound_, 6, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(MakeOkCancel(*this, StringId::shellOk));

    // A CurveIndex at or past kCurveSlotCount falls back to slot 0, as in SelectSlotCurve and
    // Refresh; other instruments hide the three Lab+ rows together with their labels.
    if (labPlus_) {
        SelectSlotCurve();
        const int slot = settings_.CurveIndex() < kCurveSlotCount ? settings_.CurveIndex() : 0;
        ShowRebound(AdvancedRules::SlotIsSonReb(settings_, slot), settings_.ReboundValue(slot));
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{strengthUnit_, curve_, rebound_, strengthLabel_, curveLabel_,
                                                          reboundLabel_})
            w->hide();
    }
    // activated fires only on a user choice, so the setCurrentIndex calls of Refresh and
    // SelectSlotCurve neither propose a pulse width nor reset the rebound.
    connect(probe_, &QComboBox::activated, this, &CRcAdvDlg::ProbeChosen);
    connect(curve_, &QComboBox::activated, this, &CRcAdvDlg::CurveChosen);
    // Each edit is checked when editing finishes, and again by accept.
    connect(pulseWidth_, &QLineEdit::editingFinished, this, [this] { CheckEntry(pulseWidth_, true); });
    connect(correction_, &QLineEdit::editingFinished, this, [this] { CheckEntry(correction_, false); });
}

// Selects the first item whose text starts with the slot's curve name; an empty name or no match
// leaves no selection and an empty edit text, so accept then sees no chosen curve.
void CRcAdvDlg::SelectSlotCurve()
{
    const int slot = settings_.CurveIndex() < kCurveSlotCount ? settings_.CurveIndex() : 0;
    const QString name = ToQString(AdvancedRules::SlotName(settings_, slot));
    int index = -1;
    if (!name.isEmpty()) {
        for (int i = 0; i < curve_->count() && index < 0; ++i)
            if (curve_->itemText(i).startsWith(name)) index = i;
    }
    curve_->setCurrentIndex(index);
    if (index < 0) curve_->setEditText({});
}

// The rebound is given in tenths: 352 shows as 35.2; without SONREB the edit shows -- and is
// disabled.
void CRcAdvDlg::ShowRebound(bool sonReb, std::uint16_t tenths)
{
    rebound_->setText(sonReb ? ToQString(Text::Format(u"%0.1f", {tenths / 10.0})) : QStringLiteral("--"));
    rebound_->setEnabled(sonReb);
}

void CRcAdvDlg::ProbeChosen(int index)
{
    pulseWidth_->setText(ToQString(LiveRules::ProposedPulseWidth(ProbeFrequencyHz(index, Firmware()))));
}

// A SONREB curve just chosen shows a rebound of 0 rather than the slot's stored value; an index
// outside the library counts as not SONREB.
void CRcAdvDlg::CurveChosen(int index)
{
    const auto& curves = doc_.Curves().GetCurves();
    const bool sonReb = index >= 0 && index < static_cast<int>(curves.size()) && curves[index].type == ctSonReb;
    ShowRebound(sonReb, 0);
}

// Returns whether the text passes the LiveRules check for its field; on failure it shows the range
// message and returns the focus to the edit with its text selected.
bool CRcAdvDlg::CheckEntry(QLineEdit* edit, bool pulseWidth)
{
    const std::u16string text = FromQString(edit->text());
    const auto entry = pulseWidth ? LiveRules::CheckPulseWidth(text) : LiveRules::CheckCorrectionFactor(text);
    if (entry.ok) return true;
    // The message takes the focus from the edit, which must not ask again.
    if (refusing_) return false;
    // refusing_ stays set while the message shows, so an editingFinished raised meanwhile returns
    // false without a second message.
    refusing_ = true;
    ui_.ShowMessage(Strings::Load(StringId::valueOutOfRange) + entry.rangeText, NMessageKind::Warning);
    refusing_ = false;
    edit->setFocus();
    edit->selectAll();
    return false;
}

void CRcAdvDlg::accept()
{
    // Both entries are checked first; if either fails the dialog stays open and the record is
    // untouched.
    if (!CheckEntry(pulseWidth_, true) || !CheckEntry(correction_, false)) return;
    // Probe and strength unit are written only when an item is selected, so an unknown code read
    // from the record is kept.
    if (probe_->currentIndex() >= 0) settings_.SetProbeFrequency(static_cast<std::uint8_t>(probe_->currentIndex()));
    settings_.SetUnitSystem(static_cast<std::uint8_t>(lengthUnit_->currentIndex() == 1 ? 1 : 0));
    settings_.SetCorrectionFactor(LiveRules::CorrectionFactorValue(FromQString(correction_->text())));
    settings_.SetPulseLength(LiveRules::PulseWidthValue(FromQString(pulseWidth_->text())));
    if (labPlus_) {
        if (strengthUnit_->currentIndex() >= 0)
            settings_.SetStrengthUnit(static_cast<std::uint8_t>(strengthUnit_->currentIndex()));
        const auto& curves = doc_.Curves().GetCurves();
        const int index = curve_->currentIndex();
        // A curve counts as chosen only while the edit text still equals the selected item's text;
        // typed or cleared text passes null to ApplyCurveChoice.
        const bool chosen = index >= 0 && index < static_cast<int>(curves.size()) &&
                            curve_->currentText() == curve_->itemText(index);
        AdvancedRules::ApplyCurveChoice(settings_, chosen ? &curves[index] : nullptr,
                                        LiveRules::ReboundValue(FromQString(rebound_->text())), firmware_);
    }
    // The dialog closes as accepted only after every field has been written.
    QDialog::accept();
}

// The live view overwrites the record before calling this; comparing it with copy_ means that
// controls whose fields did not change keep whatever the user has typed.
void CRcAdvDlg::Refresh()
{
    const TSonarkSettings& now = settings_;
    if (now.ProbeFrequency() != copy_.ProbeFrequency())
        probe_->setCurrentIndex(now.ProbeFrequency() < kProbeCodes ? now.ProbeFrequency() : -1);
    if (now.UnitSystem() != copy_.UnitSystem()) lengthUnit_->setCurrentIndex(now.UnitSystem() == 1 ? 1 : 0);
    if (now.CorrectionFactor() != copy_.CorrectionFactor())
        correction_->setText(ToQString(Text::Format(u"%0.2f", {now.CorrectionFactor() / 100.0})));
    if (now.PulseLength() != copy_.PulseLength())
        pulseWidth_->setText(ToQString(Text::Format(u"%0.1f", {now.PulseLength() / 10.0})));
    if (labPlus_) {
        if (now.StrengthUnit() != copy_.StrengthUnit())
            strengthUnit_->setCurrentIndex(now.StrengthUnit() <= suPsi ? now.StrengthUnit() : -1);
        const int slot = now.CurveIndex() < kCurveSlotCount ? now.CurveIndex() : 0;
        const int oldSlot = copy_.CurveIndex() < kCurveSlotCount ? copy_.CurveIndex() : 0;
        // The curve is reselected when the slot index or that slot's name changed; the rebound is
        // redrawn when the slot or its stored value changed.
        if (slot != oldSlot || AdvancedRules::SlotName(now, slot) != AdvancedRules::SlotName(copy_, oldSlot))
            SelectSlotCurve();
        if (slot != oldSlot || now.ReboundValue(slot) != copy_.ReboundValue(oldSlot))
            ShowRebound(AdvancedRules::SlotIsSonReb(now, slot), now.ReboundValue(slot));
    }
    // The copy now matches what is shown, ready for the next comparison.
    copy_ = now;
}
