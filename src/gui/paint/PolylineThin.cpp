/*
 * Writes one pixel column's kept points, and runs a whole vector through the thinner. Add gathers
 * a column and calls Finish when the next column starts, so the last column needs a final Finish.
 */
#include "gui/paint/PolylineThin.h"

void CColumnThinner::Finish()
{
    if (count_ <= first4_.size()) {
        out_.insert(out_.end(), first4_.begin(), first4_.begin() + static_cast<std::ptrdiff_t>(count_));
    } else {
        // First, the earlier and the later extreme, last; each place once.
        const bool lowFirst = lowAt_ <= highAt_;
        const std::size_t at[4] = {0, lowFirst ? lowAt_ : highAt_, lowFirst ? highAt_ : lowAt_, count_ - 1};
        const QPointF point[4] = {first4_[0], lowFirst ? low_ : high_, lowFirst ? high_ : low_, last_};
        // The four places ascend, so comparing neighbours drops every repeat: places 0, 0, 7, 9
        // put out three points.
        for (int k = 0; k < 4; ++k)
            if (k == 0 || at[k] != at[k - 1]) out_.push_back(point[k]);
    }
    count_ = 0;
}

std::vector<QPointF> ColumnExtremes(const std::vector<QPointF>& points)
{
    std::vector<QPointF> out;
    out.reserve(std::min<std::size_t>(points.size(), 1024));
    CColumnThinner thin(out);
    for (const QPointF& p : points) thin.Add(p);
    thin.Finish();
    return out;
}
