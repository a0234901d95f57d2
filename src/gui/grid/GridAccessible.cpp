/*
 * Exposes the grid control to Qt accessibility as a table. Install registers a factory that Qt
 * calls for widgets of class CGridCtrl. The resulting CGridAccessible hands out
 * CGridCellAccessible objects through GridCell and caches their ids by row and column. The cache
 * is cleared when the grid's structure generation changes, a model change arrives, or the
 * interface is destroyed. Table-interface rows skip the fixed header rows, while GridCell and
 * child numbering use the grid's own rows, so most methods add or subtract GetFixedRowCount.
 */
#include "gui/grid/GridAccessible.h"

#include <QAccessibleTableModelChangeEvent>

#include "gui/grid/GridCellAccessible.h"
#include "gui/grid/GridCtrl.h"

namespace {

QAccessibleInterface* MakeGridInterface(const QString& key, QObject* object)
{
    // Returning null for any other key or for a non-widget lets Qt use its other factories.
    if (key == QLatin1String("CGridCtrl") && object && object->isWidgetType())
        return new CGridAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

quint64 Key(int row, int col)
{
    // The row goes in the high 32 bits and the column in the low: row 2, column 3 give
    // 0x0000000200000003.
    return (static_cast<quint64>(static_cast<quint32>(row)) << 32) | static_cast<quint32>(col);
}

}  // namespace

CGridAccessible::CGridAccessible(QWidget* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

CGridAccessible::~CGridAccessible()
{
    DropCells();
}

void CGridAccessible::Install()
{
    // A function-local static runs its initializer once, so repeated calls register the factory
    // only once.
    static const bool installed = [] {
        QAccessible::installFactory(MakeGridInterface);
        return true;
    }();
    (void)installed;
}

void CGridAccessible::TableReset(CGridCtrl* grid)
{
    // When accessibility is not active, no event is built.
    if (!QAccessible::isActive()) return;
    QAccessibleTableModelChangeEvent event(grid, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}

void CGridAccessible::CellFocused(CGridCtrl* grid, int row, int col)
{
    auto* table = static_cast<CGridAccessible*>(QAccessible::queryAccessibleInterface(grid));
    QAccessibleInterface* cell = table ? table->GridCell(row, col) : nullptr;
    // Cells outside the grid give no interface and no focus event.
    if (!cell) return;
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

CGridCtrl* CGridAccessible::Grid() const
{
    return static_cast<CGridCtrl*>(widget());
}

void CGridAccessible::DropCells() const
{
    // Cells are registered with Qt's interface cache, so they are removed through it by id rather
    // than deleted directly.
    for (const QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
}

QAccessibleInterface* CGridAccessible::GridCell(int gridRow, int col) const
{
    const CGridCtrl* grid = Grid();
    if (!grid || gridRow < 0 || gridRow >= grid->GetRowCount() || col < 0 || col >= grid->GetColumnCount())
        return nullptr;
    // A changed structure generation means rows moved or changed shape. Every cached cell may then
    // point at the wrong place, so all are dropped before the lookup.
    if (generation_ != grid->StructureGeneration()) {
        DropCells();
        generation_ = grid->StructureGeneration();
    }
    const quint64 key = Key(gridRow, col);
    // A cached id is turned back into its interface. Otherwise a new cell is made and registered,
    // and the cache keeps its id.
    if (const auto it = cells_.constFind(key); it != cells_.constEnd()) return QAccessible::accessibleInterface(*it);
    auto* cell = new CGridCellAccessible(Grid(), gridRow, col);
    cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int CGridAccessible::childCount() const
{
    const CGridCtrl* grid = Grid();
    // Children are every cell, header rows included, numbered row by row.
    return grid ? grid->GetRowCount() * grid->GetColumnCount() : 0;
}

QAccessibleInterface* CGridAccessible::child(int index) const
{
    const int columns = Grid() ? Grid()->GetColumnCount() : 0;
    if (index < 0 || columns == 0) return nullptr;
    // Example: index 7 with 3 columns is grid row 2, column 1.
    return GridCell(index / columns, index % columns);
}

int CGridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const QAccessibleTableCellInterface* cell =
        child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    if (!cell || !Grid()) return -1;
    // Header cells report row -1 and are placed on the last header row; other rows are shifted
    // down past the header. Example: with one header row and 3 columns, row index 2, column 1
    // gives (2+1)*3+1 = 10.
    const int row = cell->rowIndex() < 0 ? Grid()->GetFixedRowCount() - 1 : cell->rowIndex() + Grid()->GetFixedRowCount();
    return row * Grid()->GetColumnCount() + cell->columnIndex();
}

QAccessibleInterface* CGridAccessible::childAt(int x, int y) const
{
    CGridCtrl* grid = Grid();
    if (!grid) return nullptr;
    // x and y are screen coordinates and are mapped into the viewport. A point inside a merged
    // span yields the cell of the span's anchor column.
    const SCellId cell = CellAt(grid->Geometry(), grid->viewport()->mapFromGlobal(QPoint(x, y)));
    return cell.IsValid() ? GridCell(cell.row, grid->MergeAnchor(cell.row, cell.col)) : nullptr;
}

void* CGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* CGridAccessible::cellAt(int row, int column) const
{
    return Grid() ? GridCell(row + Grid()->GetFixedRowCount(), column) : nullptr;
}

int CGridAccessible::columnCount() const
{
    return Grid() ? Grid()->GetColumnCount() : 0;
}

int CGridAccessible::rowCount() const
{
    // Clamped so a grid with no more rows than header rows reports 0.
    return Grid() ? std::max(Grid()->GetRowCount() - Grid()->GetFixedRowCount(), 0) : 0;
}

int CGridAccessible::selectedCellCount() const
{
    // Selection is by whole rows, so each selected row counts all its columns.
    return selectedRowCount() * columnCount();
}

int CGridAccessible::selectedRowCount() const
{
    return Grid() ? Grid()->SelectedRowCount() : 0;
}

QString CGridAccessible::columnDescription(int column) const
{
    const CGridCtrl* grid = Grid();
    if (!grid || grid->GetFixedRowCount() == 0) return {};
    // The last header row names the columns.
    return grid->ItemText(grid->GetFixedRowCount() - 1, column);
}

QList<QAccessibleInterface*> CGridAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (const int row : selectedRows())
        for (int col = 0; col < columnCount(); ++col) cells.append(cellAt(row, col));
    return cells;
}

QList<int> CGridAccessible::selectedRows() const
{
    QList<int> rows;
    const CGridCtrl* grid = Grid();
    if (!grid) return rows;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row)
        if (grid->IsRowSelected(row)) rows.append(row - grid->GetFixedRowCount());
    return rows;
}

bool CGridAccessible::isRowSelected(int row) const
{
    return Grid() && Grid()->IsRowSelected(row + Grid()->GetFixedRowCount());
}

bool CGridAccessible::selectRow(int row)
{
    if (!Grid() || row < 0 || row >= rowCount()) return false;
    // The header offset is added, and the selection goes through the grid's user-selection path.
    Grid()->SelectRowAsUser(row + Grid()->GetFixedRowCount(), true);
    return true;
}

bool CGridAccessible::unselectRow(int row)
{
    if (!Grid() || row < 0 || row >= rowCount()) return false;
    Grid()->SelectRowAsUser(row + Grid()->GetFixedRowCount(), false);
    return true;
}

void CGridAccessible::modelChange(QAccessibleTableModelChangeEvent*)
{
    // Any table change makes the cached cells stale; they are made again when asked for.
    DropCells();
}
