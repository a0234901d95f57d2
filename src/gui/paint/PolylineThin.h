#pragma once
// A dense polyline thinned to what a raster can show: where several points
// fall in one pixel column, that column keeps its first and last point and
// its highest and lowest, in their order. The line still reaches every
// extreme and joins the columns where it did; a waveform of tens of
// thousands of samples in a cell a thousand pixels wide draws a few
// thousand points instead.

#include <QPointF>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

/// Thins points as they come (x ascending), so that a caller that makes
/// them one by one never holds them all. Each pixel column (floor of x)
/// keeps at most four points: first, lowest and highest y, last, in order;
/// a column of four points or fewer is kept whole.
class CColumnThinner {
public:
    explicit CColumnThinner(std::vector<QPointF>& out) : out_(out) {}
    CColumnThinner(const CColumnThinner&) = delete;
    CColumnThinner& operator=(const CColumnThinner&) = delete;

    void Add(QPointF p)
    {
        const double column = std::floor(p.x());
        if (count_ > 0 && column != column_) Finish();
        if (count_ == 0) {
            column_ = column;
            low_ = high_ = p;
            lowAt_ = highAt_ = 0;
        } else {
            // Strictly beyond: of equal extremes the first is kept.
            if (p.y() < low_.y()) low_ = p, lowAt_ = count_;
            if (p.y() > high_.y()) high_ = p, highAt_ = count_;
        }
        if (count_ < first4_.size()) first4_[count_] = p;
        last_ = p;
        ++count_;
    }
    /// Puts out the last column.
    void Finish();

private:
    std::vector<QPointF>& out_;
    double column_ = 0;
    std::size_t count_ = 0;             // points in the column so far
    std::array<QPointF, 4> first4_{};   // its first four, while it has no more
    QPointF low_, high_, last_;
    std::size_t lowAt_ = 0, highAt_ = 0;  // their places in the column
};

/// `points` (x ascending) thinned by CColumnThinner.
std::vector<QPointF> ColumnExtremes(const std::vector<QPointF>& points);
