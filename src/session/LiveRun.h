#pragma once
// CLiveRun: the live view's work with the instrument, without a window. It
// keeps the working copy of the instrument's settings and sends the user's
// changes, reads the instrument's settings every second while shown, and
// runs data logging (events of a few readings at a fixed interval) and live
// mode (continuous or a limited number of readings). Every reading goes
// into the project through the document's add-readings operation.
//
// What it does with the instrument are steps (CTask), one at a time, whose
// exchanges run as jobs on the instrument's worker; it borrows the
// instrument for each short step (opening, showing, hiding, a settings
// read or write) and holds it for a whole run, from the start (connected,
// remote mode entered) until remote mode is left (CInstrument's lease
// rules: a download is refused during a run, and a run refused during a
// download). While a flow holds the instrument the settings reads pause.
// Hiding owes the instrument its goodbye: remote mode left after a run and
// the link back at 115200, done even when the strip is shown again at once
// (the show waits for it); when the program ends meanwhile, the
// instrument's own end says it.
//
// The strip (ILiveRunView) only shows this state and sends commands.
// Two single-shot timers of the user-interface thread drive it: the
// settings timer (1 s) and the run timer. User-interface thread.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "base/Version.h"
#include "device/lab/SonarkSettings.h"
#include "session/Instrument.h"
#include "session/Task.h"
#include "session/UiTimer.h"

class CSonarkDoc;
class IDocumentUi;
class IUiQueue;

/// A reading as the strip shows it.
struct SLiveReadingNews {
    double secondsSinceStart = 0;
    double velocity = 0;  // the newest object's, in m/s or ft/s; 0 when it has none
    double time1Us = 0;   // its Time 1 when it has no velocity
    double callSeconds = 0;      // how long the reading call took
    double cycleSeconds = 0;     // since the reading before (0 for the first)
    double averageRate = 0;      // readings per second since the run's first
    int readingCount = 0;
    bool hasObject = false;  // the project holds the reading's object
};

/// What the strip hears.
class ILiveRunView {
public:
    virtual ~ILiveRunView() = default;
    /// A run, a step or the instrument's holder changed: enables and cursor.
    virtual void LiveStateChanged() {}
    /// The working settings changed; `before` is what the controls show
    /// now, `all`: refresh every control.
    virtual void LiveSettingsChanged(const TSonarkSettings& /*before*/, bool /*all*/) {}
    /// The strip's controls for the connected instrument (gain list by model).
    virtual void LiveInstrumentChanged() {}
    /// An opening has ended; `opened`: the strip can be shown.
    virtual void LiveOpened(bool /*opened*/) {}
    /// A logging run started (the trend plot starts anew).
    virtual void LiveRunStarted(bool /*logging*/) {}
    virtual void LiveReading(const SLiveReadingNews& /*news*/) {}
    /// The countdown before an event (`captured` false) or a captured reading.
    virtual void LiveBeep(bool /*captured*/) {}
};

/// What a run is asked to do, read from the strip's entries at its start.
struct SLiveRunPlan {
    bool logging = false;
    int intervalSeconds = 1;   // logging: between events
    int events = 1;            // logging: events
    int readingsPerEvent = 1;  // logging
    int liveLimit = 0;         // live mode: readings, 0 = continuous
    int sampleCount = 200;
    bool averaging = false;    // "Do signal averaging" checked
    bool eightBit = false;     // diagnostics: 8-bit samples
};

class CLiveRun {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// All of them must outlive the run; messages go to `ui`.
    CLiveRun(CInstrument& instrument, CSonarkDoc& doc, IDocumentUi& ui, IUiQueue& queue);
    /// Drops a running step; the instrument is let go by its owner.
    ~CLiveRun();
    CLiveRun(const CLiveRun&) = delete;
    CLiveRun& operator=(const CLiveRun&) = delete;

    void SetView(ILiveRunView* view) { view_ = view; }
    /// Tests run the clock of the run's waits.
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // --- opening, showing, hiding (the link work) ---------------------------------------
    /// Connects (not silently), reads the settings and a Lab+'s curve slots;
    /// LiveOpened tells the end. Nothing happens while link work runs.
    void Open();
    bool IsOpen() const { return opened_; }
    bool IsOpening() const { return linkWork_ == NLinkWork::open; }
    /// The strip is shown: connects when needed, reads the settings and
    /// sets the link speed (115200 with `forceDefaultSpeed`); the settings
    /// timer runs from then on. A show during a hide's goodbye waits for it.
    void Show(bool forceDefaultSpeed);
    /// The strip is hidden: the run stops at once, remote mode is left and
    /// the link goes back to 115200.
    void Hide();
    bool IsShown() const { return shown_; }
    /// Opening, showing, hiding, or a run's start or end still talks to the
    /// instrument (or a show waits for a hide).
    bool IsLinkBusy() const { return linkWork_ != NLinkWork::none || showQueued_; }
    bool IsStarting() const { return linkWork_ == NLinkWork::start; }
    /// A step talks to the instrument right now.
    bool IsBusy() const { return step_.has_value() && !step_->IsDone(); }
    /// A run may start now: open, shown, idle, and nothing but the run's
    /// own settings exchange holds the instrument.
    bool CanStart() const;

    // --- settings ------------------------------------------------------------------------
    const TSonarkSettings& Settings() const { return settings_; }
    /// The user's change: sent at once, or before the next reading (or the
    /// next settings tick) while the instrument is busy. A refused write
    /// brings the last confirmed record back (LiveSettingsChanged).
    void ChangeSettings(const TSonarkSettings& record);
    bool IsLabPlus() const;
    const CVersion& Firmware() const { return firmware_; }
    /// The link rate while shown.
    int LinkRate() const { return linkRate_; }
    /// The last settings write succeeded (else the next reading sends them again).
    bool IsSettingsSent() const { return settingsSent_; }
    /// How often the settings timer has read the instrument's settings.
    int SettingsReadCount() const { return settingsReads_; }

    // --- runs --------------------------------------------------------------------------------
    /// Starts a run: the instrument is borrowed for it (a message when a
    /// command holds it), connected and put in remote mode; the run timer
    /// starts at the end of that step.
    void Start(const SLiveRunPlan& plan);
    /// Ends the run at the next tick (or its start where it is).
    void Stop() { stopRequested_ = true; }
    /// "Next": the next reading starts a new object.
    void PressNext();
    bool IsNextPressed() const { return nextPressed_; }
    /// A run is on, from Start until remote mode is left.
    bool IsRunning() const { return running_ || linkWork_ == NLinkWork::start || linkWork_ == NLinkWork::end; }
    /// A run measures (started and not yet stopped).
    bool IsMeasuring() const { return running_; }
    bool IsStopRequested() const { return stopRequested_; }
    bool IsLogging() const { return plan_.logging; }
    int ReadingCount() const { return readingCount_; }
    /// Runs started since the run object was made.
    int RunCount() const { return runCount_; }

private:
    enum class NLinkWork { none, open, show, hide, start, end };

    // Steps (LiveRun.cpp).
    void StartStep(CTask<> step, NLinkWork work = NLinkWork::none);
    void FinishStep();
    /// Stops the running step's job and drops the step (its job ends on the worker).
    void StopSteps();
    void LinkWorkEnded(NLinkWork ended);
    void StateChanged();
    CInstrumentLease& Lease() { return runLease_ ? runLease_ : stepLease_; }
    /// The run is over: its lease is kept as a short step's for the goodbye.
    void NarrowRunLease();
    /// Borrows the instrument for a short step; false when it could not
    /// (the step ends without a word).
    CTask<bool> BorrowStep();
    CTask<bool> Connect(bool silent);
    CTask<> OpenStep();
    void StartShow();
    CTask<> ShowStep();
    CTask<> HideStep(bool leaveRemote);
    CTask<> EnsureLinkRate();

    // Settings (LiveRunSettings.cpp).
    void SettingsTick();
    CTask<> SettingsStep();
    CTask<> SendStep();
    CTask<bool> SendSettings(bool forced);
    void Refresh(const TSonarkSettings& before, bool all);

    // Runs (LiveRunReadings.cpp).
    CTask<> BeginStep();
    void RunNotStarted();
    void PrepareRun();
    void RunTick();
    CTask<> RunStep();
    void EndRun();
    CTask<> EndStep();
    CTask<bool> TakeOneReading();
    CTask<bool> CheckLink();
    CTask<bool> Reconnect();
    void Tell(const SLiveReadingNews& base, double callSeconds);
    std::chrono::steady_clock::time_point Now() const { return clock_(); }

    CInstrument& instrument_;
    CSonarkDoc& doc_;
    IDocumentUi& ui_;
    IUiQueue& queue_;
    ILiveRunView* view_ = nullptr;
    Clock clock_ = [] { return std::chrono::steady_clock::now(); };

    TSonarkSettings settings_;
    TSonarkSettings sentSettings_;
    CVersion firmware_;
    bool opened_ = false;
    bool shown_ = false;
    bool forceDefaultSpeed_ = false;
    bool stopRequested_ = true;
    bool running_ = false;
    bool settingsPending_ = false;
    bool settingsSent_ = true;  // the last settings write succeeded
    bool nextPressed_ = false;  // the next reading starts a new object
    bool linkOk_ = true;
    bool beepAllowed_ = false;
    bool showQueued_ = false;   // shown while a hide's goodbye runs
    NLinkWork linkWork_ = NLinkWork::none;
    SLiveRunPlan plan_;
    std::optional<SLiveRunPlan> pendingStart_;
    bool lastRunLogging_ = false;  // asked for while a settings exchange ran
    bool hideOwesRemote_ = false;  // the running hide leaves remote mode too
    std::chrono::steady_clock::time_point nextEventTime_;
    std::chrono::steady_clock::time_point runStart_;
    std::chrono::steady_clock::time_point lastReading_;
    std::chrono::steady_clock::time_point firstReading_;
    int lastBeepCount_ = -1;
    int eventsLeft_ = 0;
    int readingsLeft_ = 0;
    int liveLeft_ = 0;
    int linkRate_ = 115200;
    int readingCount_ = 0;
    int lastObjectCount_ = 0;
    int settingsReads_ = 0;
    int runCount_ = 0;

    CUiTimer settingsTimer_;
    CUiTimer runTimer_;
    // The step after its leases: it goes first, so that a lease is never
    // released under a step that still uses it.
    CInstrumentLease stepLease_;
    CInstrumentLease runLease_;
    std::optional<CTask<>> step_;
    // Calls queued to the user-interface thread check it: false once the run is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
