#pragma once
// The object grid's columns by name, for the page's own behaviour (the
// gripper, the bar, the editable name, the right-click actions). Which
// field each column shows, its header and its sort orders come from the
// object fields' description (data/ObjectFields); the last four columns
// belong to the extended (Lab+) data set. The test point columns (Element,
// X, Y) follow them while they show, so that these numbers hold.

#include "data/ObjectFields.h"

enum NGridColumn : int {
    colId = GridColumnOf(NObjectField::objectId),
    colName = GridColumnOf(NObjectField::name),
    colDateTime = GridColumnOf(NObjectField::dateTime),
    colType = GridColumnOf(NObjectField::measurementType),
    colVelocity = GridColumnOf(NObjectField::velocity),
    colTime1 = GridColumnOf(NObjectField::time1),
    colTime2 = GridColumnOf(NObjectField::time2),
    colDistance = GridColumnOf(NObjectField::distance),
    colCrackDepth = GridColumnOf(NObjectField::crackDepth),
    colCorrection = GridColumnOf(NObjectField::correctionFactor),
    colTemperature = GridColumnOf(NObjectField::temperature),
    colStrength = GridColumnOf(NObjectField::compressiveStrength),
    colCurve = GridColumnOf(NObjectField::curve),
    colRebound = GridColumnOf(NObjectField::reboundValue),
};

inline constexpr int kBasicColumns = ViewColumnCount(NFieldView::grid, false);
inline constexpr int kExtendedColumns = ViewColumnCount(NFieldView::grid, true);
/// The most columns the grid has: an extended project's with the test points.
inline constexpr int kMostColumns = GridColumnCount(true, true);
