#include "export/ReportContent.h"

#include <algorithm>

#include "base/Text.h"
#include "data/ObjectRowText.h"
#include "data/SonarkData.h"
#include "data/SonarkDoc.h"
#include "data/SummaryData.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// The file name of the project as the printed footer shows it: the part
// after the last folder separator of the full name ("Unnamed" when unsaved).
std::u16string ProjectName(const CSonarkDoc& doc)
{
    const std::u16string full = doc.GetName(false);
    const auto slash = full.find_last_of(u"/\\");
    return slash == std::u16string::npos ? full : full.substr(slash + 1);
}

// "first to last" measurement time; one time when they are equal.
std::u16string MeasuredText(const CSonarkData& list, const SDateTimePictures& pictures)
{
    std::int64_t first = list.At(0).dateTime;
    std::int64_t last = first;
    for (int k = 1; k < list.GetCount(); ++k) {
        first = std::min(first, list.At(k).dateTime);
        last = std::max(last, list.At(k).dateTime);
    }
    const std::u16string from = DateTimeText(first, pictures);
    if (first == last) return from;
    return Text::Format(Strings::Load(StringId::reportFromTo), {from, DateTimeText(last, pictures)});
}

std::vector<SReportField> TitleBlock(const CSonarkDoc& doc, const SReportInput& input)
{
    const CSonarkData& list = doc.Objects();
    const SDateTimePictures pictures = DateTimePicturesOfCode(input.dateTimeFormat);
    std::vector<SReportField> fields;
    fields.push_back({Strings::Load(StringId::reportProject), ProjectName(doc)});
    fields.push_back({Strings::Load(StringId::reportDate), DateTimeText(input.now, pictures)});
    if (list.GetCount() > 0) fields.push_back({Strings::Load(StringId::reportMeasured), MeasuredText(list, pictures)});
    fields.push_back({Strings::Load(StringId::reportObjects), Text::Format(u"%d", {list.GetCount()})});
    for (const std::u16string& instrument : InstrumentTexts(list))
        fields.push_back({Strings::Load(StringId::reportInstrument), instrument});
    const std::u16string& comment = doc.Summary().GetComment();
    if (!comment.empty()) fields.push_back({Strings::Load(StringId::commentTitle), comment});
    return fields;
}

SReportTable ObjectTable(const CSonarkDoc& doc, const SReportInput& input)
{
    const CSonarkData& list = doc.Objects();
    const std::vector<NObjectField> columns = ViewColumns(NFieldView::report, doc.IsExtended());
    const SDateTimePictures pictures = DateTimePicturesOfCode(input.dateTimeFormat);
    SReportTable table;
    for (const NObjectField c : columns) {
        table.header.push_back(ColumnHeading(c));
        table.numeric.push_back(FieldOf(c).numeric);
    }
    if (input.grading) table.header.push_back(Strings::Load(StringId::reportGrade));
    for (int k = 0; k < list.GetCount(); ++k) {
        std::vector<std::u16string> row;
        for (const NObjectField c : columns) row.push_back(ColumnText(list, k, c, pictures));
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
        if (o.deviceName.empty() && o.serialNumber.empty()) continue;
        std::u16string text = Text::Format(Strings::Load(StringId::reportInstrumentText),
                                           {o.deviceName, o.serialNumber, o.softwareVersion});
        if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<int> SummaryQuantities(const CSummaryData& summary, bool extended)
{
    if (summary.GetMemberCount() == 0) return {};
    CSummaryData walk = summary;
    walk.SetQuantity(sqTime1);
    std::vector<int> quantities{sqTime1};
    for (;;) {
        walk.CycleQuantity(extended);
        const int next = walk.GetQuantity();
        if (std::find(quantities.begin(), quantities.end(), next) != quantities.end()) break;
        quantities.push_back(next);
    }
    return quantities;
}

SReportContent BuildReportContent(const CSonarkDoc& doc, const SReportInput& input)
{
    SReportContent content;
    content.title = Strings::Load(StringId::reportTitle);
    content.projectName = ProjectName(doc);
    content.reportDate = DateTimeText(input.now, DateTimePicturesOfCode(input.dateTimeFormat));
    content.titleBlock = TitleBlock(doc, input);
    content.quantities = SummaryQuantities(doc.Summary(), doc.IsExtended());
    if (input.grading) content.grading = input.grading->bands;
    content.objects = ObjectTable(doc, input);
    const int count = doc.Objects().GetCount();
    for (const int k : input.waveforms)
        if (k >= 0 && k < count) content.waveforms.push_back(k);
    return content;
}
