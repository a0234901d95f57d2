#pragma once
// MULTIBMPINFO: one picture of a multi-bitmap cell: which image of the
// image list, where it sits and when it shows; with its placement as a
// pure function so that drawing and clicks agree.

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <vector>

struct MULTIBMPINFO {
    int id = 0;       // image index in the image list; also the id a click reports
    int order = 0;    // sort key among the cell's entries
    bool hidden = false;
    double x = 0;     // anchor offset: pixels, or percent of the cell width
    double y = 0;     // anchor offset: pixels, or percent of the cell height
    bool anchorLeft = false;          // the image's left edge at the anchor
    bool anchorTop = false;           // the image's top edge at the anchor
    bool centreHorizontally = false;  // centred on the anchor (wins over anchorLeft)
    bool centreVertically = false;    // centred on the anchor (wins over anchorTop)
    bool xInPercent = false;
    bool yInPercent = false;
    bool print = false;  // also drawn when printing
    bool blend = false;  // draw `alternative` blended instead of the image list's picture
    QPixmap alternative;
};

/// Where an entry's picture of `image` size lies in a cell of `cell` size
/// (relative to the cell's top-left corner). Without the anchor and centre
/// flags the picture's right (bottom) edge is at the anchor.
QRect EntryRect(const MULTIBMPINFO& entry, QSize cell, QSize image);

/// The position at which an entry of `order` joins `entries` kept in
/// order: after the last entry whose order is not greater.
std::size_t InsertPosition(const std::vector<MULTIBMPINFO>& entries, int order);
