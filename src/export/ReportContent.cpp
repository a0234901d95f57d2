/*
 * Builds the report's plain-text content from the document and the report input.
 * BuildReportContent fills each part in page order: the title block, the summary pages, the
 * grading bands, the object table, the waveform figures and the map pages. The chosen summary
 * quantities and waveform objects are filtered here, so invalid or repeated choices never reach
 * the writer. InstrumentTexts, SummaryQuantities and QuantityName are public so that other code
 * can list the same choices the report accepts. Only const access to the document is used.
 */
#include "export/ReportContent.h"

#include <algorithm>
#include <iterator>

#include "base/Text.h"
#include "data/ObjectFields.h"
#include "data/ObjectRowText.h"
#include "data/SonarkData.h"
#include "data/SonarkDoc.h"
#include "data/SummaryData.h"
#include "map/MapScene.h"
#include "map/SurveyPoints.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// The file name of the project as the printed footer shows it: the part
// after the last folder separator of the full name ("Unnamed" when unsaved).
std::u16string ProjectName(const CSonarkDoc& doc)
{
    // GetName(false) gives the full name. Both '/' and '\\' count as separators, so
    // "C:\\jobs\\bridge.son" gives "bridge.son".
    const std::u16string full = doc.GetName(false);
    const auto slash = full.find_last_of(u"/\\");
    return slash == std::u16string::npos ? full : full.substr(slash + 1);
}

// "first to last" measurement time; one time when they are equal.
std::u16string MeasuredText(const CSonarkData& list, const SDateTimePictures& pictures)
{
    // Reads object 0 without a check, so the list must not be empty; TitleBlock calls this only
    // when it has objects.
    std::int64_t first = list.At(0).dateTime;
    std::int64_t last = first;
    for (int k = 1; k < list.GetCount(); ++k) {
        first = std::min(first, list.At(k).dateTime);
        last = std::max(last, list.At(k).dateTime);
    }
    const std::u16string from = DateTimeText(first, pictures);
    // When every object has the same time, only one time is shown, not a range.
    if (first == last) return from;
    return Text::Format(Strings::Load(StringId::reportFromTo), {from, DateTimeText(last, pictures)});
}

std::vector<SReportField> TitleBlock(const CSonarkDoc& doc, const SReportInput& input)
{
    const CSonarkData& list = doc.Objects();
    const SDateTimePictures pictures = DateTimePicturesOfCode(input.dateTimeFormat);
    const SReportDetails& d = input.details;
    std::vector<SReportField> fields;
    // Empty values are dropped, so fields the user left blank produce no line at all.
    const auto add = [&fields](int label, std::u16string value) {
        if (!value.empty()) fields.push_back({Strings::Load(label), std::move(value)});
    };
    add(StringId::reportClient, d.client);
    add(StringId::reportStructure, d.structure);
    add(StringId::reportLocation, d.location);
    add(StringId::reportTestDate, d.testDate);
    // The measured range needs at least one object.
    if (list.GetCount() > 0) add(StringId::reportMeasured, MeasuredText(list, pictures));
    add(StringId::reportTestedBy, d.testedBy);
    add(StringId::reportStandard, d.standard);
    // Each distinct instrument gets its own line under the same label.
    for (const std::u16string& instrument : InstrumentTexts(list)) add(StringId::reportInstrument, instrument);
    add(StringId::reportProject, ProjectName(doc));
    // The object count is never empty, so this line always appears, even as "0".
    add(StringId::reportObjects, Text::Format(u"%d", {list.GetCount()}));
    add(StringId::reportDate, DateTimeText(input.now, pictures));
    add(StringId::commentTitle, doc.Summary().GetComment());
    return fields;
}

// A summary quantity's statistics as the rows of a two-column table.
SReportTable StatisticsTable(const CSummaryData& summary, int quantity)
{
    const CSummaryData::SStatistics& st = summary.GetStatistics(quantity);
    const int n = summary.GetMemberCount();
    const std::u16string unit = summary.UnitText(quantity);
    // Statistics that are not defined for this member count show "--" instead of a number.
    const auto value = [&](double v, bool known) {
        if (!known) return std::u16string(u"--");
        return Text::Format(CSummaryData::NumberFormat(quantity), {v}) + u" " + unit;
    };
    SReportTable table;
    table.header = {Strings::Load(StringId::reportStatistic), Strings::Load(StringId::reportValue)};
    table.numeric = {false, true};
    const auto row = [&table](int label, std::u16string text) {
        table.rows.push_back({Strings::Load(label), std::move(text)});
    };
    row(StringId::statisticsCount, Text::Format(u"%d", {n}));
    row(StringId::statisticsMean, value(st.mean, n >= 1));
    row(StringId::statisticsDeviation, value(st.deviation, n >= 2));
    // A zero mean would make the coefficient a division by zero, so it shows "--" in that case.
    // For example, mean 4000 and deviation 200 give "5.0 %".
    const bool spread = n >= 2 && st.mean != 0.0;
    row(StringId::reportCoefficient, spread ? Text::Format(u"%.1f %%", {100.0 * st.deviation / st.mean}) : u"--");
    row(StringId::statisticsMin, value(st.minimum, n >= 1));
    row(StringId::statisticsMax, value(st.maximum, n >= 1));
    // A range needs two members; with one member, maximum minus minimum would always be 0.
    row(StringId::statisticsRange, value(st.maximum - st.minimum, n >= 2));
    return table;
}

std::vector<SReportSummary> Summaries(const CSonarkDoc& doc, const std::vector<int>& chosen)
{
    const CSummaryData& summary = doc.Summary();
    // The quantities this summary can show; any chosen quantity outside this list gets no page.
    const std::vector<int> possible = SummaryQuantities(summary, doc.IsExtended());
    std::vector<SReportSummary> pages;
    for (const int q : chosen) {
        if (std::find(possible.begin(), possible.end(), q) == possible.end()) continue;
        bool twice = false;
        // A quantity chosen twice keeps only its first page, so pages follow the order of their
        // first choice.
        for (const SReportSummary& page : pages) twice = twice || page.quantity == q;
        if (twice) continue;
        pages.push_back({q, Text::Format(Strings::Load(StringId::reportSummaryOf), {QuantityName(q)}),
                         StatisticsTable(summary, q)});
    }
    return pages;
}

std::vector<SReportWaveform> Waveforms(const CSonarkData& list, const std::vector<int>& chosen)
{
    const SDateTimePictures none{};
    std::vector<SReportWaveform> figures;
    for (const int k : chosen) {
        // Indexes outside the list are skipped, so every figure refers to an existing object.
        if (k < 0 || k >= list.GetCount()) continue;
        const TObject& o = list.At(k);
        const auto text = [&](NObjectField field) { return ColumnText(list, k, field, none); };
        figures.push_back(
            {k, Text::Format(Strings::Load(StringId::reportWaveformCaption), {static_cast<int>(o.objectId), o.name}),
             Text::Format(Strings::Load(StringId::reportPathVelocity),
                          {text(NObjectField::measurementType), text(NObjectField::distance),
                           text(NObjectField::time1), text(NObjectField::velocity)})});
    }
    return figures;
}

SReportTable ObjectTable(const CSonarkDoc& doc, const SReportInput& input)
{
    const CSonarkData& list = doc.Objects();
    // The report view's columns depend on whether the document is extended.
    const std::vector<NObjectField> columns = ViewColumns(NFieldView::report, doc.IsExtended());
    const SDateTimePictures pictures = DateTimePicturesOfCode(input.dateTimeFormat);
    SReportTable table;
    for (const NObjectField c : columns) {
        table.header.push_back(ColumnHeading(c));
        table.numeric.push_back(FieldOf(c).numeric);
    }
    // The grade column is added to the header but not to `numeric`. That column is therefore
    // shorter, and the grade column is set as text.
    if (input.grading) table.header.push_back(Strings::Load(StringId::reportGrade));
    for (int k = 0; k < list.GetCount(); ++k) {
        std::vector<std::u16string> row;
        for (const NObjectField c : columns) row.push_back(ColumnText(list, k, c, pictures));
        // A grading without a grade function still gets an empty cell, so each row stays as wide
        // as the header.
        if (input.grading) row.push_back(input.grading->grade ? input.grading->grade(list, k) : std::u16string());
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace

std::vector<std::u16string> InstrumentTexts(const CSonarkData& list)
{
    std::vector<std::u16string> texts;
    for (int k = 0; k < list.GetCount(); ++k) {
        const TObject& o = list.At(k);
        // Objects with neither a device name nor a serial number add no instrument line.
        if (o.deviceName.empty() && o.serialNumber.empty()) continue;
        std::u16string text = Text::Format(Strings::Load(StringId::reportInstrumentText),
                                           {o.deviceName, o.serialNumber, o.softwareVersion});
        // Duplicates are found by the whole text. The same device with two firmware versions
        // therefore gives two lines.
        if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<int> SummaryQuantities(const CSummaryData& summary, bool extended)
{
    // No members means no quantities, and so no summary pages.
    if (summary.GetMemberCount() == 0) return {};
    // Works on a copy, so the caller's summary keeps its current quantity.
    CSummaryData walk = summary;
    walk.SetQuantity(sqTime1);
    std::vector<int> quantities{sqTime1};
    for (;;) {
        walk.CycleQuantity(extended);
        const int next = walk.GetQuantity();
        // The walk stops at the first quantity it has already listed, so each quantity appears
        // once, in visiting order.
        if (std::find(quantities.begin(), quantities.end(), next) != quantities.end()) break;
        quantities.push_back(next);
    }
    return quantities;
}

std::u16string QuantityName(int quantity)
{
    // A quantity number is the position in this array, so 2 gives the velocity heading.
    static constexpr NObjectField kFields[] = {NObjectField::time1,    NObjectField::time2,
                                               NObjectField::velocity, NObjectField::distance,
                                               NObjectField::crackDepth, NObjectField::compressiveStrength};
    // Numbers outside the array give an empty name.
    if (quantity < 0 || quantity >= static_cast<int>(std::size(kFields))) return {};
    return ColumnHeading(kFields[quantity]);
}

SReportContent BuildReportContent(const CSonarkDoc& doc, const SReportInput& input)
{
    SReportContent content;
    content.title = Strings::Load(StringId::reportTitle);
    content.projectName = ProjectName(doc);
    // Uses the same date pictures as the title block, so the footer date and the title-block date
    // read alike.
    content.reportDate = DateTimeText(input.now, DateTimePicturesOfCode(input.dateTimeFormat));
    content.titleBlock = TitleBlock(doc, input);
    content.summaries = Summaries(doc, input.quantities);
    // Without grading, `grading` stays empty and the note stays blank.
    if (input.grading) {
        content.grading = input.grading->bands;
        content.gradingNote = input.grading->note;
    }
    content.objects = ObjectTable(doc, input);
    content.waveforms = Waveforms(doc.Objects(), input.waveforms);
    // One map page for each element name the survey code returns from the objects.
    for (const std::u16string& element : Map::SurveyElementNames(doc.Objects()))
        content.maps.push_back(
            {element, Text::Format(Strings::Load(StringId::reportMapHeading), {Map::ElementTitle(element)})});
    content.mapGrading = input.mapGrading;
    return content;
}
