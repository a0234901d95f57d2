#pragma once
// CGridCellMultiBmp: a gradient cell that also shows small pictures from
// an image list (MULTIBMPINFO entries, kept sorted by their order) and
// tells which one a click hit. The entries are shared between cells that
// were given the same list (copied when one of them adds an entry); each
// cell keeps its own hidden flags, so thousands of cells stay small.

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/grid/GridCellGradient.h"
#include "gui/grid/MultiBmpInfo.h"

class CGridImageList;

class CGridCellMultiBmp : public CGridCellGradient {
public:
    /// At most this many entries per cell.
    static constexpr int kMaxEntries = 64;

    void Draw(QPainter& painter, const SCellPaint& cell) override;
    QSize Extent(const QFontMetrics& metrics, const SCellPaint& cell) const override;
    void OnClick(const SCellMouse& mouse) override;

    /// The pictures (not owned; must outlive the cell's use).
    void SetImageList(const CGridImageList* images) { images_ = images; }
    const CGridImageList* ImageList() const { return images_; }
    /// Adds an entry after the last one whose order is not greater; false when full.
    bool AddEntry(const MULTIBMPINFO& entry);
    /// Takes `entries` (shared, not copied) as this cell's entries; their
    /// hidden flags are the cell's start values.
    void ShareEntries(std::shared_ptr<const std::vector<MULTIBMPINFO>> entries);
    /// Hides or shows every entry with image `id`.
    void SetHidden(int id, bool hidden);
    bool IsHidden(int id) const;
    /// The id hit by the last click; -1 = none.
    int LastHit() const { return lastHit_; }
    /// The id of the first shown entry at `point` of a cell of `size`; -1 = none.
    int HitTest(QPoint point, QSize size) const;

private:
    std::size_t EntryCount() const { return entries_ ? entries_->size() : 0; }
    bool HiddenAt(std::size_t index) const { return (hidden_ >> index) & 1u; }

    std::shared_ptr<const std::vector<MULTIBMPINFO>> entries_;
    std::uint64_t hidden_ = 0;  // one bit per entry, in entry order
    const CGridImageList* images_ = nullptr;
    int lastHit_ = -1;
};
