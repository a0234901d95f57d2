#pragma once
// An arrow's head as pure geometry: the filled triangle at the arrow's end
// and the point where the shaft meets it.

#include <QPointF>

struct SArrow {
    QPointF from;
    QPointF to;  // the tip
};

struct SArrowHead {
    QPointF base;   // the shaft ends here (the head's back, on the line)
    QPointF left;
    QPointF right;
};

/// A head `length` long along the arrow and `halfWidth` to each side of it;
/// an arrow without length gets a head of no size at its tip.
SArrowHead ArrowHead(const SArrow& arrow, double length, double halfWidth);
