/*
 * Turns a grading table into the report's grading: a band table and a per-object grade function.
 * ReportGrading counts every object against the bands. It then writes one row per band, with its
 * velocity range, count and share, and adds a final row for ungraded objects. The function it
 * returns uses GradeText, which names the band or gives the reason an object has no grade. The
 * settings overload only loads the table and calls the first one.
 */
#include "export/ReportGrading.h"

#include <numeric>

#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/Object.h"
#include "data/SonarkData.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

std::u16string Percent(double share)
{
    return Text::Format(u"%.1f %%", {share * 100.0});
}

// The band's name, or why the object has none.
std::u16string GradeText(const TGradingTable& table, const TObject& object)
{
    switch (Grading::NoGradeReason(table, object)) {
    case ngGraded: return Grading::GradeName(table, object);
    case ngSemiDirect: return Strings::Load(StringId::notGradedSemiDirect);
    case ngIndirect: return Strings::Load(StringId::notGradedIndirect);
    case ngSurface: return Strings::Load(StringId::notGradedSurface);
    case ngCrack: return Strings::Load(StringId::notGradedCrack);
    case ngNoVelocity: return Strings::Load(StringId::notGradedNoVelocity);
    // An object below every band falls through to a text that names the last band's lower bound.
    case ngBelowBands: break;
    }
    return Text::Format(Strings::Load(StringId::notGradedBelow), {table.bands.back().lowerBound});
}

}  // namespace

std::optional<SReportGrading> ReportGrading(const TGradingTable& table, const CSonarkData& list)
{
    if (!table.enabled || table.bands.empty()) return std::nullopt;
    std::vector<int> all(static_cast<std::size_t>(list.GetCount()));
    // Every object index from 0 to count-1, so the counts cover the whole list.
    std::iota(all.begin(), all.end(), 0);
    const SGradeCounts counts = Grading::CountGrades(table, list, all);

    SReportGrading grading;
    grading.bands.header = {Strings::Load(StringId::reportGrade), Strings::Load(StringId::reportVelocity),
                            Strings::Load(StringId::reportObjects), Strings::Load(StringId::reportShare)};
    grading.bands.numeric = {false, false, true, true};
    for (std::size_t k = 0; k < table.bands.size(); ++k) {
        const TGradeBand& band = table.bands[k];
        // A last band from 0 holds every velocity below the band above it.
        const std::u16string range =
            k == 0                 ? Text::Format(Strings::Load(StringId::gradeAbove), {band.lowerBound})
            : band.lowerBound <= 0 ? Text::Format(Strings::Load(StringId::gradeBelow), {table.bands[k - 1].lowerBound})
                                   : Text::Format(Strings::Load(StringId::gradeFromTo),
                                                  {band.lowerBound, table.bands[k - 1].lowerBound});
        // A band without a count shows 0 objects.
        const int count = k < counts.counts.size() ? counts.counts[k] : 0;
        grading.bands.rows.push_back({band.name, range, Text::Format(u"%d", {count}), Percent(counts.Share(k))});
    }
    const double last = table.bands.back().lowerBound;
    // Readings of a type the bands do not apply to have a velocity: the row
    // names them too.
    bool otherTypes = false;
    for (int k = 0; k < list.GetCount() && !otherTypes; ++k)
        otherTypes = !Grading::GradesType(table, list.At(k).measurementType);
    // With a positive last bound, the ungraded row names both the velocities below it and the
    // objects with no velocity.
    std::u16string why = last > 0 ? Text::Format(Strings::Load(StringId::gradeBelowOrNone), {last})
                                  : Strings::Load(StringId::gradeNoVelocity);
    if (otherTypes) why = Text::Format(Strings::Load(StringId::gradeOtherTypes), {why});
    grading.bands.rows.push_back({Strings::Load(StringId::reportNoGrade), why, Text::Format(u"%d", {counts.ungraded}),
                                  std::u16string()});
    grading.note = Strings::Load(table.allTypes ? StringId::reportGradingNoteAll : StringId::reportGradingNote);
    // The table is copied into the function, so the grade function stays usable after the caller's
    // table is gone.
    grading.grade = [table](const CSonarkData& objects, int index) {
        // An index outside the list gives an empty grade.
        if (index < 0 || index >= objects.GetCount()) return std::u16string();
        return GradeText(table, objects.At(index));
    };
    return grading;
}

std::optional<SReportGrading> ReportGrading(const ISettingsStore& settings, const CSonarkData& list)
{
    return ReportGrading(Grading::Load(settings), list);
}
