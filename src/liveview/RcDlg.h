#pragma once
// CRcDlg: the live view, a strip along the bottom of the client area that
// drives the connected instrument from the PC. The user edits the
// instrument's measurement settings (sent at once, or before the next
// reading while a run is active), chooses the waveform's time frame and
// either logs data (events of a few readings at a fixed interval) or runs
// live mode (continuous or a limited number of readings). Every reading
// goes into the project through the document's add-readings operation, so
// the object grid shows it as it arrives; during data logging a small
// trend plot shows each reading's velocity against the time since Start.
//
// Two single-shot timers drive it on the user-interface thread: the
// settings timer (1 s) sends pending settings or reads the instrument's,
// and the run timer takes the readings. Each tick that talks to the
// instrument is a step (a CTask) whose exchanges run as jobs on a worker
// and whose results come back through the queue, one step at a time, so
// the window keeps painting while the instrument answers or times out.
// Opening, showing, hiding and a run's start and end are steps too (the
// link work): the frame waits for an opening's end (openFinished) before it
// shows the strip, a show waits behind a hide that still sets the link
// back, a hidden strip keeps that restore going until it is done, and the
// window's flows and its close wait for any link work. Nothing of the
// strip talks to the instrument on the user-interface thread.
//
// The values of the settings group "LiveView" are read at creation and
// written at destruction.

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "base/Version.h"
#include "device/lab/SonarkSettings.h"
#include "liveview/LiveRules.h"
#include "session/JobRunner.h"
#include "session/Task.h"

class CLiveSounds;
class CLiveTrendPlot;
class CRcAdvDlg;
class CSonarkConnection;
class CSonarkDoc;
class IDocumentUi;
class IUiQueue;
class ISettingsStore;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Device {
class CSonarkLabDevice;
}

class CRcDlg : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// `doc`, `ui`, `connection`, `settings` and `queue` must outlive the
    /// strip; messages go to `ui`, the jobs' results come back through
    /// `queue`. Hidden until opened and shown.
    CRcDlg(CSonarkDoc& doc, IDocumentUi& ui, CSonarkConnection& connection, ISettingsStore& settings,
           IUiQueue& queue, QWidget* parent);
    /// Stops a run and writes the "LiveView" values.
    ~CRcDlg() override;

    /// Starts opening as a step: connects (not silently), reads the
    /// settings and the Lab+ curve slots on the worker and fills the
    /// controls. openFinished tells the end: false (after its message)
    /// when the strip cannot be used and is to be closed. Nothing happens
    /// while link work runs. `diagnostics`: Ctrl and Shift were held (the
    /// diagnostics text and the 8/12-bit switch).
    void Open(bool diagnostics = false);
    bool IsOpen() const { return opened_; }
    bool IsOpening() const { return linkWork_ == NLinkWork::open; }
    /// Opening, showing, hiding, or a run's start or end still talks to the
    /// instrument (or a show waits for a hide's link restore); stateChanged
    /// follows its end.
    bool IsLinkBusy() const { return linkWork_ != NLinkWork::none || showQueued_; }
    /// A run's start (connecting, remote mode) is under way; Stop ends it.
    bool IsStarting() const { return linkWork_ == NLinkWork::start; }

    /// While paused (another flow of the window uses the instrument) the
    /// strip sends and reads nothing; a step that runs is stopped first.
    void SetPaused(bool paused);

    /// Ctrl and Shift held when the strip is shown: the link stays at 115200.
    void SetForceDefaultSpeed(bool force) { forceDefaultSpeed_ = force; }
    /// The sound files' folder (the program's share folder by default).
    void SetSoundFolder(const QString& folder);
    /// Tests run the clock of the run timer's waits.
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    /// A run is on, from the press of Start until remote mode is left.
    bool IsRunning() const { return running_ || linkWork_ == NLinkWork::start || linkWork_ == NLinkWork::end; }
    bool IsLogging() const { return logging_; }
    int LinkRate() const { return linkRate_; }
    int ReadingCount() const { return readingCount_; }
    /// Runs started since the strip was made.
    int RunCount() const { return runCount_; }
    /// A step talks to the instrument right now.
    bool IsBusy() const { return step_.has_value() && !step_->IsDone(); }
    /// How often the settings timer has read the instrument's settings.
    int SettingsReadCount() const { return settingsReads_; }
    const TSonarkSettings& WorkingSettings() const { return settings_; }
    CLiveTrendPlot& TrendPlot() { return *trend_; }
    /// The advanced settings dialog while it is open, else null.
    CRcAdvDlg* AdvancedDialog() const { return advanced_; }

    /// The stored values as the controls hold them now.
    LiveRules::SStoredValues StoredValues() const;

    /// Whether "Next (F9)" was pressed and the next reading starts a new object (process-wide).
    static bool NextPressed();

Q_SIGNALS:
    /// The connection to the instrument was (re)established here.
    void reconnected();
    /// A run started or ended, or the strip's busy state changed.
    void stateChanged();
    /// An opening started by Open has ended; `opened`: the strip can be shown.
    void openFinished(bool opened);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building (RcDlgBuild.cpp).
    void BuildControls();
    QWidget* BuildSettingsGroup();
    QWidget* BuildLoggingGroup();
    QWidget* BuildLiveGroup();
    void ApplyStoredValues(const LiveRules::SStoredValues& values);
    void FillGainList();
    void FillAmplitudeList();
    void Place();

    // The link work: opening, showing and hiding (RcDlgLink.cpp), a run's
    // start and end (RcDlgRun.cpp).
    enum class NLinkWork { none, open, show, hide, start, end };
    void StartLinkStep(NLinkWork work, CTask<> step);
    /// The link work that ended (FinishStep): a queued show starts, the frame hears.
    void LinkWorkEnded(NLinkWork ended);
    void StartShow();
    CTask<> OpenStep();
    CTask<> ShowStep();
    CTask<> HideStep(bool leaveRemote);
    /// A held instrument is probed on the worker, one that no longer
    /// answers is dropped; then a new one is connected (the wizard).
    CTask<bool> ConnectStep();
    CTask<> LinkSpeedStep(int baud);

    // Settings and entries (RcDlg.cpp).
    Device::CSonarkLabDevice* Lab() const;
    bool IsLabPlus() const;
    bool Imperial() const { return settings_.UnitSystem() == 1; }
    void StartStep(CTask<> step);
    void FinishStep();
    /// Stops the running job and waits for its thread; the step is dropped.
    void StopSteps();
    void SettingsTick();
    CTask<> SettingsStep();
    CTask<> SendStep();
    CTask<bool> SendSettings(bool forced);
    void RefreshControls(bool all);
    void ShowLengths();
    void ShowUnits();
    void SelectCodes();
    void AmplitudeChosen(int index);
    void GainChosen(int index);
    void ChangeSettings();
    void OpenAdvanced();
    void DistanceLeft();
    void VelocityLeft();
    void IntervalLeft(LiveRules::NIntervalField field);
    void CountLeft(QLineEdit* edit, int low, int high);
    void Refuse(QLineEdit* edit, const std::u16string& rangeText);
    void UpdateControls();
    int IntervalSeconds() const;
    bool HandleKey(int key);

    // Runs (RcDlgRun.cpp).
    void StartLogging();
    void StartLive();
    void PressNext();
    void RequestStop() { stopRequested_ = true; }
    /// Shows the run as started and starts the step that connects and
    /// enters remote mode; the run's timer starts at its end.
    void BeginRun(bool logging);
    CTask<> BeginStep(bool wasLogging);
    /// The start found no instrument: the strip is as before it.
    void RunNotStarted(bool wasLogging);
    void PrepareLogging();
    void PrepareLive();
    void RunTick();
    CTask<> RunStep();
    /// Leaves remote mode as a step; the run shows as ended at its end.
    void EndRun();
    CTask<> EndStep();
    CTask<bool> TakeOneReading();
    CTask<bool> CheckLink();
    /// Finds the instrument again after a lost link: silently on the ports
    /// (a worker waits), else through the wizard.
    CTask<bool> Reconnect();
    /// One silent search, awaited on a worker; true when an instrument is held.
    CTask<bool> SearchSilently();
    void ShowDiagnostics(double callSeconds);
    std::chrono::steady_clock::time_point Now() const { return clock_(); }

    CSonarkDoc& doc_;
    IDocumentUi& ui_;
    CSonarkConnection& connection_;
    ISettingsStore& store_;
    IUiQueue& queue_;
    std::unique_ptr<CLiveSounds> sounds_;

    TSonarkSettings settings_;
    TSonarkSettings sentSettings_;
    bool stopRequested_ = true;
    bool running_ = false;
    bool logging_ = false;
    bool settingsPending_ = false;
    bool linkOk_ = true;
    bool diagnostics_ = false;
    bool beepAllowed_ = false;
    bool forceDefaultSpeed_ = false;
    bool opened_ = false;
    bool paused_ = false;
    bool refusing_ = false;  // a range message shows
    NLinkWork linkWork_ = NLinkWork::none;  // what the running step is, when link work
    bool showQueued_ = false;               // shown while a hide's restore runs
    bool hideLeavesRemote_ = false;         // the running hide leaves remote mode too
    QPushButton* focusAfterLink_ = nullptr; // takes the focus when the link work has ended
    int intervalSeconds_ = 1;
    std::chrono::steady_clock::time_point nextEventTime_;
    std::chrono::steady_clock::time_point runStart_;
    std::chrono::steady_clock::time_point lastReading_;
    std::chrono::steady_clock::time_point firstReading_;
    int lastBeepCount_ = -1;
    int eventsLeft_ = 0;
    int readingsLeft_ = 0;
    int liveLeft_ = 0;
    int sampleCount_ = 200;
    int linkRate_ = 115200;
    int readingCount_ = 0;
    int lastObjectCount_ = 0;
    int settingsReads_ = 0;
    int runCount_ = 0;
    CVersion firmware_;
    Clock clock_ = [] { return std::chrono::steady_clock::now(); };

    QTimer settingsTimer_;
    QTimer runTimer_;
    CRcAdvDlg* advanced_ = nullptr;  // while the modal dialog runs

    QLineEdit* distance_ = nullptr;
    QLineEdit* velocity_ = nullptr;
    QLabel* distanceUnit_ = nullptr;
    QLabel* velocityUnit_ = nullptr;
    QComboBox* amplitude_ = nullptr;
    QComboBox* gain_ = nullptr;
    QComboBox* timeFrame_ = nullptr;
    QPushButton* advancedButton_ = nullptr;
    QLineEdit* hours_ = nullptr;
    QLineEdit* minutes_ = nullptr;
    QLineEdit* seconds_ = nullptr;
    QLineEdit* events_ = nullptr;
    QLineEdit* perEvent_ = nullptr;
    QCheckBox* beep_ = nullptr;
    QRadioButton* continuous_ = nullptr;
    QRadioButton* limited_ = nullptr;
    QLineEdit* limitedCount_ = nullptr;
    QPushButton* startLogging_ = nullptr;
    QPushButton* stopLogging_ = nullptr;
    QPushButton* startLive_ = nullptr;
    QPushButton* stopLive_ = nullptr;
    QPushButton* next_ = nullptr;
    QLabel* diagnosticsText_ = nullptr;
    QCheckBox* autoScale_ = nullptr;
    QCheckBox* averaging_ = nullptr;
    CLiveTrendPlot* trend_ = nullptr;
    bool filling_ = false;  // the controls are being filled: no change handlers

    // The runner after the step: it goes first, stopping and joining a job
    // that still writes into the step's frame (see StopSteps).
    std::optional<CTask<>> step_;
    std::unique_ptr<CJobRunner> jobs_;
};
