// The live view strip: the settings timer, sending the settings, the
// entries with their checks, the enabling rules and the keys.
#include "liveview/RcDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>
#include <utility>

#include "app/QtText.h"
#include "base/CancelToken.h"
#include "base/SettingsStore.h"
#include "data/SonarkDoc.h"
#include "device/lab/SonarkLabDevice.h"
#include "liveview/LiveExchanges.h"
#include "liveview/LiveFlags.h"
#include "liveview/LiveSounds.h"
#include "liveview/LiveTexts.h"
#include "liveview/LiveTrendPlot.h"
#include "liveview/RcAdvDlg.h"
#include "resources/StringTable.h"
#include "session/Connection.h"
#include "session/InstrumentJobs.h"

namespace {

// The timer is single-shot and re-armed at the end of each step, so the second runs from the end
// of one exchange to the start of the next and ticks never pile up behind a slow instrument.
constexpr int kSettingsPeriodMs = 1000;
// The delay before a tick that found a step still running tries again.
constexpr int kRetryMs = 10;  // a timer that found a step running tries again
// The group of the program's registry key ...\Settings\LiveView.
constexpr const char* kGroup = "Settings/LiveView";

// Byte-wise comparison over the length of `a`; it decides both whether a read brought news and
// whether a send is needed.
bool SameRecord(const TSonarkSettings& a, const TSonarkSettings& b)
{
    return std::memcmp(a.bytes.data(), b.bytes.data(), a.bytes.size()) == 0;
}

}  // namespace

bool CRcDlg::NextPressed() { return LiveFlags::nextPressed; }

CRcDlg::CRcDlg(CSonarkDoc& doc, IDocumentUi& ui, CSonarkConnection& connection, ISettingsStore& settings,
               IUiQueue& queue, QWidget* parent)
    : QWidget(parent), doc_(doc), ui_(ui), connection_(connection), store_(settings), queue_(queue),
      sounds_(std::make_unique<CLiveSounds>()), jobs_(std::make_unique<CJobRunner>(queue))
{
    settingsTimer_.setSingleShot(true);
    settingsTimer_.setInterval(kSettingsPeriodMs);
    runTimer_.setSingleShot(true);
    connect(&settingsTimer_, &QTimer::timeout, this, &CRcDlg::SettingsTick);
    connect(&runTimer_, &QTimer::timeout, this, &CRcDlg::RunTick);
    // While filling_ is set, the change handlers ignore what the code itself puts into the
    // controls, so filling them never sends settings back.
    filling_ = true;
    BuildControls();
    ApplyStoredValues(LiveRules::ReadStoredValues(store_.ReadGroup(kGroup)));
    filling_ = false;
    if (parent) parent->installEventFilter(this);
    hide();
}

CRcDlg::~CRcDlg()
{
    settingsTimer_.stop();
    runTimer_.stop();
    // A hide's link restore cut short here is done to its end: the
    // instrument is not left at the fast link by the strip's end.
    const bool restoreOwed = linkWork_ == NLinkWork::hide;
    // StopSteps resets linkWork_ to none, which is why the owed restore was read before it.
    StopSteps();
    if (restoreOwed) {
        if (Device::CSonarkLabDevice* lab = Lab()) {
            // A token that is never cancelled: the restore runs here directly, outside the job
            // runner, and goes to its end.
            CCancelToken never;
            LeaveLinkExchange(*lab, never, hideLeavesRemote_);
        }
    }
    // A run still on is ended: remote mode is left and the document no longer counts as live.
    if (running_) {
        if (Device::CSonarkLabDevice* lab = Lab()) lab->LeaveRemoteMode();
        doc_.liveActive = false;
    }
    // The entries are written back to the group, so the next strip starts from these values.
    for (const auto& [key, value] : LiveRules::StoredValueEntries(StoredValues()))
        store_.WriteGroupValue(kGroup, key, value);
}

void CRcDlg::SetSoundFolder(const QString& folder) { sounds_->SetFolder(folder); }

Device::CSonarkLabDevice* CRcDlg::Lab() const { return connection_.GetLab(); }

bool CRcDlg::IsLabPlus() const
{
    const Device::CSonarkLabDevice* lab = Lab();
    return lab && lab->IsLabPlus();
}

void CRcDlg::StartStep(CTask<> step)
{
    // step_ holds a single step; callers such as SettingsTick and ChangeSettings check IsBusy
    // before starting one.
    step_.emplace(std::move(step));
    // The step calls back from its last line: it is taken apart from the event loop.
    step_->Start([this] { QMetaObject::invokeMethod(this, &CRcDlg::FinishStep, Qt::QueuedConnection); });
}

void CRcDlg::FinishStep()
{
    // A queued finish may arrive after StopSteps dropped the step, or before it is done; then it
    // does nothing.
    if (!step_ || !step_->IsDone()) return;
    try {
        // Result is where a failure of the step comes out as an exception.
        step_->Result();
    } catch (const std::exception&) {
        // A failed exchange counts as a lost link; the next reading checks it.
        linkOk_ = false;
    }
    step_.reset();
    // std::exchange clears linkWork_ before LinkWorkEnded runs, so that handler sees no link work
    // in progress.
    if (linkWork_ != NLinkWork::none) LinkWorkEnded(std::exchange(linkWork_, NLinkWork::none));
}

void CRcDlg::StopSteps()
{
    if (!step_) return;
    // The old runner goes first, then the step that awaited it; a fresh runner takes its place so
    // later steps still have one.
    jobs_.reset();
    step_.reset();
    jobs_ = std::make_unique<CJobRunner>(queue_);
    linkWork_ = NLinkWork::none;
    focusAfterLink_ = nullptr;
}

void CRcDlg::SetPaused(bool paused)
{
    paused_ = paused;
    if (opened_) UpdateControls();
    // Pausing stops polling and drops any running step; resuming restarts polling only while the
    // strip is visible.
    if (paused) {
        settingsTimer_.stop();
        StopSteps();
    } else if (isVisible()) {
        settingsTimer_.start(kSettingsPeriodMs);
    }
}

void CRcDlg::SettingsTick()
{
    if (paused_) return;
    if (IsBusy()) return settingsTimer_.start(kRetryMs);
    StartStep(SettingsStep());
}

CTask<> CRcDlg::SettingsStep()
{
    // A pending change is sent, forced past the equality check, instead of reading, since a read
    // would overwrite the user's change.
    if (settingsPending_) {
        settingsPending_ = false;
        auto send = SendSettings(true);
        co_await send;
    } else if (Device::CSonarkLabDevice* lab = Lab()) {
        auto job = jobs_->Run([lab](CCancelToken& cancel) { return ReadSettingsExchange(*lab, cancel); });
        const std::optional<TSonarkSettings> read = co_await job;
        // A change the user made meanwhile is sent next instead.
        if (read && !settingsPending_) {
            ++settingsReads_;
            settings_ = *read;
            // RefreshControls compares settings_ with sentSettings_ field by field, so
            // sentSettings_ must be updated only after it; only the controls whose fields changed
            // are refilled.
            if (!SameRecord(settings_, sentSettings_)) {
                filling_ = true;
                RefreshControls(false);
                filling_ = false;
                // The advanced dialog, while open, shows the new record too.
                if (advanced_) advanced_->Refresh();
            }
            sentSettings_ = settings_;
        }
    }
    if (isVisible()) settingsTimer_.start(kSettingsPeriodMs);
}

CTask<> CRcDlg::SendStep()
{
    auto send = SendSettings(false);
    co_await send;
}

CTask<bool> CRcDlg::SendSettings(bool forced)
{
    // An unforced send with nothing changed returns true without touching the instrument or the
    // timer.
    if (!forced && SameRecord(settings_, sentSettings_)) co_return true;
    // No settings tick may start a read while the write is under way.
    settingsTimer_.stop();
    Device::CSonarkLabDevice* lab = Lab();
    // The job gets its own copy, so edits made during the write stay in settings_ for the next
    // send.
    const TSonarkSettings record = settings_;
    bool ok = false;
    if (lab) {
        auto job = jobs_->Run(
            [lab, record](CCancelToken& cancel) { return WriteSettingsExchange(*lab, cancel, record); });
        ok = co_await job;
    }
    LiveFlags::settingsSent = ok;
    if (ok) {
        sentSettings_ = record;
    } else {
        // The instrument refused: the user's change is undone everywhere.
        settings_ = sentSettings_;
        settingsPending_ = false;
        filling_ = true;
        // settings_ and sentSettings_ are now equal, so only a full refresh (all) puts the
        // controls back.
        RefreshControls(true);
        filling_ = false;
    }
    if (isVisible()) settingsTimer_.start(kSettingsPeriodMs);
    co_return ok;
}

void CRcDlg::RefreshControls(bool all)
{
    const bool gainDiffers = all || settings_.Gain() != sentSettings_.Gain();
    const bool amplitudeDiffers = all || settings_.PulseAmplitude() != sentSettings_.PulseAmplitude();
    if (gainDiffers || amplitudeDiffers) SelectCodes();
    if (all || settings_.UnitSystem() != sentSettings_.UnitSystem()) ShowUnits();
    // The length texts depend on the unit system as well as on the two values.
    if (all || settings_.UnitSystem() != sentSettings_.UnitSystem() || settings_.Distance() != sentSettings_.Distance() ||
        settings_.Velocity() != sentSettings_.Velocity())
        ShowLengths();
}

void CRcDlg::SelectCodes()
{
    // Amplitude codes 0 to 4 are the list indices; any other code shows no selection.
    amplitude_->setCurrentIndex(settings_.PulseAmplitude() <= 4 ? settings_.PulseAmplitude() : -1);
    // Gain codes of a Lab-plus start at 5: gain 7 shows index 2, while gain 3 gives -2 and shows
    // no selection.
    const int first = IsLabPlus() ? 5 : 0;
    const int index = settings_.Gain() - first;
    gain_->setCurrentIndex(index >= 0 && index < gain_->count() ? index : -1);
}

void CRcDlg::ShowUnits()
{
    distanceUnit_->setText(LoadString(Imperial() ? LiveText::foot : LiveText::metre));
    velocityUnit_->setText(LoadString(Imperial() ? LiveText::footPerSecond : LiveText::metrePerSecond));
}

void CRcDlg::ShowLengths()
{
    const auto texts = LiveRules::LengthTexts(settings_.Distance(), settings_.Velocity(), Imperial());
    distance_->setText(ToQString(texts.distance));
    velocity_->setText(ToQString(texts.velocity));
}

void CRcDlg::ChangeSettings()
{
    // While the instrument is busy the settings go before the next reading
    // or at the next settings tick.
    if (running_ || IsBusy() || paused_)
        settingsPending_ = true;
    else
        StartStep(SendStep());
}

void CRcDlg::AmplitudeChosen(int index)
{
    // A negative index comes from a cleared selection, as SelectCodes makes for an unknown code.
    if (filling_ || index < 0) return;
    settings_.SetPulseAmplitude(static_cast<std::uint8_t>(index));
    ChangeSettings();
}

void CRcDlg::GainChosen(int index)
{
    if (filling_ || index < 0) return;
    // The inverse of SelectCodes: index 2 on a Lab-plus sends gain 7.
    settings_.SetGain(static_cast<std::uint8_t>(index + (IsLabPlus() ? 5 : 0)));
    ChangeSettings();
}

void CRcDlg::OpenAdvanced()
{
    if (running_) return;
    CRcAdvDlg dialog(settings_, doc_, ui_, IsLabPlus(), firmware_, this);
    // advanced_ points at the dialog only while exec runs, so a settings read can refresh it.
    advanced_ = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    advanced_ = nullptr;
    if (!accepted) return;
    filling_ = true;
    ShowUnits();
    ShowLengths();
    filling_ = false;
    ChangeSettings();
}

void CRcDlg::Refuse(QLineEdit* edit, const std::u16string& rangeText)
{
    // The message takes the focus from the edit, which must not ask again.
    if (refusing_) return;
    refusing_ = true;
    ui_.ShowMessage(Strings::Load(LiveText::outOfRange) + rangeText, NMessageKind::Warning);
    refusing_ = false;
    // The focus returns to the refused edit with its text selected for correction.
    edit->setFocus();
    edit->selectAll();
}

void CRcDlg::DistanceLeft()
{
    // The modified flag is cleared first, so leaving again without typing does not check the text
    // twice.
    if (filling_ || !distance_->isModified()) return;
    distance_->setModified(false);
    const auto entry = LiveRules::CheckDistance(FromQString(distance_->text()), Imperial());
    if (!entry.ok) return Refuse(distance_, entry.rangeText);
    distance_->setText(ToQString(entry.shown));
    if (entry.value == settings_.Distance()) return;
    // Distance and velocity exclude each other: entering one sets the other to 0, both on screen
    // and in the record.
    velocity_->setText(QStringLiteral("0"));
    settings_.SetDistance(entry.value);
    settings_.SetVelocity(0);
    ChangeSettings();
}

void CRcDlg::VelocityLeft()
{
    if (filling_ || !velocity_->isModified()) return;
    velocity_->setModified(false);
    const auto entry = LiveRules::CheckVelocity(FromQString(velocity_->text()), Imperial());
    if (!entry.ok) return Refuse(velocity_, entry.rangeText);
    velocity_->setText(ToQString(entry.shown));
    if (entry.value == settings_.Velocity()) return;
    distance_->setText(QStringLiteral("0.000"));
    settings_.SetVelocity(entry.value);
    settings_.SetDistance(0);
    ChangeSettings();
}

void CRcDlg::IntervalLeft(LiveRules::NIntervalField field)
{
    using LiveRules::EditNumber;
    // Indexed by the field's value, so NIntervalField must run hours, minutes, seconds.
    QLineEdit* edits[] = {hours_, minutes_, seconds_};
    const auto entry = LiveRules::CheckInterval(field, EditNumber(FromQString(hours_->text())),
                                                EditNumber(FromQString(minutes_->text())),
                                                EditNumber(FromQString(seconds_->text())));
    if (!entry.ok) return Refuse(edits[static_cast<int>(field)], entry.rangeText);
    if (entry.secondsToOne) seconds_->setText(QStringLiteral("1"));
    // The beep button's state depends on the interval.
    UpdateControls();
}

void CRcDlg::CountLeft(QLineEdit* edit, int low, int high)
{
    const auto entry = LiveRules::CheckCount(FromQString(edit->text()), low, high);
    // Only refuses an out-of-range count; a valid count is left in the edit as typed.
    if (!entry.ok) Refuse(edit, entry.rangeText);
}

int CRcDlg::IntervalSeconds() const
{
    using LiveRules::EditNumber;
    // Hours, minutes and seconds of 1, 2 and 5 give 3725 seconds.
    return EditNumber(FromQString(hours_->text())) * 3600 + EditNumber(FromQString(minutes_->text())) * 60 +
           EditNumber(FromQString(seconds_->text()));
}

void CRcDlg::UpdateControls()
{
    const bool idle = !running_;
    // Opening, showing or hiding reads the settings: no entry meanwhile.
    const bool linkBusy = IsLinkBusy();
    // These entries change the run's set-up, so they are open only with no run and no link work.
    for (QWidget* w : std::initializer_list<QWidget*>{distance_, velocity_, advancedButton_, hours_, minutes_, seconds_,
                                                      events_, perEvent_, continuous_, limited_})
        w->setEnabled(idle && !linkBusy);
    amplitude_->setEnabled(!linkBusy);
    gain_->setEnabled(!linkBusy);
    limitedCount_->setEnabled(limited_->isChecked());
    // Starting talks to the instrument at once: not while a flow of the
    // window (or the link set back after one) holds it, nor while the strip
    // is still being opened, shown or hidden.
    const bool free = !paused_ && !linkBusy;
    // stopRequested_ set means no run is asked for: only then can one start, and only the stop of
    // the current kind of run is offered otherwise.
    startLogging_->setEnabled(stopRequested_ && idle && free);
    startLive_->setEnabled(stopRequested_ && idle && free);
    stopLogging_->setEnabled(!stopRequested_ && logging_);
    stopLive_->setEnabled(!stopRequested_ && !logging_);
    next_->setEnabled(!LiveFlags::nextPressed && idle);
    // The beep is offered only for intervals above 4 seconds, such as 0:00:05.
    beep_->setEnabled(IntervalSeconds() > 4);
    const bool averagingOffered = LiveRules::AveragingOffered(firmware_);
    // Averaging is unchecked before it is disabled, so firmware that lacks it never keeps it
    // switched on.
    if (!averagingOffered) averaging_->setChecked(false);
    averaging_->setEnabled(averagingOffered);
}

bool CRcDlg::HandleKey(int key)
{
    // The frame passes F5 to F9 also while the strip is hidden.
    if (!isVisible() || !opened_) return false;
    // press returns true even for a disabled button, so F5 to F9 are always consumed while the
    // strip is open and visible.
    auto press = [](QPushButton* button, bool when) {
        if (when && button->isEnabled()) button->click();
        return true;
    };
    switch (key) {
    case Qt::Key_F5: return press(startLogging_, !running_);
    case Qt::Key_F6: return press(stopLogging_, running_);
    case Qt::Key_F7: return press(startLive_, !running_);
    case Qt::Key_F8: return press(stopLive_, running_);
    case Qt::Key_F9: return press(next_, !running_);
    default: return false;
    }
}

void CRcDlg::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Escape is accepted here and goes no further.
    if (key == Qt::Key_Escape || HandleKey(key)) return event->accept();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter moves the focus along this chain, from the limited count back to velocity; from
        // any other widget nothing moves, but the key is still accepted.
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
