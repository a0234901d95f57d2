#pragma once
// CCustomCurvesUploadDlg: the five curve slots of a Lab+ beside five lists
// of local curves. The slots are read when the dialog opens (it closes at
// once when that fails, for instance with a Lab) and again after every
// write; uploads and deletes write one slot or all five. Every exchange
// runs as an instrument flow: the window stays live, its buttons wait while
// a flow runs, and closing it then stops the flow first. User-interface
// thread only.

#include <QDialog>

#include <array>
#include <optional>

#include "gui/dialogs/curves/CurveSlotLists.h"
#include "session/InstrumentFlows.h"
#include "session/Task.h"

class CSonarkDoc;
class QComboBox;
class QLabel;
class QPushButton;

class CCustomCurvesUploadDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 40146;
    static constexpr int kSlotLabels[kCurveSlots] = {40210, 40211, 40212, 40219, 40230};
    static constexpr int kDeleteButtons[kCurveSlots] = {40207, 40208, 40209, 40220, 40232};
    static constexpr int kLists[kCurveSlots] = {40213, 40215, 40214, 40221, 40233};
    static constexpr int kUploadButtons[kCurveSlots] = {40216, 40217, 40218, 40222, 40234};
    static constexpr int kUploadAll = 40235;
    static constexpr int kDeleteAll = 40236;
    static constexpr int kDone = 1;

    /// `doc` and `flows` must outlive the dialog. The slots are read once it shows.
    CCustomCurvesUploadDlg(CSonarkDoc& doc, CInstrumentFlows& flows, QWidget* parent = nullptr);
    ~CCustomCurvesUploadDlg() override;

    /// A read or write of the slots runs.
    bool IsBusy() const { return read_.has_value() || write_.has_value(); }
    /// The slot label's text (slot 0-4).
    QString SlotText(int slot) const;

    /// While a flow runs: stops it and closes once it has ended.
    void reject() override;

Q_SIGNALS:
    /// The slots were read (their labels are up to date).
    void slotsRead();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void FillLists();
    void StartRead();
    void FinishRead();
    void StartWrite(SSlotWrite write);
    void FinishWrite();
    void ShowBusy();
    std::optional<TConvCurve> Chosen(int slot) const;

    CSonarkDoc& doc_;
    CInstrumentFlows& flows_;
    std::optional<CTask<SSlotsResult>> read_;
    std::optional<CTask<NFlowResult>> write_;
    bool started_ = false;
    bool listsFilled_ = false;
    bool closePending_ = false;
    std::array<QLabel*, kCurveSlots> labels_{};
    std::array<QComboBox*, kCurveSlots> lists_{};
    std::vector<QPushButton*> buttons_;
};
