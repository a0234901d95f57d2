#pragma once
// What the grid shows, for screen readers and tests: the grid is a table
// (QAccessibleTableInterface) whose rows are the grid's rows below the
// header and whose column headers are the header's cells; each cell gives
// its text as its name, its state (selected, focused, hidden when its row
// has height 0, editable) and its place. Cell interfaces are made when
// asked for and dropped when the grid's rows change shape or order.

#include <QAccessibleWidget>
#include <QHash>

class CGridCtrl;

class CGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit CGridAccessible(QWidget* grid);
    ~CGridAccessible() override;

    /// Makes the grid's interface known to Qt (once per process).
    static void Install();
    /// The grid's rows changed shape: clients hear a model reset.
    static void TableReset(CGridCtrl* grid);
    /// The focus cell moved (told only while accessibility is active).
    static void CellFocused(CGridCtrl* grid, int row, int col);

    QAccessible::Role role() const override { return QAccessible::Table; }
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    /// `row` counts the rows below the header.
    QAccessibleInterface* cellAt(int row, int column) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int /*row*/) const override { return {}; }
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int /*column*/) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int /*column*/) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int /*column*/) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    /// The interface of the grid's cell (grid row numbering); null outside.
    QAccessibleInterface* GridCell(int gridRow, int col) const;

private:
    CGridCtrl* Grid() const;
    void DropCells() const;

    mutable QHash<quint64, QAccessible::Id> cells_;
    mutable int generation_ = -1;
};
