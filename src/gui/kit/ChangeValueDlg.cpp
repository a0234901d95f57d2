/*
 * Edits one number within a range through a text field and a slider kept in step: the slider's
 * position is the value in hundredths, a text change moves the slider without feeding back, and a
 * slider move rewrites the text with two decimals. SetValues must run before the dialog is shown
 * to set the range, the label and the start value. accept reads the text, clamps it to the range
 * and keeps it with all its decimals for Value.
 */
#include "gui/kit/ChangeValueDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Text.h"
#include "gui/kit/DialogButtons.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

QString Hundredths(double value)
{
    return ToQString(Text::Format(u"%0.2f", {value}));
}

double NumberOf(const QString& text)
{
    return Text::ToNumber(FromQString(text));
}

}  // namespace

CChangeValueDlg::CChangeValueDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(LoadString(StringId::changeValueCaption));
    NameWindow(this, kResourceId);
    BuildControls();
}

void CChangeValueDlg::BuildControls()
{
    label_ = new QLabel(this);
    NameControl(label_, kLabel);
    edit_ = new QLineEdit(this);
    label_->setBuddy(edit_);
    NameControl(edit_, kValueEdit);
    minimumText_ = new QLabel(this);
    minimumText_->setAlignment(Qt::AlignCenter);
    NameControl(minimumText_, kMinimumText);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setTickPosition(QSlider::TicksBelow);
    NameControl(slider_, kSlider);
    maximumText_ = new QLabel(this);
    maximumText_->setAlignment(Qt::AlignCenter);
    NameControl(maximumText_, kMaximumText);

    auto* range = new QHBoxLayout;
    range->addWidget(minimumText_);
    range->addWidget(slider_, 1);
    range->addWidget(maximumText_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(edit_);
    layout->addLayout(range);
    layout->addWidget(MakeOkCancel(*this, StringId::editDialogOk));
    setMinimumWidth(340);

    connect(edit_, &QLineEdit::textChanged, this, &CChangeValueDlg::OnTextChanged);
    connect(slider_, &QSlider::valueChanged, this, &CChangeValueDlg::OnSliderMoved);
    edit_->setFocus();
}

void CChangeValueDlg::SetValues(double minimum, double maximum, double value, int labelId)
{
    minimum_ = minimum;
    maximum_ = maximum;
    value_ = value;
    const QString name = LoadString(labelId);
    setWindowTitle(name);
    setAccessibleName(name);
    label_->setText(name);
    edit_->setAccessibleName(name);
    slider_->setAccessibleName(name);
    {
        // Blocked so that the slider's own clamping into the new range does not call OnSliderMoved
        // and overwrite the edit; a range of 0 to 5 gives positions 0 to 500, and a page step and
        // tick interval of 50.
        const QSignalBlocker quiet(slider_);
        slider_->setRange(SliderPosition(minimum), SliderPosition(maximum));
        slider_->setPageStep(std::max(1, (slider_->maximum() - slider_->minimum()) / 10));
        slider_->setTickInterval(slider_->pageStep());
    }
    minimumText_->setText(Hundredths(minimum));
    maximumText_->setText(Hundredths(maximum));
    // Set after the range, so the slider, which follows through OnTextChanged, lands inside it.
    edit_->setText(Hundredths(value));
    edit_->selectAll();
}

int CChangeValueDlg::SliderPosition(double value)
{
    // Beyond the int range the slider stands at its end anyway.
    const double scaled = value * 100 + 0.5;
    // A NaN fails both comparisons and gives int's minimum; within range, 1.234 gives 123.9,
    // truncated to 123, and -1.5 gives -149.5, truncated to -149.
    if (!(scaled > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(scaled < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(scaled));
}

double CChangeValueDlg::ClampValue(double typed, double minimum, double maximum)
{
    // The maximum is tested first; with a range of 0 to 10, 12.345 gives 10, -1 gives 0 and 3.456
    // stays 3.456.
    if (typed >= maximum) return maximum;
    if (typed <= minimum) return minimum;
    return typed;
}

// The slider follows every change of the text, typed or set; being set
// from here it must not write the text back.
void CChangeValueDlg::OnTextChanged(const QString& text)
{
    const QSignalBlocker quiet(slider_);
    slider_->setValue(SliderPosition(NumberOf(text)));
}

void CChangeValueDlg::OnSliderMoved(int position)
{
    // Position 257 shows "2.57"; the text change comes back through OnTextChanged, which puts the
    // slider on 257 again with its signals blocked.
    edit_->setText(Hundredths(position / 100.0));
}

void CChangeValueDlg::accept()
{
    value_ = ClampValue(NumberOf(edit_->text()), minimum_, maximum_);
    QDialog::accept();
}
