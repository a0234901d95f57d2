#pragma once
// CCustomCurveEditDlg: one curve of the library - viewed, edited (range and
// coefficients, saved under its own name) or created (new, or from a copy
// whose name starts empty). The name is filtered as it is typed, Enter
// moves on like Tab, and the plot follows the values: it is redrawn when
// the kind changes (however it was chosen: mouse, keys, assistive
// technology), an edit is left or the unit label is clicked (which cycles
// the display unit and converts the coefficients shown). "Create" /
// "Save" validate and store through the document. User-interface thread.

#include <QDialog>

#include <array>
#include <functional>

#include "gui/dialogs/curves/CurveEditRules.h"
#include "gui/dialogs/curves/CurvePlotView.h"

class CSonarkDoc;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CCustomCurveEditDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 40141;
    static constexpr int kNameEdit = 40147;
    static constexpr int kPolynomial = 40149;
    static constexpr int kExponential = 40150;
    static constexpr int kSonReb = 40228;
    static constexpr int kCoefEdits[4] = {40153, 40155, 40157, 40159};
    static constexpr int kCoefLabels[4] = {40224, 40225, 40226, 40227};
    static constexpr int kMinEdit = 40161;
    static constexpr int kMaxEdit = 40163;
    static constexpr int kNameHint = 40223;
    static constexpr int kEquation = 40231;
    static constexpr int kCreate = 40143;
    static constexpr int kDone = 40140;

    /// `index` -1: a new curve; in mode create with an index: a copy.
    CCustomCurveEditDlg(CSonarkDoc& doc, int index, NCurveEditMode mode, QWidget* parent = nullptr);

    /// The warning sound of the name filter (default: the system beep).
    void SetWarningSound(std::function<void()> sound) { beep_ = std::move(sound); }

    int DisplayUnit() const { return unit_; }
    std::uint8_t Kind() const;
    /// The unit label's click: the next display unit, coefficients converted.
    void CycleUnit();
    /// What an invalidation of the plot does: converts the coefficients to a
    /// changed unit, applies the range rules and hands the plot its values.
    void RefreshPlot();
    CCurvePlotView& Plot() const { return *plot_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void Initialise(int index);
    void ApplyEnabling();
    void OnNameEdited(const QString& text);
    void OnCreate();
    CCoefficients ReadCoefficients();
    void ShowCoefficients(const CCoefficients& coef);

    CSonarkDoc& doc_;
    NCurveEditMode mode_;
    int unit_ = 0;       // display unit
    int paintedUnit_ = 0;  // the unit the coefficients were shown in at the last refresh
    CCoefficients remembered_{};
    std::function<void()> beep_;

    QLineEdit* name_;
    QLabel* hint_;
    QButtonGroup* kinds_;
    std::array<QRadioButton*, 3> kindRadios_{};
    std::array<QLineEdit*, 4> coef_{};
    std::array<QLabel*, 4> coefLabels_{};
    QLineEdit* vMin_;
    QLineEdit* vMax_;
    QLabel* equation_;
    CCurvePlotView* plot_;
    QPushButton* create_;
    QPushButton* done_;
};
