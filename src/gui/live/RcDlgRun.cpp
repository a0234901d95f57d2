// The live view strip's runs: the plan read from the entries at Start, the
// trend plot and the diagnostics text after each reading.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/Text.h"
#include "gui/live/LiveTrendPlot.h"
#include "gui/live/RcDlg.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

// Takes a snapshot of the entries at Start; later edits do not change a run that has started.
SLiveRunPlan CRcDlg::Plan(bool logging) const
{
    using LiveRules::EditNumber;
    SLiveRunPlan plan;
    plan.logging = logging;
    plan.intervalSeconds = IntervalSeconds();
    plan.events = EditNumber(FromQString(events_->text()));
    plan.readingsPerEvent = EditNumber(FromQString(perEvent_->text()));
    // A limit of 0 stands for continuous live mode.
    plan.liveLimit = limited_->isChecked() ? EditNumber(FromQString(limitedCount_->text())) : 0;
    // The sample count comes from the time frame's text together with the current sampling rate.
    plan.sampleCount = LiveRules::SampleCount(FromQString(timeFrame_->currentText()), run_.Settings().SamplingRate());
    plan.averaging = averaging_->isChecked();
    // Diagnostics: an odd number of events asks for 8-bit samples.
    plan.eightBit = diagnostics_ && plan.events % 2 == 1;
    return plan;
}

void CRcDlg::StartLogging()
{
    // While a run is going, Start does nothing.
    if (!run_.CanStart()) return;
    run_.Start(Plan(true));
    // Focus moves to the matching Stop button, so the key that started the run can also stop it.
    stopLogging_->setFocus();
}

void CRcDlg::StartLive()
{
    if (!run_.CanStart()) return;
    run_.Start(Plan(false));
    stopLive_->setFocus();
}

void CRcDlg::LiveRunStarted(bool logging)
{
    // Only a logging run clears the trend plot and the diagnostics text, and the plot is drawn in
    // the project's units (Imperial()).
    if (!logging) return;
    trend_->Clear(Imperial());
    diagnosticsText_->clear();
}

void CRcDlg::LiveReading(const SLiveReadingNews& news)
{
    // A point is plotted only while logging and only when the reading found an object. A positive
    // velocity is plotted as velocity; otherwise time1 in microseconds is plotted.
    if (run_.IsLogging() && news.hasObject) {
        const bool velocity = news.velocity > 0;
        trend_->AddPoint(news.secondsSinceStart, velocity ? news.velocity : news.time1Us, velocity);
    }
    ShowDiagnostics(news);
}

void CRcDlg::ShowDiagnostics(const SLiveReadingNews& news)
{
    // Diagnostics are shown only outside logging runs.
    if (!diagnostics_ || run_.IsLogging()) return;
    // Bit depth follows the same odd-events rule as Plan: 7 events shows 8, and 8 events shows 12.
    const int bits = LiveRules::EditNumber(FromQString(events_->text())) % 2 == 1 ? 8 : 12;
    const double cycle = news.cycleSeconds;
    // Link rate is shown divided by 1000. The repetition rate is 1/cycle, or 0 when the cycle is
    // 0, so there is no division by zero.
    std::u16string text = Text::Format(Strings::Load(StringId::liveDiagnostics),
                                       {static_cast<long>(news.readingCount), run_.LinkRate() / 1000.0, bits, cycle,
                                        cycle > 0 ? 1.0 / cycle : 0.0, news.averageRate});
    text += Text::Format(Strings::Load(StringId::liveDiagnosticsTrigger), {news.callSeconds});
    diagnosticsText_->setText(ToQString(text));
}
