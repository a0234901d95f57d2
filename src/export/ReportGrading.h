#pragma once
// The one place where grading enters the project report: the band table
// and each object's grade, from the "Grading" settings group. Nothing when
// grading is off.

#include <optional>

#include "export/ReportContent.h"

class ISettingsStore;

/// The report's grading, or nothing when grading is off.
std::optional<SReportGrading> ReportGrading(const ISettingsStore& settings);
