#pragma once
// CCalcPoissonEModulusDlg: Poisson's ratio and the E-modulus from the P- and
// S-wave velocities and the density. Free, every value is typed; over a
// pair of objects the velocities come from the objects and stay fixed.
// Values are recalculated when an edit is left; Enter moves Vp -> Vs ->
// density -> Vp and never closes the dialog; a click on E's unit chooses the
// unit; arrows show what flows into what. "Ok" remembers the E unit and the
// density in the settings. User-interface thread only.
//
// Velocities that describe no material (0 or less, Vs not below Vp/√2, so
// ν ≤ 0) are refused: a message below the edit concerned and no ν, E, G or
// K at all. From then on each keystroke in a velocity recalculates until the
// edit is left, so that a fix shows at once. Over a pair "Ok" stays off
// while its velocities are refused: there is nothing real to write.
//
// With P and S waves it also shows the shear and bulk moduli. The free
// calculator has a second mode, "P-wave only", for when no S-wave was
// measured: ν is typed (an assumed ratio, 0-0.49) and E comes from Vp and ν;
// "Ok" remembers the mode and ν as well. The pair keeps the P-and-S mode:
// it writes what both velocities give into the objects.

#include <QDialog>

#include <vector>

#include "gui/dialogs/calc/PoissonCalculation.h"

class CSonarkDoc;
class ISettingsStore;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QLayout;
class QGridLayout;

class CCalcPoissonEModulusDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 40160;
    static constexpr int kVpEdit = 40247;
    static constexpr int kVsEdit = 40248;
    static constexpr int kPoissonEdit = 40249;
    static constexpr int kDensityEdit = 40250;
    static constexpr int kEEdit = 40251;
    static constexpr int kVpUnit = 40252;
    static constexpr int kVsUnit = 40253;
    static constexpr int kDensityUnit = 40254;
    static constexpr int kEUnit = 40255;
    static constexpr int kPoissonInfo = 40256;
    static constexpr int kEInfo = 40257;
    static constexpr int kOk = 40306;
    // Controls of the moduli and the modes (named after their labels' text ids).
    static constexpr int kModeBoth = 60924;
    static constexpr int kModePWave = 60925;
    static constexpr int kShearEdit = 60926;
    static constexpr int kBulkEdit = 60927;
    static constexpr int kPoissonHint = 60928;
    // Below the velocity edits: why a value is refused.
    static constexpr int kVpProblem = 61000;
    static constexpr int kVsProblem = 61001;
    /// How far around E's unit label a click still chooses the unit.
    static constexpr int kUnitSlack = 5;

    CCalcPoissonEModulusDlg(ISettingsStore& settings, const SCalcSetup& setup, QWidget* parent = nullptr);

    double Poisson() const { return poisson_; }
    /// E in the chosen unit, and in MPa.
    double EValue() const { return eValue_; }
    double EModulusMPa() const;
    int EUnitId() const { return eUnitId_; }
    double Density() const { return rho_; }

    /// True in the P-wave-only mode.
    bool IsPWaveOnly() const { return pWaveOnly_; }
    /// Switches the mode as its radio buttons do (the pair stays in the P-and-S mode).
    void SetPWaveOnly(bool on);

    /// Sets the unit of E (0-3) as the unit pop-up does.
    void SetEUnit(int unitId);
    /// Reads the edits and shows ν and E again.
    void Recalculate();
    /// Whether a click at `pos` (dialog coordinates) hits E's unit label.
    bool HitsUnitLabel(QPoint pos) const;

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    void Initialise(const SCalcSetup& setup);
    void ShowEquation(int which);
    QLineEdit* MakeEdit(int id, bool readOnly);
    QLayout* BuildModeRow();
    void AddModuliRows(QGridLayout* grid, int firstRow);
    void RecalculatePWaveOnly();
    /// Shows why the velocities were refused beside the edit concerned (or
    /// nothing for ok); true when refused.
    bool ShowWaveProblem(Material::NWaveCheck check);
    void ClearResults();
    void OnEditLeft();
    QLabel* MakeLabel(int id, const QString& text);
    QLabel* MakeProblemLabel(int id, int width);

    ISettingsStore& settings_;
    double lengthFactor_ = 1.0;
    double vp_ = 0.0;
    double vs_ = 0.0;
    double poisson_ = 0.0;
    double eValue_ = 0.0;
    double eUnitFactor_ = 1.0;
    double rho_ = 0.0;
    int eUnitId_ = 0;
    bool pWaveOnly_ = false;
    double assumedPoisson_ = 0.2;
    bool velocitiesEditable_ = true;
    bool refused_ = false;
    bool liveUntilLeft_ = false;  // a refusal was shown: recalculate as the velocities are typed
    std::u16string velocityUnit_;
    std::optional<SFixedVelocities> fixedVelocities_;  // a pair's

    QLineEdit* vpEdit_;
    QLineEdit* vsEdit_;
    QLineEdit* poissonEdit_;
    QLineEdit* densityEdit_;
    QLineEdit* eEdit_;
    QLabel* vpUnit_;
    QLabel* vsUnit_;
    QLabel* densityUnit_;
    QLabel* eUnit_;
    QLineEdit* shearEdit_ = nullptr;
    QLineEdit* bulkEdit_ = nullptr;
    QLabel* shearUnit_ = nullptr;
    QLabel* bulkUnit_ = nullptr;
    std::vector<QWidget*> moduli_;  // hidden in the P-wave-only mode
    QLabel* poissonHint_ = nullptr;
    QLabel* vpProblem_ = nullptr;
    QLabel* vsProblem_ = nullptr;
    QPushButton* ok_ = nullptr;
    QRadioButton* modeBoth_ = nullptr;
    QRadioButton* modePWave_ = nullptr;
};

/// The command's work over the document: (-1, -1) opens the free calculator;
/// two working objects open it over the pair and on "Ok" write the result
/// into both.
void RunPairCalculation(QWidget* parent, CSonarkDoc& doc, ISettingsStore& settings, int first, int second);
