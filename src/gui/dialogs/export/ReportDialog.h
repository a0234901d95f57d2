#pragma once
// CReportDialog: what File > Export report (PDF) puts on its pages. The
// title block's fields, kept with the project (the document takes them
// back when the dialog is accepted), the summary quantities that get a page
// each, and whether the selected objects' waveforms are drawn.
//
// User-interface thread only.

#include <QDialog>
#include <utility>
#include <vector>

#include "data/ProjectExtras.h"

class CSonarkDoc;
class QCheckBox;
class QComboBox;
class QLineEdit;

/// What the dialog chose.
struct SReportChoice {
    SReportDetails details;
    std::vector<int> quantities;  // NSummaryQuantity, in the summary's order
    bool waveforms = false;
};

class CReportDialog : public QDialog {
    Q_OBJECT
public:
    /// Filled from `doc`'s details; the summary's own quantity checked.
    /// `selected`: how many objects are chosen in the grid.
    CReportDialog(const CSonarkDoc& doc, int selected, QWidget* parent = nullptr);

    SReportChoice Choice() const;

    // For tests.
    QLineEdit* Field(std::u16string SReportDetails::*member) const;
    QComboBox* StandardBox() const { return standard_; }
    const std::vector<std::pair<int, QCheckBox*>>& QuantityChecks() const { return quantities_; }
    QCheckBox* WaveformsCheck() const { return waveforms_; }

private:
    std::vector<std::pair<std::u16string SReportDetails::*, QLineEdit*>> fields_;
    QComboBox* standard_ = nullptr;
    std::vector<std::pair<int, QCheckBox*>> quantities_;
    QCheckBox* waveforms_ = nullptr;
    std::vector<std::pair<std::u16string, std::u16string>> others_;  // a newer writer's fields, kept
};
