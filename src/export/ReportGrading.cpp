#include "export/ReportGrading.h"

#include <numeric>

#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/SonarkData.h"
#include "resources/StringTable.h"

namespace {

constexpr int txtGrade = 60661;
constexpr int txtObjects = 60658;
constexpr int txtVelocity = 60671;
constexpr int txtShare = 60672;
constexpr int txtAbove = 60673;  // "above %.0f m/s"
constexpr int txtFromTo = 60674;  // "%.0f to %.0f m/s"
constexpr int txtBelow = 60675;  // "below %.0f m/s"
constexpr int txtNoGrade = 60676;
constexpr int txtNoVelocity = 60677;  // "no velocity"
constexpr int txtBelowOnly = 60678;   // "below %.0f m/s"

std::u16string Percent(double share)
{
    return Text::Format(u"%.1f %%", {share * 100.0});
}

}  // namespace

std::optional<SReportGrading> ReportGrading(const TGradingTable& table, const CSonarkData& list)
{
    if (!table.enabled || table.bands.empty()) return std::nullopt;
    std::vector<int> all(static_cast<std::size_t>(list.GetCount()));
    std::iota(all.begin(), all.end(), 0);
    const SGradeCounts counts = Grading::CountGrades(table, list, all);

    SReportGrading grading;
    grading.bands.header = {Strings::Load(txtGrade), Strings::Load(txtVelocity), Strings::Load(txtObjects),
                            Strings::Load(txtShare)};
    grading.bands.numeric = {false, false, true, true};
    for (std::size_t k = 0; k < table.bands.size(); ++k) {
        const TGradeBand& band = table.bands[k];
        // A last band from 0 holds every velocity below the band above it.
        const std::u16string range =
            k == 0                 ? Text::Format(Strings::Load(txtAbove), {band.lowerBound})
            : band.lowerBound <= 0 ? Text::Format(Strings::Load(txtBelowOnly), {table.bands[k - 1].lowerBound})
                                   : Text::Format(Strings::Load(txtFromTo), {band.lowerBound, table.bands[k - 1].lowerBound});
        const int count = k < counts.counts.size() ? counts.counts[k] : 0;
        grading.bands.rows.push_back({band.name, range, Text::Format(u"%d", {count}), Percent(counts.Share(k))});
    }
    const double last = table.bands.back().lowerBound;
    grading.bands.rows.push_back({Strings::Load(txtNoGrade),
                                  last > 0 ? Text::Format(Strings::Load(txtBelow), {last}) : Strings::Load(txtNoVelocity),
                                  Text::Format(u"%d", {counts.ungraded}), std::u16string()});
    grading.grade = [table](const CSonarkData& objects, int index) {
        if (index < 0 || index >= objects.GetCount()) return std::u16string();
        return Grading::GradeName(table, objects.At(index));
    };
    return grading;
}

std::optional<SReportGrading> ReportGrading(const ISettingsStore& settings, const CSonarkData& list)
{
    return ReportGrading(Grading::Load(settings), list);
}
