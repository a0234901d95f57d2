#pragma once
// CRcDlg: the live view, a strip along the bottom of the client area that
// drives the connected instrument from the PC. The user edits the
// instrument's measurement settings (sent at once, or before the next
// reading while a run is active), chooses the waveform's time frame and
// either logs data (events of a few readings at a fixed interval) or runs
// live mode (continuous or a limited number of readings); during data
// logging a small trend plot shows each reading's velocity against the
// time since Start.
//
// The strip only shows and commands: the work with the instrument, its
// timers and the readings belong to the session's live run (CLiveRun),
// which tells the strip what changed (ILiveRunView). Showing and hiding the
// strip show and hide the live run.
//
// The values of the settings group "LiveView" are read at creation and
// written at destruction.

#include <QWidget>

#include <memory>

#include "session/LiveRules.h"
#include "session/LiveRun.h"

class CLiveSounds;
class CLiveTrendPlot;
class CRcAdvDlg;
class CSonarkDoc;
class IDocumentUi;
class ISettingsStore;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CRcDlg : public QWidget, private ILiveRunView {
    Q_OBJECT
public:
    /// `run`, `doc`, `ui` and `settings` must outlive the strip; messages go
    /// to `ui`. Hidden until opened and shown.
    CRcDlg(CLiveRun& run, CSonarkDoc& doc, IDocumentUi& ui, ISettingsStore& settings, QWidget* parent);
    /// Writes the "LiveView" values.
    ~CRcDlg() override;

    CLiveRun& Run() { return run_; }
    /// Starts opening: connects (not silently), reads the settings and the
    /// Lab+ curve slots and fills the controls; openFinished tells the end.
    /// `diagnostics`: Ctrl and Shift were held (the diagnostics text and
    /// the 8/12-bit switch).
    void Open(bool diagnostics = false);
    bool IsOpen() const { return run_.IsOpen(); }
    bool IsOpening() const { return run_.IsOpening(); }
    bool IsLinkBusy() const { return run_.IsLinkBusy(); }

    /// Ctrl and Shift held when the strip is shown: the link stays at 115200.
    void SetForceDefaultSpeed(bool force) { forceDefaultSpeed_ = force; }
    /// The sound files' folder (the program's share folder by default).
    void SetSoundFolder(const QString& folder);

    CLiveTrendPlot& TrendPlot() { return *trend_; }
    /// The advanced settings dialog while it is open, else null.
    CRcAdvDlg* AdvancedDialog() const { return advanced_; }

    /// The stored values as the controls hold them now.
    LiveRules::SStoredValues StoredValues() const;

Q_SIGNALS:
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
    // What the live run tells (RcDlg.cpp).
    void LiveStateChanged() override;
    void LiveSettingsChanged(const TSonarkSettings& before, bool all) override;
    void LiveInstrumentChanged() override;
    void LiveOpened(bool opened) override;
    void LiveRunStarted(bool logging) override;
    void LiveReading(const SLiveReadingNews& news) override;
    void LiveBeep(bool captured) override;

    // Building (RcDlgBuild.cpp).
    void BuildControls();
    QWidget* BuildSettingsGroup();
    QWidget* BuildLoggingGroup();
    QWidget* BuildLiveGroup();
    void ApplyStoredValues(const LiveRules::SStoredValues& values);
    void FillGainList();
    void FillAmplitudeList();
    void Place();

    // Entries (RcDlg.cpp).
    bool IsLabPlus() const { return run_.IsLabPlus(); }
    bool Imperial() const { return run_.Settings().UnitSystem() == 1; }
    void RefreshControls(const TSonarkSettings& before, bool all);
    void ShowLengths();
    void ShowUnits();
    void SelectCodes();
    void AmplitudeChosen(int index);
    void GainChosen(int index);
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
    SLiveRunPlan Plan(bool logging) const;
    void ShowDiagnostics(const SLiveReadingNews& news);

    CLiveRun& run_;
    CSonarkDoc& doc_;
    IDocumentUi& ui_;
    ISettingsStore& store_;
    std::unique_ptr<CLiveSounds> sounds_;

    bool diagnostics_ = false;
    bool forceDefaultSpeed_ = false;
    bool refusing_ = false;  // a range message shows
    bool wasLinkBusy_ = false;
    bool wasRunning_ = false;
    bool opening_ = false;   // an opening started here runs
    QPushButton* focusAfterRun_ = nullptr;  // takes the focus when the run or link work has ended
    CRcAdvDlg* advanced_ = nullptr;  // while the modal dialog runs
    TSonarkSettings advancedRecord_;  // what the advanced dialog edits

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
};
