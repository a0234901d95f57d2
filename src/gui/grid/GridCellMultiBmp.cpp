/*
 * Draws a gradient cell plus pictures from MULTIBMPINFO entries. The entries are held as a shared
 * immutable vector: AddEntry copies it before inserting, so other cells holding the same list keep
 * theirs unchanged. Visibility is per cell, a 64-bit mask whose bit i belongs to entry i, and it
 * must shift whenever entries move. OnClick stores the hit id, which subclasses read through
 * LastHit.
 */
#include "gui/grid/GridCellMultiBmp.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "gui/grid/GridImageList.h"

namespace {

constexpr qreal kSelectedOpacity = 0.5;
constexpr qreal kBlendSelected = 60.0 / 255.0;

QSize ImageSizeOf(const CGridImageList* images)
{
    return images ? images->ImageSize() : QSize();
}

}  // namespace

bool CGridCellMultiBmp::AddEntry(const MULTIBMPINFO& entry)
{
    // The limit matches the width of the hidden mask.
    if (EntryCount() >= static_cast<std::size_t>(kMaxEntries)) return false;
    auto copy = entries_ ? std::make_shared<std::vector<MULTIBMPINFO>>(*entries_)
                         : std::make_shared<std::vector<MULTIBMPINFO>>();
    const std::size_t at = InsertPosition(*copy, entry.order);
    copy->insert(copy->begin() + static_cast<std::ptrdiff_t>(at), entry);
    // The hidden bits above the new place move up by one.
    const std::uint64_t low = at == 0 ? 0 : hidden_ & (~std::uint64_t{0} >> (64 - at));
    const std::uint64_t high = at >= 63 ? 0 : (hidden_ >> at) << (at + 1);
    hidden_ = low | high | (std::uint64_t{entry.hidden} << at);
    entries_ = std::move(copy);
    return true;
}

void CGridCellMultiBmp::ShareEntries(std::shared_ptr<const std::vector<MULTIBMPINFO>> entries)
{
    entries_ = std::move(entries);
    // The mask is rebuilt from the shared list's own flags, dropping any flags the cell held
    // before.
    hidden_ = 0;
    for (std::size_t i = 0; i < EntryCount() && i < static_cast<std::size_t>(kMaxEntries); ++i)
        if ((*entries_)[i].hidden) hidden_ |= std::uint64_t{1} << i;
}

void CGridCellMultiBmp::SetHidden(int id, bool hidden)
{
    for (std::size_t i = 0; i < EntryCount(); ++i) {
        // Every entry with this id is changed, not only the first.
        if ((*entries_)[i].id != id) continue;
        if (hidden) hidden_ |= std::uint64_t{1} << i;
        else hidden_ &= ~(std::uint64_t{1} << i);
    }
}

bool CGridCellMultiBmp::IsHidden(int id) const
{
    for (std::size_t i = 0; i < EntryCount(); ++i)
        if ((*entries_)[i].id == id) return HiddenAt(i);
    // An id with no entry counts as hidden.
    return true;
}

int CGridCellMultiBmp::HitTest(QPoint point, QSize size) const
{
    for (std::size_t i = 0; i < EntryCount(); ++i) {
        // When pictures overlap, the first shown entry in list order wins.
        if (HiddenAt(i)) continue;
        const MULTIBMPINFO& e = (*entries_)[i];
        if (EntryRect(e, size, ImageSizeOf(images_)).contains(point)) return e.id;
    }
    return -1;
}

void CGridCellMultiBmp::OnClick(const SCellMouse& mouse)
{
    lastHit_ = HitTest(mouse.point, mouse.size);
}

void CGridCellMultiBmp::Draw(QPainter& painter, const SCellPaint& cell)
{
    // Printing uses the plain background in place of the gradient.
    if (cell.printing) DrawBackground(painter, cell);
    else DrawGradient(painter, cell);
    DrawText(painter, cell, TextColour(cell));
    const bool selected = ShowsSelected(cell);
    for (std::size_t i = 0; i < EntryCount(); ++i) {
        const MULTIBMPINFO& e = (*entries_)[i];
        if (HiddenAt(i) || (cell.printing && !e.print)) continue;
        const QRect at = EntryRect(e, cell.rect.size(), ImageSizeOf(images_)).translated(cell.rect.topLeft());
        // A blend entry draws its own pixmap; the opacity is put back afterwards so the later
        // drawing is not dimmed.
        if (e.blend) {
            const qreal before = painter.opacity();
            painter.setOpacity(selected ? kBlendSelected : 1.0);
            painter.drawPixmap(at.topLeft(), e.alternative);
            painter.setOpacity(before);
        } else if (images_) {
            images_->Draw(painter, e.id, at.topLeft(), selected ? kSelectedOpacity : 1.0);
        }
    }
    DrawFocusBorder(painter, cell);
}

QSize CGridCellMultiBmp::Extent(const QFontMetrics& metrics, const SCellPaint& cell) const
{
    const QStyle* style = QApplication::style();
    const int bar = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize plain = CGridCellBase::Extent(metrics, cell);
    // The width leaves room for two scroll-bar extents beside the plain content.
    return {plain.width() + 2 * bar, std::max(plain.height(), bar)};
}
