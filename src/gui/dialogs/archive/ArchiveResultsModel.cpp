/*
 * Serves the archive records to a view as a flat table. SetRecords swaps the whole list inside a
 * model reset, so views drop every old index at once. Row and column counts come from the record
 * list and the shared column description. Each cell's text and alignment are asked of the column
 * that owns it.
 */
#include "gui/dialogs/archive/ArchiveResultsModel.h"

#include "archive/ArchiveColumns.h"
#include "gui/paint/QtText.h"

void CArchiveResultsModel::SetRecords(std::vector<Archive::SArchiveRecord> records)
{
    beginResetModel();
    records_ = std::move(records);
    endResetModel();
}

int CArchiveResultsModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children: any valid parent gets no rows, so views never descend into a
    // record.
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int CArchiveResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Archive::ResultColumns().size());
}

QVariant CArchiveResultsModel::data(const QModelIndex& index, int role) const
{
    // An index past the current records or columns gets an empty value instead of reading out of
    // range.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const Archive::SResultColumn& column = Archive::ResultColumns()[static_cast<std::size_t>(index.column())];
    if (role == Qt::DisplayRole) return ToQString(column.text(records_[static_cast<std::size_t>(index.row())]));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (column.numeric ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

QVariant CArchiveResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    // Row headers number the records from one: section 0 shows 1.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= columnCount()) return {};
    return LoadString(Archive::ResultColumns()[static_cast<std::size_t>(section)].heading);
}
