#pragma once
// CGridImageList: pictures of one size, addressed by index, for cells that
// show small images (the gripper's arrow and summary icons). Pictures are
// drawn from SVG files of our own at the screen's pixel ratio.

#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <vector>

class QPainter;

class CGridImageList {
public:
    CGridImageList() = default;
    /// Every picture `size` big, from the SVG files in `paths` in order;
    /// `ratio` is the device pixel ratio to draw them for.
    CGridImageList(QSize size, const QStringList& paths, qreal ratio = 1.0);

    QSize ImageSize() const { return size_; }
    int Count() const { return static_cast<int>(images_.size()); }
    /// Picture `index`; a null picture for an index out of range.
    QPixmap Image(int index) const;
    /// Draws picture `index` with its top-left corner at `at`.
    void Draw(QPainter& painter, int index, QPoint at, qreal opacity = 1.0) const;

private:
    QSize size_;
    std::vector<QPixmap> images_;
};
