#pragma once
// CDateTimeDlg: moves the time stamp of the selected objects. It shows the
// clicked object's time stamp and lets the user pick the new date and
// time; the caller adds the difference to every selected object. Dates and
// times appear in the user's formats (Qt format strings), with seconds.

#include <QDialog>

#include <cstdint>

class QDate;
class QDateEdit;
class QLineEdit;
class QTime;
class QTimeEdit;

class CDateTimeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1061;
    static constexpr int kDatePicker = 1041;
    static constexpr int kTimePicker = 1042;
    static constexpr int kCurrentTimeEdit = 1045;
    static constexpr int kCurrentDateEdit = 1053;

    /// `dateFormat` and `timeFormat`: the user's formats as Qt format strings.
    CDateTimeDlg(const QString& dateFormat, const QString& timeFormat, QWidget* parent = nullptr);

    /// Before the dialog runs: the time stamp shown (seconds since 1970 UTC)
    /// and the one the pickers start from; callers pass the clicked object's
    /// time stamp for both.
    void SetTimes(std::int64_t currentTime, std::int64_t adjustedTime);
    std::int64_t CurrentTime() const { return currentTime_; }
    /// After OK: the picked local date and time, with the daylight-saving step.
    std::int64_t AdjustedTime() const { return adjustedTime_; }
    /// After OK: adjusted - current, in seconds.
    std::int64_t GetDifference() const { return adjustedTime_ - currentTime_; }

    /// The time format with seconds: every "mm" becomes "mm:ss".
    static QString WithSeconds(const QString& timeFormat);
    /// The time is in daylight-saving time: its local calendar fields give
    /// another time with daylight saving forced off than with it left to
    /// the system.
    static bool IsDaylightSaving(std::int64_t time);
    /// The picked local date and clock time as a time stamp, moved by an
    /// hour when it and `current` lie on different sides of daylight saving,
    /// so that a change of the date alone at the same clock time is a
    /// multiple of whole days.
    static std::int64_t AdjustedTime(std::int64_t current, const QDate& date, const QTime& time);

    void accept() override;

private:
    void BuildControls();

    QString dateFormat_;
    QString timeFormat_;
    std::int64_t currentTime_ = 0;
    std::int64_t adjustedTime_ = 0;
    QLineEdit* currentDate_;
    QLineEdit* currentClock_;
    QDateEdit* datePicker_;
    QTimeEdit* timePicker_;
};
