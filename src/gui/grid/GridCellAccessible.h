#pragma once
// One cell of the grid as accessibility sees it: a table cell, or a column
// header for the header's cells. It reads the grid live; it is valid while
// the grid exists and holds its row and column.

#include <QAccessible>
#include <QPointer>

class CGridCtrl;

class CGridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    /// `row` in the grid's numbering (the header included).
    CGridCellAccessible(CGridCtrl* grid, int row, int col);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return col_; }
    /// Rows below the header count from 0; header cells report -1.
    int rowIndex() const override;
    int columnExtent() const override;
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    QPointer<CGridCtrl> grid_;
    int row_;
    int col_;
};
