/*
 * Builds the time-stamp dialog: a read-only pair of fields shows the current stamp, and a date
 * picker and a time picker hold the new one, all formatted with the C locale. The constructor
 * builds the controls and fills them with SetTimes(0, 0); the caller then calls SetTimes with real
 * stamps before running the dialog. On OK, accept turns the picked local date and time into a
 * stamp through AdjustedTime. AdjustedTime shifts that stamp by an hour when it and the current
 * stamp differ in daylight saving, which IsDaylightSaving detects by rebuilding each time with
 * mktime.
 */
#include "gui/kit/DateTimeDlg.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <ctime>

#include "base/DateTime.h"
#include "gui/kit/DialogButtons.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

// Seconds in the one-hour step that AdjustedTime adds or removes when the two stamps lie on
// different sides of daylight saving.
constexpr std::int64_t kHour = 3600;

QDate DateOf(const DateTime::SFields& f)
{
    return QDate(f.year, f.month, f.day);
}

QTime ClockOf(const DateTime::SFields& f)
{
    return QTime(f.hour, f.minute, f.second);
}

// The time of the local calendar fields of `time`, with daylight saving as given.
std::int64_t Rebuilt(std::int64_t time, int isDst)
{
    // mktime reads the calendar fields with tm_isdst 0 as standard time and with -1 as whatever
    // the system decides. In a zone at UTC+1 with one hour of summer time, a summer 14:00 rebuilt
    // with 0 lands one hour later than with -1.
    const auto t = static_cast<std::time_t>(time);
    std::tm fields{};
    // When localtime_r fails, the time comes back unchanged, so both calls in IsDaylightSaving
    // agree and it reports false.
    if (!::localtime_r(&t, &fields)) return time;
    fields.tm_isdst = isDst;
    return static_cast<std::int64_t>(std::mktime(&fields));
}

QLineEdit* ReadOnlyEdit(const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setReadOnly(true);
    return edit;
}

// "Date" and "Time" over two fields, as both boxes show them.
QGroupBox* DateTimeBox(int titleId, QWidget* date, int dateTextId, QWidget* time, int timeTextId, QWidget* parent)
{
    // Each label is the buddy of its field, so the label's mnemonic moves focus to that field.
    // Labels sit in row 0 and fields in row 1, and the grid reparents the fields into the box.
    auto* box = new QGroupBox(LoadString(titleId), parent);
    auto* dateLabel = new QLabel(LoadString(dateTextId), box);
    auto* timeLabel = new QLabel(LoadString(timeTextId), box);
    dateLabel->setBuddy(date);
    timeLabel->setBuddy(time);
    auto* grid = new QGridLayout(box);
    grid->addWidget(dateLabel, 0, 0);
    grid->addWidget(timeLabel, 0, 1);
    grid->addWidget(date, 1, 0);
    grid->addWidget(time, 1, 1);
    return box;
}

}  // namespace

CDateTimeDlg::CDateTimeDlg(const QString& dateFormat, const QString& timeFormat, QWidget* parent)
    : QDialog(parent), dateFormat_(dateFormat), timeFormat_(WithSeconds(timeFormat))
{
    setWindowTitle(LoadString(StringId::adjustTimeCaption));
    NameWindow(this, kResourceId);
    BuildControls();
    // The fields show defined values (stamp 0 in local time) until the caller's SetTimes replaces
    // them.
    SetTimes(0, 0);
}

void CDateTimeDlg::BuildControls()
{
    // Month names and AM/PM in English, whatever the system's language.
    const QLocale invariant = QLocale::c();
    currentDate_ = ReadOnlyEdit({}, this);
    currentClock_ = ReadOnlyEdit({}, this);
    NameControl(currentDate_, kCurrentDateEdit, LoadString(StringId::dateLabel));
    NameControl(currentClock_, kCurrentTimeEdit, LoadString(StringId::timeLabel));
    datePicker_ = new QDateEdit(this);
    datePicker_->setLocale(invariant);
    datePicker_->setDisplayFormat(dateFormat_);
    datePicker_->setCalendarPopup(true);
    NameControl(datePicker_, kDatePicker, LoadString(StringId::datePickerLabel));
    timePicker_ = new QTimeEdit(this);
    timePicker_->setLocale(invariant);
    timePicker_->setDisplayFormat(timeFormat_);
    NameControl(timePicker_, kTimePicker, LoadString(StringId::timePickerLabel));

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(DateTimeBox(StringId::currentTimeStampGroup, currentDate_, StringId::dateLabel, currentClock_,
                                 StringId::timeLabel, this));
    boxes->addWidget(new QLabel(LoadString(StringId::adjustArrow), this));
    boxes->addWidget(DateTimeBox(StringId::adjustedTimeStampGroup, datePicker_, StringId::datePickerLabel, timePicker_,
                                 StringId::timePickerLabel, this));

    auto* info = new QGroupBox(LoadString(StringId::adjustInfoGroup), this);
    auto* infoText = new QLabel(LoadString(StringId::adjustInfo), info);
    infoText->setWordWrap(true);
    (new QVBoxLayout(info))->addWidget(infoText);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(info);
    layout->addWidget(MakeOkCancel(*this, StringId::dialogOk));

    // The tab order runs from the shown stamp into the pickers, and focus starts on the date
    // picker so the user can type a new date at once.
    setTabOrder(currentDate_, currentClock_);
    setTabOrder(currentClock_, datePicker_);
    setTabOrder(datePicker_, timePicker_);
    datePicker_->setFocus();
}

void CDateTimeDlg::SetTimes(std::int64_t currentTime, std::int64_t adjustedTime)
{
    currentTime_ = currentTime;
    adjustedTime_ = adjustedTime;
    // The read-only fields use the same C locale as the pickers, so both sides show a date in the
    // same words and AM/PM.
    const QLocale invariant = QLocale::c();
    const DateTime::SFields current = DateTime::ToLocalFields(currentTime);
    currentDate_->setText(invariant.toString(DateOf(current), dateFormat_));
    currentClock_->setText(invariant.toString(ClockOf(current), timeFormat_));
    const DateTime::SFields adjusted = DateTime::ToLocalFields(adjustedTime);
    datePicker_->setDate(DateOf(adjusted));
    timePicker_->setTime(ClockOf(adjusted));
}

QString CDateTimeDlg::WithSeconds(const QString& timeFormat)
{
    QString format = timeFormat;
    // replace works on the copy and changes every occurrence. For example, "h:mm AP" becomes
    // "h:mm:ss AP".
    return format.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
}

bool CDateTimeDlg::IsDaylightSaving(std::int64_t time)
{
    // In a zone without daylight saving, both rebuilds give the same stamp, so this is false.
    return Rebuilt(time, 0) != Rebuilt(time, -1);
}

std::int64_t CDateTimeDlg::AdjustedTime(std::int64_t current, const QDate& date, const QTime& time)
{
    DateTime::SFields picked;
    picked.year = date.year();
    picked.month = date.month();
    picked.day = date.day();
    picked.hour = time.hour();
    picked.minute = time.minute();
    picked.second = time.second();
    // FromLocalFields reads the picked fields as local time, with the offset that applies on the
    // picked date.
    std::int64_t adjusted = DateTime::FromLocalFields(picked);
    const bool adjustedInDst = IsDaylightSaving(adjusted);
    const bool currentInDst = IsDaylightSaving(current);
    // With current = 1 January 10:00 standard time (UTC+1) and 1 July 10:00 picked (UTC+2), the
    // difference is 181 days minus an hour. Adding kHour makes it exactly 181 days.
    if (adjustedInDst && !currentInDst) adjusted += kHour;
    else if (currentInDst && !adjustedInDst) adjusted -= kHour;
    return adjusted;
}

void CDateTimeDlg::accept()
{
    // The pickers are read only on OK. After Cancel, adjustedTime_ keeps the value given to
    // SetTimes.
    adjustedTime_ = AdjustedTime(currentTime_, datePicker_->date(), timePicker_->time());
    QDialog::accept();
}
