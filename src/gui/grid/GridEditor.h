#pragma once
// CGridEditor: the line edit that the grid shows over a cell while it is
// edited in place. Enter keeps the text, Escape drops it, leaving the edit
// (another widget takes the focus) keeps it.

#include <QLineEdit>

class CGridEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit CGridEditor(QWidget* parent);

Q_SIGNALS:
    /// The edit ends; `keep`: take the text.
    void finished(bool keep);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
