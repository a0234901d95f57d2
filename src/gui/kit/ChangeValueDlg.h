#pragma once
// CChangeValueDlg: one number between a minimum and a maximum, typed or
// set with a slider that works in hundredths. It only collects the value;
// the caller applies it.

#include <QDialog>

class QLabel;
class QLineEdit;
class QSlider;

class CChangeValueDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 40125;
    static constexpr int kSlider = 40116;
    static constexpr int kLabel = 40118;
    static constexpr int kMaximumText = 40121;
    static constexpr int kMinimumText = 40123;
    static constexpr int kValueEdit = 40127;

    explicit CChangeValueDlg(QWidget* parent = nullptr);

    /// Before the dialog runs: the range, the value shown and the string
    /// id of the text that names the value (caption and label; empty when
    /// the table has no such text).
    void SetValues(double minimum, double maximum, double value, int labelId);
    /// After OK: the typed value within the range, with all its decimals.
    double Value() const { return value_; }

    /// The slider position of a value: the integer part of value x 100 + 0.5.
    static int SliderPosition(double value);
    /// OK's rule: a value not below the maximum gives the maximum, then one
    /// not above the minimum the minimum; otherwise the value as typed.
    static double ClampValue(double typed, double minimum, double maximum);

    void accept() override;

private:
    void BuildControls();
    void OnTextChanged(const QString& text);
    void OnSliderMoved(int position);

    double minimum_ = 0;
    double maximum_ = 0;
    double value_ = 0;
    QLabel* label_;
    QLineEdit* edit_;
    QLabel* minimumText_;
    QSlider* slider_;
    QLabel* maximumText_;
};
