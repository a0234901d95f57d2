#pragma once
// CLiveTrendPlot: the small plot of the live view strip that shows, during
// data logging, each reading's velocity (or its Time 1 when it has no
// velocity) against the seconds since Start, in a CGraphGrid frame. It is
// cleared at each Start. The ranges are a pure function (TrendRanges).

#include <QWidget>

#include <vector>

#include "gui/paint/PlotSettings.h"

struct STrendPoint {
    double seconds = 0;
    double value = 0;
};

/// The frame's ranges for `points`: x from 0 to at least 10 s, y around
/// the values with a tenth of their spread (or of the value) as room.
void TrendRanges(const std::vector<STrendPoint>& points, TPlotSettings& settings);

class CLiveTrendPlot : public QWidget {
    Q_OBJECT
public:
    explicit CLiveTrendPlot(QWidget* parent);

    /// Empties the plot; `imperial` chooses the velocity unit of the title.
    void Clear(bool imperial);
    /// One reading; `isVelocity` false: the value is Time 1 in µs.
    void AddPoint(double seconds, double value, bool isVelocity);
    const std::vector<STrendPoint>& Points() const { return points_; }

    QSize sizeHint() const override { return {260, 120}; }
    QSize minimumSizeHint() const override { return {160, 90}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<STrendPoint> points_;
    bool imperial_ = false;
    bool velocity_ = true;
};
