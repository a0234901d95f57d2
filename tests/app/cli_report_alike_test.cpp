// The report sonarklink-cli writes is the one the desktop program writes:
// the same texts and, page for page, the same pixels. The command line
// draws without widgets under a plain Qt GUI application, the program in
// its widget application; fonts and colours must not come out otherwise.
// Both PDF files are read back with poppler's tools.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ShellPlaces.h"
#include "base/Text.h"
#include "cli/CliProcess.h"
#include "data/Grading.h"
#include "data/SonarkDoc.h"
#include "export/ReportContent.h"
#include "export/ReportGrading.h"
#include "gui/paint/ReportWriter.h"
#include "streamio/StreamRegistry.h"
#include "support/ImageDifference.h"
#include "support/ScriptedUi.h"
#include "support/ShellOutput.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FirstDifference;

std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

std::string PdfText(const fs::path& pdf)
{
    return testsupport::ShellOutput("pdftotext -layout " + Quoted(pdf) + " - 2>/dev/null");
}

/// The pages of `pdf` rendered by pdftoppm into `folder` as <stem>-<n>.png, in page order.
std::vector<QImage> Pages(const fs::path& pdf, const fs::path& folder, const std::string& stem)
{
    testsupport::ShellOutput("pdftoppm -r 60 -png " + Quoted(pdf) + " " + Quoted(folder / stem));
    std::vector<QImage> pages;
    for (int page = 1;; ++page) {
        fs::path file = folder / (stem + "-" + std::to_string(page) + ".png");
        if (!fs::exists(file)) file = folder / (stem + "-0" + std::to_string(page) + ".png");
        if (!fs::exists(file)) break;
        pages.push_back(QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32));
    }
    return pages;
}

TEST(CliReportAlike, TheCommandLineWritesTheProgramsReport)
{
    shelltest::ShellPlaces places;
    fs::create_directories(places.SettingsFile().parent_path());
    std::ofstream(places.SettingsFile()) << "[Grading]\nEnabled=1\n";
    const std::string project = SONARK_TEST_DATA "/golden/current_extended.zvl";
    const fs::path cliPdf = places.Root() / "cli.pdf";
    const fs::path programPdf = places.Root() / "program.pdf";

    const std::int64_t before = std::time(nullptr);
    const auto r = clitest::RunCli({"report", project, "-o", cliPdf.string(), "--selected", "all"},
                                   {{"XDG_CONFIG_HOME", places.ConfigHome().string()},
                                    {"XDG_DATA_HOME", places.DataHome().string()}},
                                   places.Root());
    const std::int64_t after = std::time(nullptr);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string cliText = PdfText(cliPdf);

    // The program's File > Export report for the same project, settings and choice.
    StreamIO::InitStreams();
    testsupport::ScriptedUi ui;
    CSonarkDoc doc{places.Root() / "curves", ui};
    ASSERT_TRUE(doc.OpenReadOnly(Text::FromUtf8(project)));
    SReportInput input;
    TGradingTable grading = Grading::DefaultTable();
    grading.enabled = true;
    input.grading = ReportGrading(grading, doc.Objects());
    for (int k = 0; k < doc.Objects().GetCount(); ++k) input.waveforms.push_back(k);
    // The command line's summary page: the quantity the summary shows.
    input.quantities = {doc.Summary().GetQuantity()};
    input.details = doc.ReportDetails();
    // The report's date is the minute the command line ran in.
    input.now = before;
    if (cliText.find(Text::ToUtf8(BuildReportContent(doc, input).reportDate)) == std::string::npos) input.now = after;
    CReportWriter writer(doc, BuildReportContent(doc, input));
    const SReportResult written = writer.Write(QString::fromStdString(programPdf.string()));
    ASSERT_TRUE(written.written) << written.error.toStdString();

    EXPECT_EQ(cliText, PdfText(programPdf));
    const std::vector<QImage> cli = Pages(cliPdf, places.Root(), "cli");
    const std::vector<QImage> program = Pages(programPdf, places.Root(), "program");
    ASSERT_EQ(static_cast<int>(program.size()), written.pages);
    ASSERT_EQ(cli.size(), program.size());
    for (std::size_t page = 0; page < cli.size(); ++page)
        EXPECT_EQ(FirstDifference(cli[page], program[page]), "") << "page " << page + 1;
}

}  // namespace
