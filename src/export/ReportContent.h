#pragma once
// What the project report says, as texts: the title block (the fields the
// user keeps with the project, the instruments, the dates), one summary
// page per chosen quantity with its statistics, the grading bands, the
// object table (the grid's value texts, each object's grade or why it has
// none), which objects show their waveform and one survey map page per
// element that has test points.
// Plain data built from the document on the user-interface thread; the PDF
// writer (gui/paint/ReportWriter) lays it out and draws it. Building it
// never changes the project.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/Grading.h"
#include "data/ProjectExtras.h"

class CSonarkData;
class CSonarkDoc;
class CSummaryData;

/// One line of the title block: a label and its value.
struct SReportField {
    std::u16string label;
    std::u16string value;
};

/// A table as texts: one header row, then rows of the same width.
struct SReportTable {
    std::vector<std::u16string> header;
    std::vector<std::vector<std::u16string>> rows;
    std::vector<bool> numeric;  // per column: numbers, set right-aligned; missing: text
};

/// The grade of object `index` as text, or why it has none.
using FReportGrade = std::function<std::u16string(const CSonarkData& list, int index)>;

/// Grading as the report shows it: the band table and each object's grade.
struct SReportGrading {
    SReportTable bands;
    std::u16string note;  // which readings the bands apply to
    FReportGrade grade;
};

struct SReportInput {
    std::int64_t now = 0;  // the report's date, seconds since 1970 UTC
    int dateTimeFormat = 0;  // the "DTFormat" code of the settings
    std::optional<SReportGrading> grading;  // nothing: grading is off
    std::vector<int> quantities;            // summary pages, in this order (NSummaryQuantity)
    std::vector<int> waveforms;             // objects whose waveform is drawn, list order
    SReportDetails details;                 // the title block's fields
    TGradingTable mapGrading = Grading::DefaultTable();  // the survey maps' contour levels, on or off
};

/// One summary page: a quantity's bar chart and its statistics.
struct SReportSummary {
    int quantity = 0;
    std::u16string heading;
    SReportTable statistics;
};

/// One waveform figure: its object and the lines above it.
struct SReportWaveform {
    int index = 0;
    std::u16string caption;  // id, name and measurement type
    std::u16string values;   // path length, transit time, velocity
};

/// One survey map page: an element that has test points, its velocity map.
struct SReportMap {
    std::u16string element;
    std::u16string heading;
};

struct SReportContent {
    std::u16string title;
    std::u16string projectName;  // the file name, "Unnamed" when unsaved
    std::u16string reportDate;
    std::vector<SReportField> titleBlock;
    std::vector<SReportSummary> summaries;  // one page each; empty without summary members
    std::optional<SReportTable> grading;    // the band table when grading is on
    std::u16string gradingNote;
    SReportTable objects;                   // one row per object, list order
    std::vector<SReportWaveform> waveforms; // valid object indexes only
    std::vector<SReportMap> maps;           // one page each, in the order of the elements' first points
    TGradingTable mapGrading;
};

/// The report of `doc` as texts.
SReportContent BuildReportContent(const CSonarkDoc& doc, const SReportInput& input);

/// The instruments the objects were measured with, each once, in the order
/// they first appear ("Lab+ (serial number 123, firmware 1.02)").
std::vector<std::u16string> InstrumentTexts(const CSonarkData& list);

/// The quantities the summary can show for its reference type, starting
/// with Time 1, in the order a click on the quantity label visits them.
std::vector<int> SummaryQuantities(const CSummaryData& summary, bool extended);

/// The plain name of a summary quantity ("Velocity"), as its column is headed.
std::u16string QuantityName(int quantity);
