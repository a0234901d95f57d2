#pragma once
// CRcAdvDlg: the modal "Advanced settings" of the live view. It edits the
// less frequent fields of the live view's working settings record: probe,
// pulse width, correction factor, length unit and, for a Lab+, strength
// unit, the instrument's curve and the SONREB rebound value. OK writes into
// the record (the live view sends it afterwards); Cancel changes nothing.
// While it is open the live view calls Refresh with what the instrument
// reports.

#include <QDialog>

#include "base/Version.h"
#include "device/lab/SonarkSettings.h"

class CSonarkDoc;
class IDocumentUi;
class QComboBox;
class QLabel;
class QLineEdit;

class CRcAdvDlg : public QDialog {
    Q_OBJECT
public:
    /// `settings` is the live view's record and `doc` its project (the curve
    /// library); both must outlive the dialog. Messages go to `ui`.
    CRcAdvDlg(TSonarkSettings& settings, CSonarkDoc& doc, IDocumentUi& ui, bool labPlus, const CVersion& firmware,
              QWidget* parent);

    /// The instrument reported `settings` anew: the controls of what changed follow.
    void Refresh();

    void accept() override;

private:
    void BuildControls();
    void ProbeChosen(int index);
    void CurveChosen(int index);
    void ShowRebound(bool sonReb, std::uint16_t tenths);
    void SelectSlotCurve();
    bool CheckEntry(QLineEdit* edit, bool pulseWidth);
    std::u16string Firmware() const;

    TSonarkSettings& settings_;
    TSonarkSettings copy_;
    CSonarkDoc& doc_;
    IDocumentUi& ui_;
    bool labPlus_;
    CVersion firmware_;
    QComboBox* probe_ = nullptr;
    QLineEdit* pulseWidth_ = nullptr;
    QLineEdit* correction_ = nullptr;
    QComboBox* lengthUnit_ = nullptr;
    QComboBox* strengthUnit_ = nullptr;
    QComboBox* curve_ = nullptr;
    QLineEdit* rebound_ = nullptr;
    QLabel* strengthLabel_ = nullptr;
    QLabel* curveLabel_ = nullptr;
    QLabel* reboundLabel_ = nullptr;
    bool refusing_ = false;  // a range message shows
};
