/*
 * Builds report projects on top of the object page fixture and reads the written PDF back through
 * poppler's command-line tools, run through a shell. Project adds waveform records and then names
 * them and puts them all in the summary; Content turns the fixture's grading flag, quantities and
 * details into report input at a fixed time; Write renders that content and checks the progress it
 * reports. PdfPages, PageText and WordBoxes parse what pdfinfo and pdftotext print, and LineWith
 * searches that text line by line. Tests change grading, quantities or details before calling
 * Write, because Content reads them only then.
 */
#pragma once
// A project for report tests and the report read back with poppler's tools
// as a user's viewer would: page count, a page's text, the text's boxes.

#include <QString>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Text.h"
#include "data/Grading.h"
#include "data/SummaryData.h"
#include "export/ReportContent.h"
#include "export/ReportGrading.h"
#include "gui/paint/ReportWriter.h"
#include "support/ShellOutput.h"
#include "views/BurstSamples.h"
#include "views/GridPageFixture.h"

namespace reporttest {

namespace fs = std::filesystem;

// The command's standard output comes back as text; every caller sends the tools' error output to
// /dev/null so that only their results are parsed.
inline std::string Shell(const std::string& command) { return testsupport::ShellOutput(command); }

inline std::string Quoted(const fs::path& path)
{
    // Single quotes make a path with spaces reach the tool as one argument.
    return "'" + path.string() + "'";
}

inline int PdfPages(const fs::path& pdf)
{
    // pdfinfo prints a "Pages:" line; stoi skips the blanks after the 6-character key and reads
    // the count, and -1 is returned when that line is absent, for example when the output is
    // empty.
    const std::string info = Shell("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

inline std::string PageText(const fs::path& pdf, int page)
{
    const std::string n = std::to_string(page);
    // The same page given to -f and -l selects that one page; -layout keeps a table row on one
    // line, which LineWith depends on, and "-" sends the text to standard output.
    return Shell("pdftotext -layout -f " + n + " -l " + n + " " + Quoted(pdf) + " - 2>/dev/null");
}

// True when one line of `text` holds every part, in order.
inline bool LineWith(const std::string& text, const std::vector<std::string>& parts)
{
    // Parts are searched left to right, each after the end of the previous one: {"a", "b"} matches
    // "a 12 b" but not "b 12 a"; an empty text never matches.
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line has no newline, so find gives npos and min clamps it to the text's end.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        std::size_t at = 0;
        bool all = true;
        for (const std::string& part : parts) {
            at = line.find(part, at);
            if (at == std::string::npos) {
                all = false;
                break;
            }
            at += part.size();
        }
        if (all) return true;
        // Stepping past the newline; after the last line start passes the size and the loop ends.
        start = end + 1;
    }
    return false;
}

inline std::string Utf8(const std::u16string& text)
{
    return Text::ToUtf8(text);
}

class ReportFixture : public viewtest::GridPageFixture {
protected:
    /// `count` objects with waveforms, named "Pillar-NN", all in the summary:
    /// direct transmission, but every 7th semi-direct and every 11th indirect.
    void Project(std::uint32_t count)
    {
        // Type 6 for every 11th id, 5 for every 7th and 4 otherwise; 11 is tested first, so id 77
        // gets 6, and the other fields grow with the id so no two objects are alike.
        std::vector<TSonarkObject> records;
        for (std::uint32_t id = 1; id <= count; ++id)
            records.push_back(testsupport::RecordBuilder()
                                  .Id(id)
                                  .Type(id % 11 == 0 ? 6 : id % 7 == 0 ? 5 : 4)
                                  .Time1(10000 + id * 137)
                                  .Distance(50000 + id * 500)
                                  .Velocity(300000 + id * 3000)
                                  .SampleCount(1000)
                                  .SamplingRate(2000)
                                  .Wave(viewtest::Burst())
                                  .Stamp(1'600'000'000 + id * 60)
                                  .Build());
        Add(records);
        // Object k gets the number k + 1, padded to two digits: k = 0 becomes "Pillar-01".
        for (int k = 0; k < static_cast<int>(count); ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "Pillar-%02d", k + 1);
            doc.SetName(k, Text::FromUtf8(name));
        }
        doc.SetAllInSummary(true);
        doc.SetSummaryComment(u"Columns of level two, cast 28 days ago.");
    }

    SReportContent Content(std::vector<int> waveforms) const
    {
        SReportInput input;
        // Grading is off unless a test sets the flag; when on, the default bands are switched on
        // and applied to the document's current objects.
        if (grading) {
            TGradingTable table = Grading::DefaultTable();
            table.enabled = true;
            input.grading = ReportGrading(table, doc.Objects());
        }
        // A fixed time keeps the report's date the same on every run.
        input.now = 1'700'000'000;
        input.waveforms = std::move(waveforms);
        input.quantities = quantities;
        input.details = details;
        return BuildReportContent(doc, input);
    }

    SReportResult Write(const fs::path& path, std::vector<int> waveforms)
    {
        CReportWriter writer(doc, Content(std::move(waveforms)));
        std::vector<int> progress;
        // Progress is collected in permille; a written report must have reported at least once,
        // ended at 1000 and never gone back, while a failed write is not checked.
        writer.SetProgress([&progress](int permille) { progress.push_back(permille); });
        const SReportResult result = writer.Write(QString::fromStdString(path.string()));
        if (result.written) {
            EXPECT_FALSE(progress.empty());
            EXPECT_EQ(progress.back(), 1000);
            EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        }
        return result;
    }

    bool grading = false;
    std::vector<int> quantities{sqTime1, sqVelocity};
    SReportDetails details{u"ACME Bau GmbH", u"Column C3, level 2", u"Graz, Hauptplatz 1", u"M. Berger",
                           u"2023-11-14",    u"EN 12504-4",         {}};
};

/// One word of a page as poppler places it, in points from the page's top left.
struct SWordBox {
    // Page numbers start at 1, counting the page tags seen before the word.
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // Each word carries its page's size, so tests can place a word relative to its page without
    // looking the page up.
    double pageWidth = 0, pageHeight = 0;
    std::string text;
};

/// Every word of `pdf` with its box (pdftotext -bbox).
inline std::vector<SWordBox> WordBoxes(const fs::path& pdf)
{
    // pdftotext -bbox prints HTML: each page tag has width and height attributes, and each word
    // tag has xMin, yMin, xMax and yMax attributes with the word between the tags.
    const std::string html = Shell("pdftotext -bbox " + Quoted(pdf) + " - 2>/dev/null");
    std::vector<SWordBox> words;
    int page = 0;
    double width = 0, height = 0;
    // An attribute's number is read just after its opening quote; stod stops at the closing quote.
    // For a tag holding xMin="72.5" it skips the 4 letters plus '=' and '"' and returns 72.5; a
    // missing attribute gives 0.
    const auto number = [](const std::string& tag, const char* name) {
        const std::size_t at = tag.find(std::string(name) + "=\"");
        return at == std::string::npos ? 0.0 : std::stod(tag.substr(at + std::char_traits<char>::length(name) + 2));
    };
    std::size_t at = 0;
    while ((at = html.find('<', at)) != std::string::npos) {
        const std::size_t close = html.find('>', at);
        if (close == std::string::npos) break;
        const std::string tag = html.substr(at, close - at + 1);
        // rfind with position 0 checks only for a prefix, so other tags, such as the closing word
        // tags, match neither branch.
        if (tag.rfind("<page ", 0) == 0) {
            ++page;
            width = number(tag, "width");
            height = number(tag, "height");
        } else if (tag.rfind("<word ", 0) == 0) {
            const std::size_t end = html.find("</word>", close);
            words.push_back({page, number(tag, "xMin"), number(tag, "yMin"), number(tag, "xMax"), number(tag, "yMax"),
                             width, height, html.substr(close + 1, end - close - 1)});
        }
        // Continuing after this tag's '>' means a word's closing tag is met next and skipped.
        at = close + 1;
    }
    return words;
}

}  // namespace reporttest
