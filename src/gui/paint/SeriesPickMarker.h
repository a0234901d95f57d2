#pragma once
// Where the waveform cell puts the suggested first arrival's marker and its
// label: pure arithmetic that tests call without a window.

#include <QColor>

/// The marker's colour: apart from the markers (text colour) and the curve (blue).
inline const QColor kPickMarkerColour(214, 96, 0);

/// The left edge of the marker's label: `gap` right of the marker line at
/// `pickX`, or left of it when t1's line (at `t1X`) lies within the label's
/// reach on the right or the label would run past the plot's `right` edge;
/// back to the right when the left place would run past `left`.
int SeriesPickLabelLeft(int pickX, int t1X, int textWidth, int gap, int left, int right);
