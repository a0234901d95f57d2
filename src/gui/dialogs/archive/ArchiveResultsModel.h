#pragma once
// The archive dialog's results as a table model: one row per record, the
// columns of the results' description (archive/ArchiveColumns.h), numbers
// right-aligned. User-interface thread.

#include <QAbstractTableModel>

#include <vector>

#include "archive/ArchiveRecord.h"

class CArchiveResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetRecords(std::vector<Archive::SArchiveRecord> records);
    const std::vector<Archive::SArchiveRecord>& Records() const { return records_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Archive::SArchiveRecord> records_;
};
