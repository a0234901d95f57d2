#include "export/ReportGrading.h"

#include "base/SettingsStore.h"

std::optional<SReportGrading> ReportGrading(const ISettingsStore&)
{
    // No grading module is built into this program yet: the report has no
    // grading table and no grade column.
    return std::nullopt;
}
