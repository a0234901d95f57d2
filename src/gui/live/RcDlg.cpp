// The live view strip: what the live run tells it, the entries with their
// checks, the enabling rules and the keys.
#include "gui/live/RcDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <utility>

#include "base/SettingsStore.h"
#include "data/DocumentUi.h"
#include "gui/live/LiveSounds.h"
#include "gui/live/LiveTrendPlot.h"
#include "gui/live/RcAdvDlg.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// The group of the program's registry key ...\Settings\LiveView.
constexpr const char* kGroup = "Settings/LiveView";

}  // namespace

// filling_ stays set while the controls are built and the stored values applied, so the change
// handlers this triggers send nothing to the run.
CRcDlg::CRcDlg(CLiveRun& run, CSonarkDoc& doc, IDocumentUi& ui, ISettingsStore& settings, QWidget* parent)
    : QWidget(parent), run_(run), doc_(doc), ui_(ui), store_(settings), sounds_(std::make_unique<CLiveSounds>())
{
    filling_ = true;
    BuildControls();
    ApplyStoredValues(LiveRules::ReadStoredValues(store_.ReadGroup(kGroup)));
    filling_ = false;
    // The strip's eventFilter then sees the parent's events.
    if (parent) parent->installEventFilter(this);
    // From here the run reports to this strip through ILiveRunView; the destructor unregisters it
    // before anything else.
    run_.SetView(this);
    hide();
}

// The run is detached first so it no longer calls a strip being destroyed; then each stored value
// entry taken from the current controls is written to the LiveView group.
CRcDlg::~CRcDlg()
{
    run_.SetView(nullptr);
    for (const auto& [key, value] : LiveRules::StoredValueEntries(StoredValues()))
        store_.WriteGroupValue(kGroup, key, value);
}

void CRcDlg::SetSoundFolder(const QString& folder) { sounds_->SetFolder(folder); }

void CRcDlg::Open(bool diagnostics)
{
    // Ignored while the link is busy; opening_ lets LiveStateChanged update the controls before
    // the run counts as open, and LiveOpened clears it.
    if (run_.IsLinkBusy()) return;
    diagnostics_ = diagnostics;
    diagnosticsText_->setVisible(diagnostics_);
    opening_ = true;
    run_.Open();
}

// --- what the live run tells ---------------------------------------------------------------

void CRcDlg::LiveStateChanged()
{
    // State changes are ignored unless the run is open or an opening started here is under way.
    if (!run_.IsOpen() && !opening_) return;
    UpdateControls();
    const bool linkBusy = run_.IsLinkBusy();
    const bool running = run_.IsRunning();
    // The button that started the run (or the link work) takes the focus
    // back when it has ended.
    if ((wasLinkBusy_ && !linkBusy) || (wasRunning_ && !running)) {
        // Focus returns only when nothing at all is busy; otherwise focusAfterRun_ is kept for a
        // later call, and exchange clears it so focus is given at most once.
        if (!running && !linkBusy && !run_.IsBusy()) {
            if (QPushButton* button = std::exchange(focusAfterRun_, nullptr)) button->setFocus();
        }
    }
    // On the change to running, the start button of this kind of run is remembered: Start logging
    // for a logging run, else Start live.
    if (running && !wasRunning_) focusAfterRun_ = run_.IsLogging() ? startLogging_ : startLive_;
    wasLinkBusy_ = linkBusy;
    wasRunning_ = running;
    Q_EMIT stateChanged();
}

// filling_ keeps the combo handlers from sending the values just read back to the run; with the
// advanced dialog open, its record is replaced by the run's settings before its Refresh compares
// it with its own copy.
void CRcDlg::LiveSettingsChanged(const TSonarkSettings& before, bool all)
{
    filling_ = true;
    RefreshControls(before, all);
    filling_ = false;
    if (advanced_) {
        advancedRecord_ = run_.Settings();
        advanced_->Refresh();
    }
}

void CRcDlg::LiveInstrumentChanged()
{
    filling_ = true;
    // The gain list depends on the instrument, so it is refilled and both codes reselected.
    FillGainList();
    SelectCodes();
    filling_ = false;
}

void CRcDlg::LiveOpened(bool opened)
{
    opening_ = false;
    // Only a successful opening fills the lists and all controls; openFinished is sent either way.
    if (opened) {
        diagnosticsText_->clear();
        filling_ = true;
        FillAmplitudeList();
        FillGainList();
        RefreshControls(run_.Settings(), true);
        filling_ = false;
        UpdateControls();
    }
    Q_EMIT openFinished(opened);
}

void CRcDlg::LiveBeep(bool captured)
{
    if (beep_->isChecked()) sounds_->Play(captured ? CLiveSounds::captured : CLiveSounds::countdown);
}

// --- showing and hiding ----------------------------------------------------------------------

void CRcDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window coming back from the task bar changes nothing.
    if (event->spontaneous()) return;
    Place();
    run_.Show(forceDefaultSpeed_);
}

void CRcDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimised window goes on measuring.
    if (event->spontaneous()) return;
    run_.Hide();
}

// --- entries ------------------------------------------------------------------------------------

void CRcDlg::RefreshControls(const TSonarkSettings& before, bool all)
{
    // Only the affected controls are redrawn unless all is set: a new gain with the same units
    // reselects the combos but leaves the distance and velocity edits as they are.
    const TSonarkSettings& now = run_.Settings();
    const bool gainDiffers = all || now.Gain() != before.Gain();
    const bool amplitudeDiffers = all || now.PulseAmplitude() != before.PulseAmplitude();
    if (gainDiffers || amplitudeDiffers) SelectCodes();
    const bool unitsDiffer = all || now.UnitSystem() != before.UnitSystem();
    if (unitsDiffer) ShowUnits();
    if (unitsDiffer || now.Distance() != before.Distance() || now.Velocity() != before.Velocity()) ShowLengths();
}

void CRcDlg::SelectCodes()
{
    const TSonarkSettings& settings = run_.Settings();
    // Amplitude codes 0 to 4 map straight to the combo index; any other code selects nothing.
    amplitude_->setCurrentIndex(settings.PulseAmplitude() <= 4 ? settings.PulseAmplitude() : -1);
    // Lab+ gain codes begin at 5, so gain 7 selects index 2; GainChosen adds the 5 back.
    const int first = IsLabPlus() ? 5 : 0;
    const int index = settings.Gain() - first;
    gain_->setCurrentIndex(index >= 0 && index < gain_->count() ? index : -1);
}

void CRcDlg::ShowUnits()
{
    distanceUnit_->setText(LoadString(Imperial() ? StringId::foot : StringId::metre));
    velocityUnit_->setText(LoadString(Imperial() ? StringId::liveFootPerSecond : StringId::liveMetrePerSecond));
}

void CRcDlg::ShowLengths()
{
    const TSonarkSettings& settings = run_.Settings();
    const auto texts = LiveRules::LengthTexts(settings.Distance(), settings.Velocity(), Imperial());
    distance_->setText(ToQString(texts.distance));
    velocity_->setText(ToQString(texts.velocity));
}

void CRcDlg::AmplitudeChosen(int index)
{
    // Ignored while filling and for index -1; otherwise a copy of the run's settings with only
    // this field changed is sent.
    if (filling_ || index < 0) return;
    TSonarkSettings record = run_.Settings();
    record.SetPulseAmplitude(static_cast<std::uint8_t>(index));
    run_.ChangeSettings(record);
}

void CRcDlg::GainChosen(int index)
{
    if (filling_ || index < 0) return;
    TSonarkSettings record = run_.Settings();
    record.SetGain(static_cast<std::uint8_t>(index + (IsLabPlus() ? 5 : 0)));
    run_.ChangeSettings(record);
}

void CRcDlg::OpenAdvanced()
{
    // Not while a run is active. The dialog edits advancedRecord_, a copy of the run's settings,
    // and advanced_ points to it only during exec so LiveSettingsChanged can refresh it.
    if (run_.IsRunning()) return;
    advancedRecord_ = run_.Settings();
    CRcAdvDlg dialog(advancedRecord_, doc_, ui_, IsLabPlus(), run_.Firmware(), this);
    advanced_ = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    advanced_ = nullptr;
    // Cancel sends nothing; OK sends the whole record and refreshes every control.
    if (!accepted) return;
    const TSonarkSettings before = run_.Settings();
    run_.ChangeSettings(advancedRecord_);
    filling_ = true;
    RefreshControls(before, true);
    filling_ = false;
}

void CRcDlg::Refuse(QLineEdit* edit, const std::u16string& rangeText)
{
    // The message takes the focus from the edit, which must not ask again.
    if (refusing_) return;
    refusing_ = true;
    ui_.ShowMessage(Strings::Load(StringId::valueOutOfRange) + rangeText, NMessageKind::Warning);
    refusing_ = false;
    edit->setFocus();
    edit->selectAll();
}

void CRcDlg::DistanceLeft()
{
    // Acts only on a user edit; clearing the modified flag first makes a second editingFinished
    // for the same text return at once.
    if (filling_ || !distance_->isModified()) return;
    distance_->setModified(false);
    const auto entry = LiveRules::CheckDistance(FromQString(distance_->text()), Imperial());
    if (!entry.ok) return Refuse(distance_, entry.rangeText);
    // Valid text is rewritten in the form the rules return; a changed distance sends velocity 0
    // with it, so only one of the two is set.
    distance_->setText(ToQString(entry.shown));
    if (entry.value == run_.Settings().Distance()) return;
    velocity_->setText(QStringLiteral("0"));
    TSonarkSettings record = run_.Settings();
    record.SetDistance(entry.value);
    record.SetVelocity(0);
    run_.ChangeSettings(record);
}

void CRcDlg::VelocityLeft()
{
    if (filling_ || !velocity_->isModified()) return;
    velocity_->setModified(false);
    const auto entry = LiveRules::CheckVelocity(FromQString(velocity_->text()), Imperial());
    if (!entry.ok) return Refuse(velocity_, entry.rangeText);
    velocity_->setText(ToQString(entry.shown));
    // A changed velocity sends distance 0 with it, the mirror of DistanceLeft.
    if (entry.value == run_.Settings().Velocity()) return;
    distance_->setText(QStringLiteral("0.000"));
    TSonarkSettings record = run_.Settings();
    record.SetVelocity(entry.value);
    record.SetDistance(0);
    run_.ChangeSettings(record);
}

void CRcDlg::IntervalLeft(LiveRules::NIntervalField field)
{
    using LiveRules::EditNumber;
    QLineEdit* edits[] = {hours_, minutes_, seconds_};
    // All three fields are checked together, and a refusal returns the focus to the field just
    // left: edits is indexed by field as hours, minutes, seconds.
    const auto entry = LiveRules::CheckInterval(field, EditNumber(FromQString(hours_->text())),
                                                EditNumber(FromQString(minutes_->text())),
                                                EditNumber(FromQString(seconds_->text())));
    if (!entry.ok) return Refuse(edits[static_cast<int>(field)], entry.rangeText);
    if (entry.secondsToOne) seconds_->setText(QStringLiteral("1"));
    // Controls are updated because the beep box depends on the interval.
    UpdateControls();
}

void CRcDlg::CountLeft(QLineEdit* edit, int low, int high)
{
    // Only checks the count; nothing is sent to the run.
    const auto entry = LiveRules::CheckCount(FromQString(edit->text()), low, high);
    if (!entry.ok) Refuse(edit, entry.rangeText);
}

int CRcDlg::IntervalSeconds() const
{
    using LiveRules::EditNumber;
    // 1 h, 2 min and 5 s give 3725 seconds.
    return EditNumber(FromQString(hours_->text())) * 3600 + EditNumber(FromQString(minutes_->text())) * 60 +
           EditNumber(FromQString(seconds_->text()));
}

void CRcDlg::UpdateControls()
{
    const bool idle = !run_.IsRunning();
    // Opening, showing or hiding reads the settings: no entry meanwhile.
    const bool linkBusy = run_.IsLinkBusy();
    for (QWidget* w : std::initializer_list<QWidget*>{distance_, velocity_, advancedButton_, hours_, minutes_, seconds_,
                                                      events_, perEvent_, continuous_, limited_})
        w->setEnabled(idle && !linkBusy);
    amplitude_->setEnabled(!linkBusy);
    gain_->setEnabled(!linkBusy);
    // The count entry is active only while the limited choice is checked.
    limitedCount_->setEnabled(limited_->isChecked());
    // Starting talks to the instrument at once: not while a command of the
    // window (or the link set back after one) holds it, nor while the strip
    // is still being opened, shown or hidden.
    const bool canStart = run_.CanStart();
    startLogging_->setEnabled(canStart);
    startLive_->setEnabled(canStart);
    // Once a stop has been requested both stop buttons are off; otherwise the one matching the
    // kind of run is enabled.
    const bool stopOffered = !run_.IsStopRequested();
    stopLogging_->setEnabled(stopOffered && run_.IsLogging());
    stopLive_->setEnabled(stopOffered && !run_.IsLogging());
    next_->setEnabled(!run_.IsNextPressed() && idle);
    // Beep is offered only for intervals above 4 s: 5 s enables it, 4 s does not.
    beep_->setEnabled(IntervalSeconds() > 4);
    const bool averagingOffered = LiveRules::AveragingOffered(run_.Firmware());
    // Without averaging support in the firmware the box is also unchecked, so it does not stay
    // checked while disabled.
    if (!averagingOffered) averaging_->setChecked(false);
    averaging_->setEnabled(averagingOffered);
}

bool CRcDlg::HandleKey(int key)
{
    // The frame passes F5 to F9 also while the strip is hidden.
    if (!isVisible() || !run_.IsOpen()) return false;
    const bool running = run_.IsRunning();
    // press returns true even when the button is disabled or the run state does not fit, so F5 to
    // F9 are consumed whenever the strip is visible and open.
    auto press = [](QPushButton* button, bool when) {
        if (when && button->isEnabled()) button->click();
        return true;
    };
    switch (key) {
    case Qt::Key_F5: return press(startLogging_, !running);
    case Qt::Key_F6: return press(stopLogging_, running);
    case Qt::Key_F7: return press(startLive_, !running);
    case Qt::Key_F8: return press(stopLive_, running);
    case Qt::Key_F9: return press(next_, !running);
    default: return false;
    }
}

void CRcDlg::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Escape is accepted and so does nothing further.
    if (key == Qt::Key_Escape || HandleKey(key)) return event->accept();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Return moves the focus along these pairs, for example from minutes to seconds or from
        // the limited count to velocity; with none of these focused the key is still consumed.
        const std::pair<QLineEdit*, QLineEdit*> order[] = {
            {distance_, velocity_}, {velocity_, hours_},       {hours_, minutes_},      {minutes_, seconds_},
            {seconds_, events_},    {events_, perEvent_},      {limitedCount_, velocity_},
        };
        for (const auto& [from, to] : order) {
            if (from->hasFocus()) {
                to->setFocus();
                to->selectAll();
                break;
            }
        }
        return event->accept();
    }
    QWidget::keyPressEvent(event);
}
