#pragma once
// CTestPointLayoutDlg: lays a rectangular grid of test points over the
// objects chosen in the grid, in their order (TestPointLayout.h): rows and
// columns, the spacing in x and y in the first object's length unit, the
// corner of the first point, row by row or serpentine, the element's name.
// A picture shows the order; a line below says what OK does, or why the
// objects do not fit the grid (and OK waits until they do). The caller
// hands Result() to the document.
//
// User-interface thread only.

#include <QDialog>
#include <vector>

#include "data/TestPointLayout.h"

class CLayoutPreview;
class CSonarkDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QAbstractButton;
class QSpinBox;

class CTestPointLayoutDlg : public QDialog {
    Q_OBJECT
public:
    /// Over `objects` (indexes of the working list, in measuring order);
    /// `doc` must outlive the dialog.
    CTestPointLayoutDlg(const CSonarkDoc& doc, std::vector<int> objects, QWidget* parent = nullptr);

    /// The points the dialog shows; empty with a problem.
    const SLayoutResult& Result() const { return result_; }

    // The controls, for tests.
    QSpinBox* RowsBox() const { return rows_; }
    QSpinBox* ColumnsBox() const { return columns_; }
    QLineEdit* SpacingXEdit() const { return spacingX_; }
    QLineEdit* SpacingYEdit() const { return spacingY_; }
    QComboBox* StartBox() const { return start_; }
    QCheckBox* SerpentineCheck() const { return serpentine_; }
    QLineEdit* ElementEdit() const { return element_; }
    QLabel* Verdict() const { return verdict_; }
    QAbstractButton* OkButton() const { return ok_; }

private:
    /// The layout again after any change of the controls.
    void Update();

    const CSonarkDoc& doc_;
    std::vector<int> objects_;
    std::uint8_t unitSystem_ = 0;
    SLayoutResult result_;
    QSpinBox* rows_ = nullptr;
    QSpinBox* columns_ = nullptr;
    QLineEdit* spacingX_ = nullptr;
    QLineEdit* spacingY_ = nullptr;
    QComboBox* start_ = nullptr;
    QCheckBox* serpentine_ = nullptr;
    QLineEdit* element_ = nullptr;
    CLayoutPreview* preview_ = nullptr;
    QLabel* verdict_ = nullptr;
    QAbstractButton* ok_ = nullptr;
};
