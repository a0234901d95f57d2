#pragma once
// One object's waveform as the printed report draws it: the whole received
// signal in a plot frame (time in µs, amplitude in %), Time 1 as a solid
// line and the suggested first arrival (AIC), where it differs from Time 1
// by more than a sample, as a dashed one. Their values stand in a legend
// under the plot, so no label crosses an axis; none of the screen figure's
// controls is drawn. Needs no widget.

#include <QFont>
#include <QRect>
#include <QString>
#include <optional>

#include "data/FirstArrivalPick.h"

class QFontMetrics;
class QPainter;
struct TObject;

/// The legend's entries; `aic` only where the suggestion differs from Time 1.
struct SReportWaveformLegend {
    QString time1;
    std::optional<QString> aic;
};

/// The legend of `object` with the suggested first arrival `pick`.
SReportWaveformLegend ReportWaveformLegend(const TObject& object, const std::optional<SFirstArrivalPick>& pick);

/// The figure's height at `width` with the font of `fm`: the plot keeps the
/// proportions of a printed figure, the legend takes one line per entry.
int ReportWaveformHeight(const QFontMetrics& fm, int width);

/// Draws `object` (Lab+ data when `extended`) into `rect` with `font`.
void DrawReportWaveform(QPainter& painter, const TObject& object, bool extended, QRect rect, const QFont& font);
