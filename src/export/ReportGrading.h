#pragma once
// The one place where grading enters the project report: the band table
// (each band's velocities, its objects and their share) and each object's
// grade, from the "Grading" settings group. Nothing when grading is off.

#include <optional>

#include "data/Grading.h"
#include "export/ReportContent.h"

class ISettingsStore;

/// The report's grading of `list` by `table`, or nothing when it is off.
std::optional<SReportGrading> ReportGrading(const TGradingTable& table, const CSonarkData& list);

/// The same with the table of the settings.
std::optional<SReportGrading> ReportGrading(const ISettingsStore& settings, const CSonarkData& list);
