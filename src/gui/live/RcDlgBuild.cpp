// Building the live view strip: its three groups of controls, the combo
// contents, the stored values and the strip's place in its parent.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "data/SettingCodes.h"
#include "gui/kit/ObjectNames.h"
#include "gui/live/LiveTrendPlot.h"
#include "gui/live/RcDlg.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

// Resource number handed to NameWindow to name the strip window itself, as the numbers given to
// NameControl name each control below.
constexpr int kStripResource = 1309;

// An edit named for assistive technology after the text beside it.
QLineEdit* Edit(int id, int width, int textId, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    NameControl(edit, id, LoadString(textId));
    // A fixed width keeps the edit the same size however the group's grid stretches.
    edit->setFixedWidth(width);
    return edit;
}

// Same as Edit, plus a QIntValidator parented to the edit so it is deleted with it. Text outside 0
// to maximum is refused, and a minus sign is never accepted. QLineEdit emits editingFinished only
// for acceptable text, so an emptied edit does not reach its handler.
QLineEdit* WholeNumberEdit(int id, int width, int maximum, int textId, QWidget* parent)
{
    QLineEdit* edit = Edit(id, width, textId, parent);
    edit->setValidator(new QIntValidator(0, maximum, edit));
    return edit;
}

// Names any control for assistive technology and returns it, so a control can be created, named
// and stored in one assignment.
template <class T>
T* Named(T* control, int id, int textId)
{
    NameControl(control, id, LoadString(textId));
    return control;
}

}  // namespace

// Lays the three groups, the trend plot and the diagnostics label left to right in one row.
// diagnostics_ must already hold its final value, because the label's visibility is set from it
// only here.
void CRcDlg::BuildControls()
{
    NameWindow(this, kStripResource);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    // The groups keep the room their texts need; the trend plot takes the rest.
    for (QWidget* group : {BuildSettingsGroup(), BuildLoggingGroup(), BuildLiveGroup()}) {
        group->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        row->addWidget(group);
    }
    trend_ = new CLiveTrendPlot(this);
    trend_->setObjectName(QStringLiteral("trend"));
    // Stretch 1 against the groups' 0 hands all spare width to the plot.
    row->addWidget(trend_, 1);
    diagnosticsText_ = new QLabel(this);
    NameControl(diagnosticsText_, 40132);
    // Hidden unless diagnostics are on; the label still takes its place in the row so
    // ShowDiagnostics can always write to it.
    diagnosticsText_->setVisible(diagnostics_);
    row->addWidget(diagnosticsText_);
}

QWidget* CRcDlg::BuildSettingsGroup()
{
    auto* box = new QGroupBox(LoadString(StringId::liveSettingsGroup), this);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    // Distance and velocity get no validator; DistanceLeft and VelocityLeft handle whatever text
    // is left in them.
    distance_ = Edit(1312, 70, StringId::liveDistance, box);
    velocity_ = Edit(1310, 70, StringId::liveVelocity, box);
    // The unit labels start empty; nothing in this file fills them.
    distanceUnit_ = new QLabel(box);
    NameControl(distanceUnit_, 1357);
    velocityUnit_ = new QLabel(box);
    NameControl(velocityUnit_, 1358);
    amplitude_ = Named(new QComboBox(box), 1339, StringId::liveAmplitude);
    gain_ = Named(new QComboBox(box), 1341, StringId::liveGain);
    timeFrame_ = Named(new QComboBox(box), 1344, StringId::liveTimeFrame);
    advancedButton_ =
        Named(new QPushButton(LoadString(StringId::liveAdvancedButton), box), 1356, StringId::liveAdvancedButton);
    // Columns 0 to 2 hold label, edit and unit for distance and velocity; columns 3 and 4 hold
    // label and list for the three combos.
    grid->addWidget(new QLabel(LoadString(StringId::liveDistance), box), 0, 0);
    grid->addWidget(distance_, 0, 1);
    grid->addWidget(distanceUnit_, 0, 2);
    grid->addWidget(new QLabel(LoadString(StringId::liveVelocity), box), 1, 0);
    grid->addWidget(velocity_, 1, 1);
    grid->addWidget(velocityUnit_, 1, 2);
    grid->addWidget(new QLabel(LoadString(StringId::liveAmplitude), box), 0, 3);
    grid->addWidget(amplitude_, 0, 4);
    grid->addWidget(new QLabel(LoadString(StringId::liveGain), box), 1, 3);
    grid->addWidget(gain_, 1, 4);
    grid->addWidget(new QLabel(LoadString(StringId::liveTimeFrame), box), 2, 3);
    grid->addWidget(timeFrame_, 2, 4);
    // The Advanced button spans columns 0 to 2 of row 2, beside the time frame list.
    grid->addWidget(advancedButton_, 2, 0, 1, 3);
    autoScale_ = Named(new QCheckBox(LoadString(StringId::liveAutoScale), box), 40134, StringId::liveAutoScale);
    averaging_ = Named(new QCheckBox(LoadString(StringId::liveAveraging), box), 40310, StringId::liveAveraging);
    grid->addWidget(autoScale_, 3, 0, 1, 3);
    grid->addWidget(averaging_, 3, 3, 1, 2);
    // List index i shows string timeFrameFirst + i. That index is what StoredValues saves as
    // recordingTime, and its text is what Plan passes to SampleCount. The amplitude and gain lists
    // stay empty here until FillAmplitudeList and FillGainList run.
    for (int i = 0; i < LiveRules::kTimeFrameCount; ++i) timeFrame_->addItem(LoadString(StringId::timeFrameFirst + i));
    // The lists are as wide as their longest entry, filled or not.
    for (QComboBox* list : {amplitude_, gain_, timeFrame_}) {
        list->setMinimumContentsLength(6);
        // With this policy the width comes from six characters plus icon room, not from the items,
        // so refilling a list never resizes the group.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    // activated fires only on a user's choice, so setting the index from code does not call these
    // handlers.
    connect(amplitude_, &QComboBox::activated, this, &CRcDlg::AmplitudeChosen);
    connect(gain_, &QComboBox::activated, this, &CRcDlg::GainChosen);
    connect(advancedButton_, &QPushButton::clicked, this, &CRcDlg::OpenAdvanced);
    connect(distance_, &QLineEdit::editingFinished, this, &CRcDlg::DistanceLeft);
    connect(velocity_, &QLineEdit::editingFinished, this, &CRcDlg::VelocityLeft);
    return box;
}

QWidget* CRcDlg::BuildLoggingGroup()
{
    auto* box = new QGroupBox(LoadString(StringId::liveLoggingGroup), this);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    // Each interval part accepts up to 999 as typed; IntervalLeft is told which part was left.
    hours_ = WholeNumberEdit(1321, 36, 999, StringId::liveIntervalHours, box);
    minutes_ = WholeNumberEdit(1324, 30, 999, StringId::liveIntervalMinutes, box);
    seconds_ = WholeNumberEdit(1327, 30, 999, StringId::liveIntervalSeconds, box);
    // The validator allows up to 99999 events, but CountLeft is given the bounds 1 to 5000 when
    // the edit is left. In the same way, readings per event are given 1 to 10 against a limit of
    // 999.
    events_ = WholeNumberEdit(1375, 50, 99999, StringId::liveEventCount, box);
    perEvent_ = WholeNumberEdit(1376, 50, 999, StringId::liveReadingsPerEvent, box);
    beep_ = Named(new QCheckBox(LoadString(StringId::liveBeep), box), 40305, StringId::liveBeep);
    startLogging_ =
        Named(new QPushButton(LoadString(StringId::liveStartLogging), box), 1359, StringId::liveStartLogging);
    stopLogging_ = Named(new QPushButton(LoadString(StringId::liveStopLogging), box), 1370, StringId::liveStopLogging);
    // Hours, minutes and seconds sit in one row separated by colons. The trailing stretch keeps
    // them packed to the left.
    auto* interval = new QHBoxLayout;
    interval->addWidget(hours_);
    interval->addWidget(new QLabel(QStringLiteral(":"), box));
    interval->addWidget(minutes_);
    interval->addWidget(new QLabel(QStringLiteral(":"), box));
    interval->addWidget(seconds_);
    interval->addStretch();
    grid->addWidget(new QLabel(LoadString(StringId::liveInterval), box), 0, 0);
    grid->addLayout(interval, 0, 1, 1, 2);
    grid->addWidget(new QLabel(LoadString(StringId::liveEventCount), box), 1, 0);
    grid->addWidget(events_, 1, 1);
    grid->addWidget(new QLabel(LoadString(StringId::liveReadingsPerEvent), box), 2, 0);
    grid->addWidget(perEvent_, 2, 1);
    grid->addWidget(beep_, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startLogging_);
    buttons->addWidget(stopLogging_);
    grid->addLayout(buttons, 4, 0, 1, 3);
    using F = LiveRules::NIntervalField;
    connect(hours_, &QLineEdit::editingFinished, this, [this] { IntervalLeft(F::hours); });
    connect(minutes_, &QLineEdit::editingFinished, this, [this] { IntervalLeft(F::minutes); });
    connect(seconds_, &QLineEdit::editingFinished, this, [this] { IntervalLeft(F::seconds); });
    connect(events_, &QLineEdit::editingFinished, this, [this] { CountLeft(events_, 1, 5000); });
    connect(perEvent_, &QLineEdit::editingFinished, this, [this] { CountLeft(perEvent_, 1, 10); });
    connect(startLogging_, &QPushButton::clicked, this, &CRcDlg::StartLogging);
    // Both stop buttons end whichever run is going through the same run_.Stop.
    connect(stopLogging_, &QPushButton::clicked, this, [this] { run_.Stop(); });
    return box;
}

QWidget* CRcDlg::BuildLiveGroup()
{
    auto* box = new QGroupBox(LoadString(StringId::liveModeGroup), this);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    // Both radio buttons share the group box as parent, so Qt's auto-exclusivity keeps exactly one
    // checked once either is set.
    continuous_ = Named(new QRadioButton(LoadString(StringId::liveContinuous), box), 1360, StringId::liveContinuous);
    limited_ = Named(new QRadioButton(LoadString(StringId::liveLimited), box), 1374, StringId::liveLimited);
    // The count edit carries the Limited text as its accessible name, since it has no label of its
    // own.
    limitedCount_ = WholeNumberEdit(1336, 60, 999999, StringId::liveLimited, box);
    startLive_ = Named(new QPushButton(LoadString(StringId::liveStart), box), 1371, StringId::liveStart);
    stopLive_ = Named(new QPushButton(LoadString(StringId::liveStop), box), 1372, StringId::liveStop);
    next_ = Named(new QPushButton(LoadString(StringId::liveNext), box), 1373, StringId::liveNext);
    grid->addWidget(continuous_, 0, 0, 1, 2);
    grid->addWidget(limited_, 1, 0);
    grid->addWidget(limitedCount_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startLive_);
    buttons->addWidget(stopLive_);
    buttons->addWidget(next_);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // Spare height goes to an empty row below the buttons, so the controls stay at the top of the
    // group.
    grid->setRowStretch(3, 1);
    // Switching the exclusive pair toggles both buttons, so watching continuous_ alone catches
    // every change of mode.
    connect(continuous_, &QRadioButton::toggled, this, &CRcDlg::UpdateControls);
    connect(limitedCount_, &QLineEdit::editingFinished, this, [this] { CountLeft(limitedCount_, 1, 10000); });
    connect(startLive_, &QPushButton::clicked, this, &CRcDlg::StartLive);
    connect(stopLive_, &QPushButton::clicked, this, [this] { run_.Stop(); });
    // After Next, focus returns to Start.
    connect(next_, &QPushButton::clicked, this, [this] {
        run_.PressNext();
        startLive_->setFocus();
    });
    return box;
}

// Writes the stored values into the controls. StoredValues reads the same fields back. Checking
// the radio for the stored mode unchecks the other and, through toggled, runs UpdateControls.
void CRcDlg::ApplyStoredValues(const LiveRules::SStoredValues& v)
{
    auto number = [](int value) { return QString::number(value); };
    // The stored recordingTime is used directly as the list index.
    timeFrame_->setCurrentIndex(v.recordingTime);
    hours_->setText(number(v.hours));
    minutes_->setText(number(v.minutes));
    seconds_->setText(number(v.seconds));
    events_->setText(number(v.eventCount));
    perEvent_->setText(number(v.readingsPerEvent));
    beep_->setChecked(v.beep);
    (v.limited ? limited_ : continuous_)->setChecked(true);
    limitedCount_->setText(number(v.limitedCount));
    autoScale_->setChecked(v.autoScale);
    averaging_->setChecked(v.averaging);
}

LiveRules::SStoredValues CRcDlg::StoredValues() const
{
    using LiveRules::EditNumber;
    LiveRules::SStoredValues v;
    v.recordingTime = timeFrame_->currentIndex();
    v.hours = EditNumber(FromQString(hours_->text()));
    v.minutes = EditNumber(FromQString(minutes_->text()));
    v.seconds = EditNumber(FromQString(seconds_->text()));
    v.eventCount = EditNumber(FromQString(events_->text()));
    v.readingsPerEvent = EditNumber(FromQString(perEvent_->text()));
    v.beep = beep_->isChecked();
    // Limited is read as "not continuous", so with neither radio checked it comes back true.
    v.limited = !continuous_->isChecked();
    v.limitedCount = EditNumber(FromQString(limitedCount_->text()));
    v.autoScale = autoScale_->isChecked();
    v.averaging = averaging_->isChecked();
    return v;
}

void CRcDlg::FillAmplitudeList()
{
    amplitude_->clear();
    // List index equals the amplitude code, from 0 up to the automatic code. A code without text
    // still adds an empty entry, which keeps that match.
    for (int code = 0; code <= kAmplitudeAuto; ++code)
        amplitude_->addItem(ToQString(PulseAmplitudeCodeText(code, true).value_or(u"")));
}

void CRcDlg::FillGainList()
{
    gain_->clear();
    // On Lab+ the list starts at code 5, so index = code - 5 (code 7 sits at index 2); otherwise
    // index = code.
    const int first = IsLabPlus() ? 5 : 0;
    const int last = IsLabPlus() ? kGainAutoLabPlus : kGainAutoBasic;
    for (int code = first; code <= last; ++code) gain_->addItem(ToQString(GainCodeText(code, true)));
}

// Docks the strip along the parent's bottom edge at its preferred height, 6 px from the left, 5 px
// from the bottom, and 10 px narrower than the parent. For an 800x600 parent and a hint height of
// 90, the geometry is (6, 505, 790, 90). raise keeps it above its siblings.
void CRcDlg::Place()
{
    QWidget* parent = parentWidget();
    if (!parent) return;
    const int height = sizeHint().height();
    setGeometry(6, parent->height() - height - 5, parent->width() - 10, height);
    raise();
}

bool CRcDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Each resize of the parent re-docks the strip; the base call still returns its result, so the
    // event goes on to the parent.
    if (watched == parentWidget() && event->type() == QEvent::Resize) Place();
    return QWidget::eventFilter(watched, event);
}
