#pragma once
// A dense polyline thinned to what a raster can show: where several points
// fall in one pixel column, that column keeps its first and last point and
// its highest and lowest, in their order. The line still reaches every
// extreme and joins the columns where it did; a waveform of tens of
// thousands of samples in a cell a thousand pixels wide draws a few
// thousand points instead.

#include <QPointF>
#include <vector>

/// `points` (x ascending) with each pixel column (floor of x) kept to at
/// most four points: first, lowest and highest y, last, in order. A column
/// of four points or fewer is kept whole.
std::vector<QPointF> ColumnExtremes(const std::vector<QPointF>& points);
