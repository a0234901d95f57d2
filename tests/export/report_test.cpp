// The project report's parts that need no drawing: where blocks and table
// rows go on the pages, the table's column widths, the file name rules, the
// quantities the summary is drawn for, and the report's texts from a golden
// project (values as the grid shows them).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "data/SummaryData.h"
#include "base/SettingsStore.h"
#include "data/Grading.h"
#include "data/ObjectRowText.h"
#include "export/ReportContent.h"
#include "export/ReportGrading.h"
#include "export/ReportPages.h"
#include "export/ReportPath.h"
#include "streamio/StreamRegistry.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Folder of the golden projects, given by the build.
const fs::path kData = SONARK_TEST_DATA;

// Reduces places to (page, top) pairs so a whole sequence compares in one EXPECT_EQ.
std::vector<std::pair<int, int>> Pairs(const std::vector<SPagePlace>& places)
{
    std::vector<std::pair<int, int>> pairs;
    for (const SPagePlace& p : places) pairs.emplace_back(p.page, p.top);
    return pairs;
}

TEST(ReportPages, BlocksMoveWholeToTheNextPage)
{
    struct Case {
        const char* what;
        std::vector<int> heights;
        std::vector<int> keepRoom;
        std::vector<std::pair<int, int>> want;  // page, top
    } cases[] = {
        {"blocks that fit share the page, a gap apart", {30, 30}, {0, 0}, {{1, 0}, {1, 40}}},
        {"a block that fits exactly stays", {30, 60}, {0, 0}, {{1, 0}, {1, 40}}},
        {"one pixel more goes over", {30, 61}, {0, 0}, {{1, 0}, {2, 0}}},
        {"a block taller than a page takes its own", {10, 150, 10}, {0, 0, 0}, {{1, 0}, {2, 0}, {3, 0}}},
        {"a heading keeps the room of what follows", {10, 50, 30}, {0, 40, 0}, {{1, 0}, {2, 0}, {2, 60}}},
        {"on an empty page the kept room does not matter", {20}, {200}, {{1, 0}}},
    };
    for (const Case& c : cases) {
        // Pages are 100 high with a gap of 10. Two 30-high blocks sit at tops 0 and 40. A 60-high
        // block at 40 ends at exactly 100, while one 61 high would end at 101 and moves to page 2.
        CPageFlow flow(100, 10);
        std::vector<SPagePlace> got;
        // The second argument is room that must stay free below the block. In the heading case the
        // 50-high block at top 20 fits alone but not with 40 more after it, so it starts page 2
        // and the next block follows at 60.
        for (std::size_t k = 0; k < c.heights.size(); ++k) got.push_back(flow.Place(c.heights[k], c.keepRoom[k]));
        EXPECT_EQ(Pairs(got), c.want) << c.what;
        // The page count is the page of the last block placed.
        EXPECT_EQ(flow.Pages(), c.want.back().first) << c.what;
    }
}

TEST(ReportPages, TableRepeatsItsHeaderAndNeverSplitsARow)
{
    struct Case {
        const char* what;
        int before;  // a block above the table, 0: none
        int header;
        std::vector<int> rows;
        std::vector<std::pair<int, int>> headers;
        std::vector<std::pair<int, int>> rowPlaces;
    } cases[] = {
        {"fits one page", 0, 10, {20, 20}, {{1, 0}}, {{1, 10}, {1, 30}}},
        {"runs onto a second page with the header again",
         0, 10, {30, 30, 30, 30}, {{1, 0}, {2, 0}}, {{1, 10}, {1, 40}, {1, 70}, {2, 10}}},
        {"header and first row go together to the next page",
         80, 10, {20, 20}, {{2, 0}}, {{2, 10}, {2, 30}}},
        {"a row taller than a page stays under its header",
         0, 10, {20, 150, 20}, {{1, 0}, {2, 0}, {3, 0}}, {{1, 10}, {2, 10}, {3, 10}}},
        {"no rows: the header alone", 0, 10, {}, {{1, 0}}, {}},
    };
    for (const Case& c : cases) {
        // Header and rows stack with no gap. Rows of 30 sit at 10, 40 and 70, and a fourth would
        // end at 130, so it starts page 2 under a repeated header.
        CPageFlow flow(100, 5);
        // A block 80 high leaves less than the header and first row need (10 + 20), so both start
        // page 2 together.
        if (c.before > 0) flow.Place(c.before);
        const STablePlaces got = flow.PlaceTable(c.header, c.rows);
        EXPECT_EQ(Pairs(got.headers), c.headers) << c.what;
        EXPECT_EQ(Pairs(got.rows), c.rowPlaces) << c.what;
        // What comes after the table starts below its last row.
        const SPagePlace after = flow.Place(1);
        if (!got.rows.empty()) {
            const SPagePlace& last = got.rows.back();
            EXPECT_TRUE(after.page > last.page || after.top >= last.top + c.rows.back()) << c.what;
        }
    }
}

TEST(ReportPages, ColumnWidthsFillTheLineAndKeepWordsWhole)
{
    struct Case {
        const char* what;
        std::vector<int> natural, least;
        int total;
        std::vector<int> want;
    } cases[] = {
        {"exact", {100, 200, 100}, {50, 50, 50}, 400, {100, 200, 100}},
        {"extra room shared in proportion", {100, 200, 100}, {50, 50, 50}, 800, {200, 400, 200}},
        {"missing room taken beyond the words", {100, 300, 100}, {100, 60, 40}, 400, {100, 220, 80}},
        {"words wider than the line: in proportion to them", {100, 300, 100}, {100, 100, 100}, 150, {50, 50, 50}},
        {"all empty columns share the line", {0, 0, 0}, {0, 0, 0}, 90, {30, 30, 30}},
        {"none", {}, {}, 100, {}},
    };
    for (const Case& c : cases) {
        // With too little room, each column gives up width in proportion to its slack over its
        // least width. Natural widths total 500 against 400, and the slack of 0, 240 and 60 gives
        // cuts of 0, 80 and 20, for 100, 220, 80. When the least widths alone exceed the total,
        // they are scaled: 300 to 150 gives 50 each.
        const std::vector<int> got = ReportColumnWidths(c.natural, c.least, c.total);
        EXPECT_EQ(got, c.want) << c.what;
        // The loop ends at the first column whose least width times three exceeds the total, so
        // the too-narrow case checks nothing.
        for (std::size_t k = 0; k < got.size() && c.least[k] * 3 <= c.total; ++k)
            EXPECT_GE(got[k], c.least[k]) << c.what << ": a word of column " << k << " would break";
    }
}

TEST(ReportPath, PdfNamesEndInPdf)
{
    struct Case {
        std::u16string path;
        bool isPdf;
        std::u16string withSuffix;
    } cases[] = {
        {u"/tmp/site.pdf", true, u"/tmp/site.pdf"},
        {u"/tmp/site.PDF", true, u"/tmp/site.PDF"},
        {u"/tmp/site", false, u"/tmp/site.pdf"},
        {u"/tmp/site.zvl", false, u"/tmp/site.zvl.pdf"},
        {u"/tmp/site.pdf.txt", false, u"/tmp/site.pdf.txt.pdf"},
        {u".pdf", false, u".pdf.pdf"},
        {u"/tmp/.pdf", false, u"/tmp/.pdf.pdf"},
        {u"", false, u""},
    };
    for (const Case& c : cases) {
        // The suffix check ignores case. A bare ".pdf" counts as no name and gets ".pdf" added,
        // and an empty path stays empty.
        EXPECT_EQ(IsReportPath(c.path), c.isPdf) << Text::ToUtf8(c.path);
        EXPECT_EQ(ReportPathWithSuffix(c.path), c.withSuffix) << Text::ToUtf8(c.path);
    }
}

class ReportContentTest : public ::testing::Test {
protected:
    // The stream registry is set up before any project is opened.
    ReportContentTest() { StreamIO::InitStreams(); }
    void Open(const std::string& golden)
    {
        ASSERT_TRUE(doc.OpenReadOnly(Text::FromUtf8((kData / "golden" / (golden + ".zvl")).string())));
    }
    testsupport::TempDir dir;
    testsupport::ScriptedUi ui;
    // Declared after dir, so the temporary folder exists when the document is built with its curve
    // folder inside it.
    CSonarkDoc doc{dir.Path() / "curves", ui};
};

TEST_F(ReportContentTest, DefaultNameIsTheProjectsBesideIt)
{
    // Before any project is open the name is fixed and has no folder. Afterwards it is the
    // project's base name plus " report.pdf", in the project's folder.
    EXPECT_EQ(DefaultReportPath(doc), u"Sonarklink report.pdf");
    Open("current_extended");
    EXPECT_EQ(DefaultReportPath(doc), Text::FromUtf8((kData / "golden").string()) + u"/current_extended report.pdf");
}

TEST_F(ReportContentTest, TextsOfAGoldenProjectAsTheGridShowsThem)
{
    Open("current_extended");
    const CSonarkData& list = doc.Objects();
    ASSERT_GE(list.GetCount(), 2);
    SReportInput input;
    // A fixed clock keeps the report date the same whenever the test runs.
    input.now = 1'700'000'000;
    // Only index 1 is expected to survive; 7 and -1 must be dropped, as checked below.
    input.waveforms = {1, 7, -1};
    input.details.client = u"ACME";
    input.details.standard = u"ASTM C597";
    // The date and time pictures of the input's default format, so ColumnText yields the same text
    // the content uses.
    const SDateTimePictures pictures = DateTimePicturesOfCode(input.dateTimeFormat);
    const SReportContent content = BuildReportContent(doc, input);

    EXPECT_EQ(content.title, u"Project report");
    EXPECT_EQ(content.projectName, u"current_extended.zvl");
    // The user's fields first, empty ones left out; then what the program knows.
    std::vector<std::u16string> labels;
    for (const SReportField& f : content.titleBlock) labels.push_back(f.label);
    // The details the test fills come first, then labels it does not set.
    EXPECT_EQ(labels, (std::vector<std::u16string>{u"Client", u"Measured", u"Standard followed", u"Instrument",
                                                   u"Project", u"Objects", u"Report date"}));
    EXPECT_EQ(content.titleBlock[0].value, u"ACME");
    EXPECT_EQ(content.titleBlock[4].value, u"current_extended.zvl");
    // Three objects of one instrument name it once.
    std::vector<std::u16string> instruments;
    for (const SReportField& f : content.titleBlock)
        if (f.label == u"Instrument") instruments.push_back(f.value);
    // The three objects share one instrument, so it is named once, with serial number and
    // firmware.
    EXPECT_EQ(instruments, std::vector<std::u16string>{u"Sonark Lab+ (serial number SL-00421, firmware 2.3.1)"});

    const std::vector<NObjectField> columns{
        NObjectField::objectId, NObjectField::name,     NObjectField::dateTime,
        NObjectField::measurementType, NObjectField::distance, NObjectField::time1,
        NObjectField::velocity, NObjectField::compressiveStrength, NObjectField::curve};
    ASSERT_EQ(content.objects.header.size(), columns.size());
    ASSERT_EQ(content.objects.rows.size(), static_cast<std::size_t>(list.GetCount()));
    // Each cell must equal ColumnText's grid text, so the report and the grid show the same
    // values.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        EXPECT_EQ(content.objects.header[c], ColumnHeading(columns[c]));
        for (int k = 0; k < list.GetCount(); ++k)
            EXPECT_EQ(content.objects.rows[static_cast<std::size_t>(k)][c], ColumnText(list, k, columns[c], pictures))
                << "object " << k << " column " << c;
    }
    // ID, distance, time 1, velocity and strength are numeric; name, date, type and curve are
    // text.
    EXPECT_EQ(content.objects.numeric,
              (std::vector<bool>{true, false, false, false, true, true, true, true, false}));
    // The input has no grading, so there is neither a band table nor a grade column.
    EXPECT_FALSE(content.grading.has_value());
    ASSERT_EQ(content.waveforms.size(), 1u) << "indexes outside the list are dropped";
    EXPECT_EQ(content.waveforms[0].index, 1);
    // rfind at position 0 matches only a prefix.
    EXPECT_EQ(content.waveforms[0].caption.rfind(u"Object ", 0), 0u);
    EXPECT_TRUE(content.summaries.empty()) << "no quantity chosen";
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ReportContentTest, GradingAddsItsTableAndAGradeColumn)
{
    Open("current_extended");
    SReportInput input;
    SReportGrading grading;
    grading.bands.header = {u"Grade", u"Velocity"};
    grading.bands.rows = {{u"A", u"> 4500 m/s"}};
    // Object 0 is graded A, and every other object gets an empty text, shown as an empty cell.
    grading.grade = [](const CSonarkData&, int index) { return index == 0 ? u"A" : u""; };
    input.grading = grading;
    const SReportContent content = BuildReportContent(doc, input);
    ASSERT_TRUE(content.grading.has_value());
    EXPECT_EQ(content.grading->rows, grading.bands.rows);
    // The grade column comes after all the fixed columns.
    EXPECT_EQ(content.objects.header.back(), u"Grade");
    EXPECT_EQ(content.objects.rows[0].back(), u"A");
    EXPECT_EQ(content.objects.rows[1].back(), u"");
}

// One page per chosen quantity the summary can show, each once, in the
// order chosen; the statistics as the summary computes them.
TEST_F(ReportContentTest, SummaryPagesForTheChosenQuantities)
{
    Open("current_extended");
    // Every object joins the summary so it has members.
    doc.SetAllInSummary(true);
    ASSERT_GE(doc.Summary().GetMemberCount(), 2);
    SReportInput input;
    // Velocity is listed twice, and crack depth is not shown for direct readings. The result keeps
    // the first velocity and Time 1, in the order given.
    input.quantities = {sqVelocity, sqCrackDepth, sqTime1, sqVelocity};
    const SReportContent content = BuildReportContent(doc, input);
    ASSERT_EQ(content.summaries.size(), 2u) << "crack depth is not shown for direct readings; velocity once";
    EXPECT_EQ(content.summaries[0].quantity, sqVelocity);
    EXPECT_EQ(content.summaries[0].heading, u"Summary: Velocity");
    EXPECT_EQ(content.summaries[1].heading, u"Summary: Time 1");
    const SReportTable& t = content.summaries[1].statistics;
    const CSummaryData::SStatistics& st = doc.Summary().GetStatistics(sqTime1);
    ASSERT_EQ(t.rows.size(), 7u);
    // Row 0 is the member count and row 1 the mean with its unit. Row 3 is the coefficient of
    // variation, 100 × deviation / mean, where "%%" yields a literal percent sign.
    EXPECT_EQ(t.rows[0][1], Text::Format(u"%d", {doc.Summary().GetMemberCount()}));
    EXPECT_EQ(t.rows[1][1], Text::Format(u"%.1f µs", {st.mean}));
    EXPECT_EQ(t.rows[3][1], Text::Format(u"%.1f %%", {100.0 * st.deviation / st.mean}));

    doc.SetAllInSummary(false);
    EXPECT_TRUE(BuildReportContent(doc, input).summaries.empty()) << "an empty summary has no pages";
}

TEST(ReportSummary, QuantitiesFollowTheReferenceType)
{
    struct Case {
        std::uint8_t type;
        bool extended;
        std::vector<int> want;
    } cases[] = {
        {mtDirect, true, {sqTime1, sqVelocity, sqDistance, sqStrength}},
        {mtDirect, false, {sqTime1, sqVelocity, sqDistance}},
        {mtIndirect, true, {sqTime1, sqVelocity, sqDistance, sqStrength}},
        {mtSurface, true, {sqTime1, sqTime2, sqVelocity}},
        {mtCrack, false, {sqTime1, sqTime2, sqCrackDepth}},
        {mtUnknown, true, {sqTime1}},
    };
    for (const Case& c : cases) {
        // One random member whose reference type decides the quantities.
        CSummaryData summary;
        const TGuid member = TGuid::NewRandom();
        summary.SetMembers({member});
        summary.SetReference(member, c.type, 0, 0);
        // The summary's own choice, checked afterwards to show SummaryQuantities leaves it
        // unchanged.
        summary.SetQuantity(sqDistance);
        // Strength appears only for direct and indirect readings in extended mode. Surface
        // readings add Time 2, crack readings give crack depth, and an unknown type gives only
        // Time 1.
        EXPECT_EQ(SummaryQuantities(summary, c.extended), c.want) << int(c.type) << " " << c.extended;
        EXPECT_EQ(summary.GetQuantity(), sqDistance) << "the summary's own choice stays";
    }
    EXPECT_TRUE(SummaryQuantities(CSummaryData(), true).empty()) << "no members, no diagrams";
}

}  // namespace

namespace {

TEST_F(ReportContentTest, GradingFromTheSettingsOnlyWhenSwitchedOn)
{
    Open("current_extended");
    const CSonarkData& list = doc.Objects();
    CMemorySettingsStore settings;
    TGradingTable table = Grading::DefaultTable();
    // The default table is saved switched off, so the report takes no grading from it.
    ASSERT_TRUE(Grading::Save(settings, table));
    EXPECT_FALSE(ReportGrading(settings, list).has_value()) << "off by default";

    table.enabled = true;
    // Bounds that put the golden objects into different bands.
    const double first = Grading::GradedVelocity(list.At(0));
    // High starts 1 m/s above object 0's graded velocity and Low at 1 m/s, so object 0 lands in
    // Low.
    table.bands = {{u"High", first + 1, 0, 0, 0}, {u"Low", 1, 0, 0, 0}};
    ASSERT_TRUE(Grading::Save(settings, table));
    const auto grading = ReportGrading(settings, list);
    ASSERT_TRUE(grading.has_value());
    EXPECT_EQ(grading->bands.header,
              (std::vector<std::u16string>{u"Grade", u"Velocity", u"Objects", u"Share"}));
    // One row per band, then a "No grade" row.
    ASSERT_EQ(grading->bands.rows.size(), 3u);
    EXPECT_EQ(grading->bands.rows[0][0], u"High");
    EXPECT_EQ(grading->bands.rows[0][1], Text::Format(u"%.0f m/s and above", {first + 1}));
    // The lower band's range runs up to the next band's bound.
    EXPECT_EQ(grading->bands.rows[1][1], Text::Format(u"%.0f to %.0f m/s", {1.0, first + 1}));
    EXPECT_EQ(grading->bands.rows[2][0], u"No grade");
    // Counted over objects 0 to 2, the golden project's three.
    const SGradeCounts counts = Grading::CountGrades(table, list, {0, 1, 2});
    for (std::size_t k = 0; k < 2; ++k)
        EXPECT_EQ(grading->bands.rows[k][2], Text::Format(u"%d", {counts.counts[k]})) << k;
    EXPECT_EQ(grading->bands.rows[2][2], Text::Format(u"%d", {counts.ungraded}));

    SReportInput input;
    input.grading = grading;
    const SReportContent content = BuildReportContent(doc, input);
    ASSERT_TRUE(content.grading.has_value());
    // Only graded objects are compared with their band name; ungraded ones show a reason instead.
    for (int k = 0; k < list.GetCount(); ++k)
        if (Grading::BandOfObject(table, list.At(k))) {
            EXPECT_EQ(content.objects.rows[static_cast<std::size_t>(k)].back(), Grading::GradeName(table, list.At(k))) << k;
        }
    EXPECT_EQ(content.objects.rows[0].back(), u"Low") << "the first object sits just below High";
}

}  // namespace

namespace {

// An object without a grade says why in its grade column; the band table's
// last row counts them and the note says which readings the bands apply to.
TEST(ReportGradingTexts, UngradedObjectsSayWhy)
{
    struct Case {
        std::uint8_t type;
        std::uint32_t velocity;
        std::u16string text;
    } cases[] = {
        {mtDirect, 420000, u"Good"},
        {mtSemiDirect, 420000, u"not graded: semi-direct"},
        {mtIndirect, 420000, u"not graded: indirect"},
        {mtSurface, 420000, u"not graded: surface"},
        {mtCrack, 420000, u"not graded: crack depth"},
        {mtDirect, 0, u"not graded: no velocity"},
        {mtDirect, 100000, u"not graded: below 2000 m/s"},
    };
    TGradingTable table = Grading::DefaultTable();
    table.enabled = true;
    // With the last band raised to 2000 m/s, a low velocity becomes ungraded.
    table.bands.back().lowerBound = 2000;
    CSonarkData list;
    for (const Case& c : cases) {
        auto o = std::make_unique<TObject>();
        o->measurementType = c.type;
        o->velocity = c.velocity;
        // The list takes ownership of each object through Append.
        list.Append(std::move(o));
    }
    const auto grading = ReportGrading(table, list);
    ASSERT_TRUE(grading.has_value());
    // 420000 is 4200 m/s and grades Good. 100000 is 1000 m/s, below the last band. The other types
    // and zero velocity give their reasons.
    for (int k = 0; k < list.GetCount(); ++k) EXPECT_EQ(grading->grade(list, k), cases[k].text) << k;
    EXPECT_EQ(grading->bands.rows.back()[1], u"below 2000 m/s, or no velocity, or a type the bands do not apply to");
    // Six of the seven cases are ungraded.
    EXPECT_EQ(grading->bands.rows.back()[2], u"6");
    EXPECT_NE(grading->note.find(u"direct transmission"), std::u16string::npos);
}

TEST_F(ReportContentTest, GradingBandTextsNameTheirVelocities)
{
    Open("current_extended");
    struct Case {
        const char* what;
        std::vector<double> bounds;
        std::vector<std::u16string> ranges;  // each band's, then the ungraded row's
    } cases[] = {
        {"a last band above 0", {4500, 3000}, {u"4500 m/s and above", u"3000 to 4500 m/s", u"below 3000 m/s, or no velocity"}},
        {"a last band from 0", {4500, 3000, 0},
         {u"4500 m/s and above", u"3000 to 4500 m/s", u"below 3000 m/s", u"no velocity"}},
        {"one band", {2000}, {u"2000 m/s and above", u"below 2000 m/s, or no velocity"}},
    };
    for (const Case& c : cases) {
        TGradingTable table;
        table.enabled = true;
        table.allTypes = true;  // the golden surface reading is graded too
        // Bands in falling order of bound, all named "Band".
        for (const double bound : c.bounds) table.bands.push_back({u"Band", bound, 0, 0, 0});
        const auto grading = ReportGrading(table, doc.Objects());
        ASSERT_TRUE(grading.has_value()) << c.what;
        std::vector<std::u16string> ranges;
        for (const auto& row : grading->bands.rows) ranges.push_back(row[1]);
        // With a band from 0, every nonzero velocity has a band: that band reads "below 3000 m/s"
        // and the ungraded row only "no velocity". Otherwise the ungraded row covers both.
        // allTypes removes the clause about types.
        EXPECT_EQ(ranges, c.ranges) << c.what;
    }
    TGradingTable off = Grading::DefaultTable();
    off.enabled = false;
    // A switched-off table yields no grading at all.
    EXPECT_FALSE(ReportGrading(off, doc.Objects()).has_value());
}

}  // namespace
