#pragma once
// CComboBoxExt: a combo box whose edit field shows the chosen entry but
// cannot be typed into, so the user can only choose entries of the list
// (mouse, arrow keys, F4 or Alt+Down). A click into the field opens the list.

#include <QComboBox>

class QLineEdit;

class CComboBoxExt : public QComboBox {
    Q_OBJECT
public:
    explicit CComboBoxExt(QWidget* parent = nullptr);

    /// The edit field, read-only.
    QLineEdit* EditPart() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
