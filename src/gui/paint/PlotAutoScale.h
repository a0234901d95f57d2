#pragma once
// Choosing the steps of a plot frame for the room its labels get, without a
// window: the first estimate, a trial layout for the axes' pixel lengths,
// the nice-step search until the labels fit, and widening to whole steps.

#include "gui/paint/PlotLayout.h"
#include "gui/paint/PlotSettings.h"

/// Sets xStep, xMinorStep, xFormat and the same for y from the first
/// estimate (FirstPlotStep) of each range; an axis without one is left alone.
void EstimatePlotSteps(TPlotSettings& s);

/// Chooses both axes' steps, minor steps and label formats for their ranges
/// and the pixel lengths a layout gives them: from about 100 intervals the
/// nice step grows until (n + 1) labels of xMax (with xUnit) take at most
/// 75 % of the x length, and (n + 1) label heights at most 70 % of the y
/// length. Then, when asked, widens the ranges to whole steps.
void AutoScalePlot(TPlotSettings& s, const IPlotTextMetrics& metrics, int penWidth, bool widenX, bool widenY);
