// The small edit dialogs as a user drives them: the rules that decide what
// they return (start number, clamped value, CR LF comments, the picked time
// with its daylight-saving step) as tables, then each dialog with keyboard
// and mouse, and a picture of each.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimeEdit>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "base/DateTime.h"
#include "gui/kit/ChangeNameDlg.h"
#include "gui/kit/ChangeValueDlg.h"
#include "gui/kit/ColorStatic.h"
#include "gui/kit/ComboBoxExt.h"
#include "gui/kit/CommentDlg.h"
#include "gui/kit/DateTimeDlg.h"
#include "resources/StringIds.h"
#include "support/Screenshot.h"

namespace {

// Looks up the child whose object name is "c" followed by the id. A missing control is recorded as
// a test failure tagged with that id, but the pointer is still returned, so it may be null.
template <class T>
T* Control(QWidget& root, int id)
{
    T* control = root.findChild<T*>(QStringLiteral("c%1").arg(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

void ClickOk(QDialog& dialog)
{
    // Control id 1 is the accepting button. The Cancel test below uses id 2 and expects a Rejected
    // result.
    QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
}

// Sends real key events instead of calling setText, so the widget's own editing and text-change
// signals run. The slider-follows-text checks depend on this. Passing an empty text only clears
// the field.
void Retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Central European time with its daylight-saving rules, for the life of the object.
class CentralEuropeanTime {
public:
    CentralEuropeanTime()
    {
        // Keeps any previous TZ value so the destructor can put it back. If TZ was unset, the
        // destructor unsets it again, and other tests in the process see the zone they started
        // with.
        if (const char* tz = std::getenv("TZ")) old_ = tz;
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
    }
    ~CentralEuropeanTime()
    {
        if (old_) ::setenv("TZ", old_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    CentralEuropeanTime(const CentralEuropeanTime&) = delete;
    CentralEuropeanTime& operator=(const CentralEuropeanTime&) = delete;

private:
    // Empty when TZ was not set on entry.
    std::optional<std::string> old_;
};

// Converts wall-clock fields in whatever zone TZ names at the moment of the call. Construct a
// CentralEuropeanTime first, or the stamps and the expected daylight-saving results will not
// match.
std::int64_t Local(int year, int month, int day, int hour, int minute, int second = 0)
{
    return DateTime::FromLocalFields({year, month, day, hour, minute, second});
}

// Seconds in a calendar day. It is used to express whole-day differences, such as 182 * kDay for
// 15 January to 15 July 2024.
constexpr std::int64_t kDay = 86400;

TEST(ChangeNameDlg, StartNumbers)
{
    // Leading blanks and a '+' are skipped, and reading stops at the first non-digit, so "12abc"
    // gives 12. "0x10" stops at the 'x' and gives 0. Negative input gives 0. A value above the
    // int32 range saturates to its maximum instead of wrapping.
    const struct {
        const char* text;
        std::int32_t number;
    } cases[] = {
        {"7", 7},       {"  42", 42},     {"\t+3", 3},      {"12abc", 12},     {"abc", 0},
        {"", 0},        {"-5", 0},        {" - 5", 0},      {"0x10", 0},       {"007", 7},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"99999999999999", std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CChangeNameDlg::ParseStartNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST(ChangeNameDlg, TheStartNumberFollowsTheBoxAndIsReadEvenWhenItIsOff)
{
    CChangeNameDlg dialog(QStringLiteral("Wall A"));
    dialog.show();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("d40158"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Name"));
    auto* name = Control<QLineEdit>(dialog, CChangeNameDlg::kNameEdit);
    auto* box = Control<QCheckBox>(dialog, CChangeNameDlg::kAutoIncrementBox);
    auto* start = Control<QLineEdit>(dialog, CChangeNameDlg::kStartEdit);
    EXPECT_EQ(name->text(), QStringLiteral("Wall A"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(start->text(), QStringLiteral("1"));
    testsupport::SaveScreenshot(dialog, QStringLiteral("dialog_change_name"));

    // A point near the left edge, at half height, so the click lands on the check indicator.
    const QPoint onTheBox(4, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox);
    EXPECT_TRUE(start->isEnabled());
    // The first label found is expected to enable together with the start edit.
    EXPECT_TRUE(dialog.findChild<QLabel*>()->isEnabled());
    // Typed while the box is on. The box is then switched off before Ok, to show that StartNumber
    // still parses the field (12 from "12abc") even when numbering is off.
    Retype(start, QStringLiteral("12abc"));
    Retype(name, QStringLiteral(" Pillar "));
    QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox);
    EXPECT_FALSE(start->isEnabled());
    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The name comes back exactly as typed, surrounding spaces included.
    EXPECT_EQ(dialog.Name(), QStringLiteral(" Pillar "));
    EXPECT_FALSE(dialog.AutoIncrement());
    EXPECT_EQ(dialog.StartNumber(), 12);
}

TEST(ChangeNameDlg, AnEmptyNameAndNumberingAreTaken)
{
    CChangeNameDlg dialog(QStringLiteral("Wall A"));
    dialog.show();
    Retype(Control<QLineEdit>(dialog, CChangeNameDlg::kNameEdit), QString());
    // Space toggles the focused check box, which is the keyboard route to turning numbering on.
    QTest::keyClick(Control<QCheckBox>(dialog, CChangeNameDlg::kAutoIncrementBox), Qt::Key_Space);
    Retype(Control<QLineEdit>(dialog, CChangeNameDlg::kStartEdit), QStringLiteral("-5"));
    QTest::keyClick(&dialog, Qt::Key_Return);  // Ok is the default button
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Name().isEmpty());
    EXPECT_TRUE(dialog.AutoIncrement());
    // "-5" parses to 0, and the dialog still accepts.
    EXPECT_EQ(dialog.StartNumber(), 0);
}

TEST(ChangeValueDlg, SliderPositionsAndClamping)
{
    // The slider works in hundredths, rounded to the nearest step: 1.237 becomes 123.7, which
    // rounds to 124. A value beyond the int range saturates at the int maximum.
    EXPECT_EQ(CChangeValueDlg::SliderPosition(1.237), 124);
    EXPECT_EQ(CChangeValueDlg::SliderPosition(0.7), 70);
    EXPECT_EQ(CChangeValueDlg::SliderPosition(1.3), 130);
    EXPECT_EQ(CChangeValueDlg::SliderPosition(1e30), std::numeric_limits<int>::max());
    const struct {
        double typed;
        double value;
    } cases[] = {{1.5, 1.3}, {1.3, 1.3}, {0.2, 0.7}, {0.7, 0.7}, {0, 0.7}, {1.237, 1.237}, {1.0, 1.0}};
    // Values above 1.3 become 1.3 and values below 0.7 become 0.7. Values inside the range, like
    // 1.237, pass through unrounded.
    for (const auto& c : cases) EXPECT_EQ(CChangeValueDlg::ClampValue(c.typed, 0.7, 1.3), c.value) << c.typed;
}

TEST(ChangeValueDlg, OpeningShowsTheValueTheRangeAndItsName)
{
    CChangeValueDlg dialog;
    dialog.SetValues(0.7, 1.3, 1.3, StringId::speedCorrectionFactor);
    dialog.show();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("d40125"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Speed correction factor"));
    EXPECT_EQ(Control<QLabel>(dialog, CChangeValueDlg::kLabel)->text(), QStringLiteral("Speed correction factor"));
    // The edit and both range labels show two decimals. The slider range is the value range times
    // 100, so 0.7..1.3 becomes 70..130.
    EXPECT_EQ(Control<QLineEdit>(dialog, CChangeValueDlg::kValueEdit)->text(), QStringLiteral("1.30"));
    EXPECT_EQ(Control<QLabel>(dialog, CChangeValueDlg::kMinimumText)->text(), QStringLiteral("0.70"));
    EXPECT_EQ(Control<QLabel>(dialog, CChangeValueDlg::kMaximumText)->text(), QStringLiteral("1.30"));
    auto* slider = Control<QSlider>(dialog, CChangeValueDlg::kSlider);
    EXPECT_EQ(slider->minimum(), 70);
    EXPECT_EQ(slider->maximum(), 130);
    EXPECT_EQ(slider->value(), slider->maximum());
    testsupport::SaveScreenshot(dialog, QStringLiteral("dialog_change_value"));

    CChangeValueDlg unnamed;
    // This id's text is expected to be empty, leaving both the title and the label blank.
    unnamed.SetValues(1, 100, 25, 59999);
    EXPECT_TRUE(unnamed.windowTitle().isEmpty());
    EXPECT_TRUE(Control<QLabel>(unnamed, CChangeValueDlg::kLabel)->text().isEmpty());
}

TEST(ChangeValueDlg, OkClampsTheTypedValueAndTheSliderFollowsTheText)
{
    const struct {
        const char* typed;
        double value;
        int slider;
    } cases[] = {
        {"1.5", 1.3, 130}, {"0.2", 0.7, 70}, {"abc", 0.7, 70}, {"1.237", 1.237, 124},
        {"1,1", 1.0, 100},  // "." is the only decimal separator: reading stops at the comma
    };
    // A fresh dialog for each case, starting at 1.0, so no case inherits the slider position or
    // text of the one before.
    for (const auto& c : cases) {
        CChangeValueDlg dialog;
        dialog.SetValues(0.7, 1.3, 1.0, StringId::speedCorrectionFactor);
        dialog.show();
        Retype(Control<QLineEdit>(dialog, CChangeValueDlg::kValueEdit), QString::fromUtf8(c.typed));
        // The slider tracks the unclamped parse of the text: "1.237" gives 124. Unreadable text
        // gives 70 and the Ok value 0.7, since it reads as 0 and is then clamped, as the
        // ClampValue table shows for 0.
        EXPECT_EQ(Control<QSlider>(dialog, CChangeValueDlg::kSlider)->value(), c.slider) << c.typed;
        // Typing moves the slider, but the slider must not rewrite the text the user typed.
        EXPECT_EQ(Control<QLineEdit>(dialog, CChangeValueDlg::kValueEdit)->text(), QString::fromUtf8(c.typed));
        ClickOk(dialog);
        EXPECT_EQ(dialog.Value(), c.value) << c.typed;
    }
}

TEST(ChangeValueDlg, MovingTheSliderWritesTheValueInHundredths)
{
    CChangeValueDlg dialog;
    // The range 1..100 gives slider steps 100..10000, and 25 sits at 2500.
    dialog.SetValues(1, 100, 25, StringId::reboundValue);
    dialog.show();
    auto* slider = Control<QSlider>(dialog, CChangeValueDlg::kSlider);
    slider->setFocus();
    // One step right goes to 2501, which is written back as "25.01". End goes to 10000, which is
    // written as "100.00".
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(Control<QLineEdit>(dialog, CChangeValueDlg::kValueEdit)->text(), QStringLiteral("25.01"));
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(Control<QLineEdit>(dialog, CChangeValueDlg::kValueEdit)->text(), QStringLiteral("100.00"));
    ClickOk(dialog);
    EXPECT_EQ(dialog.Value(), 100.0);
}

TEST(CommentDlg, LineBreaksAreCrLfInTheCommentAndEnterStartsALine)
{
    // Incoming comments may break lines with CR LF, a lone CR or a lone LF. The editor always gets
    // LF.
    EXPECT_EQ(CCommentDlg::ToEditText(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a\nb\nc\nd"));
    EXPECT_EQ(CCommentDlg::ToComment(QStringLiteral("a\nb")), QStringLiteral("a\r\nb"));
    // On the way out, both LF and the Unicode line separator become CR LF, and an existing CR LF
    // is not doubled.
    EXPECT_EQ(CCommentDlg::ToComment(QStringLiteral("a\r\nb") + QChar(QChar::LineSeparator) + QStringLiteral("c")),
              QStringLiteral("a\r\nb\r\nc"));

    CCommentDlg dialog(QStringLiteral("Core 1\r\ncracked"));
    dialog.show();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("d1062"));
    auto* edit = Control<QPlainTextEdit>(dialog, CCommentDlg::kCommentEdit);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Core 1\ncracked"));
    // The editor gets focus with the caret after the last character and nothing selected, so
    // typing appends instead of replacing the comment.
    EXPECT_EQ(dialog.focusWidget(), edit);
    EXPECT_EQ(edit->textCursor().position(), edit->toPlainText().size());
    EXPECT_FALSE(edit->textCursor().hasSelection());
    // Return inserts a line break in the plain-text editor instead of reaching the default button.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("near the edge"));
    EXPECT_TRUE(dialog.isVisible());  // Enter did not close it
    testsupport::SaveScreenshot(dialog, QStringLiteral("dialog_comment"));
    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Text(), QStringLiteral("Core 1\r\ncracked\r\nnear the edge"));
}

TEST(CommentDlg, CancelLeavesTheCommentAsGiven)
{
    CCommentDlg dialog(QStringLiteral("kept"));
    dialog.show();
    QTest::keyClicks(Control<QPlainTextEdit>(dialog, CCommentDlg::kCommentEdit), QStringLiteral(" or not"));
    QTest::mouseClick(Control<QPushButton>(dialog, 2), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // After Cancel, Text still returns the constructor's comment, not the edited one.
    EXPECT_EQ(dialog.Text(), QStringLiteral("kept"));
}

TEST(DateTimeDlg, TheTimeFormatGainsSeconds)
{
    const struct {
        const char* format;
        const char* withSeconds;
    } cases[] = {{"h:mm AP", "h:mm:ss AP"}, {"H:mm", "H:mm:ss"}, {"HH:mm", "HH:mm:ss"}, {"h:mmA", "h:mm:ssA"}};
    for (const auto& c : cases)
        EXPECT_EQ(CDateTimeDlg::WithSeconds(QString::fromUtf8(c.format)), QString::fromUtf8(c.withSeconds));
}

TEST(DateTimeDlg, PickedTimesAndTheDaylightSavingStep)
{
    // The zone must outlive every Local call and AdjustedTime check below.
    const CentralEuropeanTime zone;
    const std::int64_t winter = Local(2024, 1, 15, 10, 0);
    const std::int64_t summer = Local(2024, 7, 15, 10, 0);
    EXPECT_FALSE(CDateTimeDlg::IsDaylightSaving(winter));
    EXPECT_TRUE(CDateTimeDlg::IsDaylightSaving(summer));
    const struct {
        std::int64_t current;
        QDate date;
        QTime time;
        std::int64_t difference;
    } cases[] = {
        {winter, {2024, 1, 15}, {10, 0}, 0},
        {winter, {2024, 1, 15}, {12, 30}, 9000},
        {summer, {2024, 7, 15}, {12, 30}, 9000},
        {winter, {2024, 1, 14}, {10, 0, 5}, -kDay + 5},
        // another date at the same clock time: whole days, also across daylight saving
        {winter, {2024, 7, 15}, {10, 0}, 182 * kDay},
        {summer, {2024, 1, 15}, {10, 0}, -182 * kDay},
        {Local(2024, 3, 30, 12, 0), {2024, 3, 31}, {12, 0}, kDay},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDateTimeDlg::AdjustedTime(c.current, c.date, c.time) - c.current, c.difference)
            << c.date.toString(Qt::ISODate).toStdString() << " " << c.time.toString().toStdString();
}

TEST(DateTimeDlg, ShowsTheTimeStampInTheUsersFormatsAndReturnsTheDifference)
{
    const CentralEuropeanTime zone;
    const std::int64_t stamp = Local(2024, 1, 15, 14, 5, 9);
    CDateTimeDlg dialog(QStringLiteral("dd.MM.yyyy"), QStringLiteral("h:mm AP"));
    dialog.SetTimes(stamp, stamp);
    dialog.show();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("d1061"));
    // The stamp is shown twice: once in read-only fields formatted with the given patterns
    // (seconds added to the time pattern), and once in the pickers, which start at the same value.
    EXPECT_EQ(Control<QLineEdit>(dialog, CDateTimeDlg::kCurrentDateEdit)->text(), QStringLiteral("15.01.2024"));
    EXPECT_EQ(Control<QLineEdit>(dialog, CDateTimeDlg::kCurrentTimeEdit)->text(), QStringLiteral("2:05:09 PM"));
    EXPECT_TRUE(Control<QLineEdit>(dialog, CDateTimeDlg::kCurrentDateEdit)->isReadOnly());
    auto* date = Control<QDateEdit>(dialog, CDateTimeDlg::kDatePicker);
    auto* time = Control<QTimeEdit>(dialog, CDateTimeDlg::kTimePicker);
    EXPECT_EQ(date->text(), QStringLiteral("15.01.2024"));
    EXPECT_EQ(time->text(), QStringLiteral("2:05:09 PM"));
    testsupport::SaveScreenshot(dialog, QStringLiteral("dialog_adjust_time"));

    // Up on the hour, twice, and a summer date.
    time->setFocus();
    // With the caret on the hour section, each Up adds an hour: 2 PM becomes 4 PM.
    QTest::keyClick(time, Qt::Key_Up);
    QTest::keyClick(time, Qt::Key_Up);
    EXPECT_EQ(time->text(), QStringLiteral("4:05:09 PM"));
    date->setDate(QDate(2024, 7, 15));
    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // 182 days plus 2 hours, or 7200 s. No hour is added for summer time, even though the new date
    // is in summer time.
    EXPECT_EQ(dialog.GetDifference(), 182 * kDay + 7200);
    // CurrentTime stays the stamp passed to SetTimes. Only the difference reflects the pickers.
    EXPECT_EQ(dialog.CurrentTime(), stamp);
}

TEST(DateTimeDlg, UnchangedPickersGiveNoDifference)
{
    const CentralEuropeanTime zone;
    // 01:30 on the day summer time ends in 2023, before the switch. With untouched pickers,
    // converting back and forth must give exactly 0.
    const std::int64_t stamp = Local(2023, 10, 29, 1, 30, 0);
    CDateTimeDlg dialog(QStringLiteral("MM/dd/yyyy"), QStringLiteral("HH:mm"));
    dialog.SetTimes(stamp, stamp);
    dialog.show();
    EXPECT_EQ(Control<QLineEdit>(dialog, CDateTimeDlg::kCurrentDateEdit)->text(), QStringLiteral("10/29/2023"));
    // "HH:mm" gains seconds here too, so 01:30 shows as "01:30:00".
    EXPECT_EQ(Control<QLineEdit>(dialog, CDateTimeDlg::kCurrentTimeEdit)->text(), QStringLiteral("01:30:00"));
    ClickOk(dialog);
    EXPECT_EQ(dialog.GetDifference(), 0);
}

TEST(ColorStatic, StartsBlackOnButtonFaceAndRedrawsInANewColour)
{
    CColorStatic text(QStringLiteral("0.21"));
    text.resize(80, 24);
    text.show();
    EXPECT_EQ(text.BackgroundColour(), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(text.TextColour(), QColor(Qt::black));
    text.SetTextColour(QColor(200, 0, 0));
    EXPECT_EQ(text.TextColour(), QColor(200, 0, 0));
    EXPECT_EQ(text.palette().color(QPalette::WindowText), QColor(200, 0, 0));
    // The widget is grabbed and searched for any clearly red pixel. That proves the text was
    // redrawn in the new colour, not just stored in the palette.
    const QImage picture = text.grab().toImage();
    bool red = false;
    for (int y = 0; y < picture.height() && !red; ++y)
        for (int x = 0; x < picture.width() && !red; ++x) {
            const QColor c = picture.pixelColor(x, y);
            red = c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_TRUE(red);
    // The corner pixel shows the background, which stays the button face after the text colour
    // changes.
    EXPECT_EQ(picture.pixelColor(1, 1), text.BackgroundColour());
    testsupport::SaveScreenshot(text, QStringLiteral("control_color_static"));
}

TEST(ComboBoxExt, EntriesAreChosenNeverTyped)
{
    CComboBoxExt combo;
    combo.addItems({QStringLiteral("Curve A"), QStringLiteral("Curve B"), QStringLiteral("Curve C")});
    combo.show();
    ASSERT_NE(combo.EditPart(), nullptr);
    EXPECT_TRUE(combo.EditPart()->isReadOnly());
    combo.setFocus();
    // The edit part is read-only, so typed letters change neither the shown entry nor the item
    // list.
    QTest::keyClicks(combo.EditPart(), QStringLiteral("xyz"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Curve A"));
    EXPECT_EQ(combo.EditPart()->text(), QStringLiteral("Curve A"));
    // Down arrow is still the way to choose: it moves from index 0 to the next entry.
    QTest::keyClick(combo.EditPart(), Qt::Key_Down);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.EditPart()->text(), QStringLiteral("Curve B"));
    EXPECT_EQ(combo.count(), 3);  // nothing typed was added
    testsupport::SaveScreenshot(combo, QStringLiteral("control_combo_box_ext"));
}

}  // namespace
