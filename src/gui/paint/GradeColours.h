#pragma once
// How a grade shows in the views, without a window: the tint of a graded
// velocity cell and the grade's tool-tip text.

#include <QRgb>
#include <QString>

#include "data/Grading.h"

/// How much of the band's colour the velocity cell's background takes:
/// enough to tell the bands apart, little enough for the dark text to stay readable.
inline constexpr double kGradeTintShare = 0.4;

/// The band's colour laid over `base` at kGradeTintShare.
QRgb GradeTint(QRgb base, const TGradeBand& band);

/// "Grade: <name>" for an object with a grade; empty without one.
QString GradeToolTip(const TGradingTable& table, const TObject& object);
