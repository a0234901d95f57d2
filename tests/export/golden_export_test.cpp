// The text export of the golden projects, opened the way the command line's
// export opens them (read-only, a fresh curve folder), compared byte for byte
// with the command line's output before the document was reworked. One
// difference is intended: an object whose curve is in neither the project
// nor the library used to show the strength "0.0" (the value of its curve
// once the curve was dropped while painting); now it shows "--" like every
// object without a curve.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/Text.h"
#include "curves/CurveLibrary.h"
#include "data/Grading.h"
#include "data/SonarkDoc.h"
#include "export/CsvExport.h"
#include "streamio/StreamRegistry.h"
#include "support/CurveBuilder.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = SONARK_TEST_DATA;

class NullExportUi : public ICsvExportUi {
public:
    void Progress(const std::u16string&, int) override {}
    void FileFailed(const std::u16string& message) override { failures.push_back(message); }
    int AskFileFailed(const std::u16string& message) override
    {
        failures.push_back(message);
        return ffAbort;
    }
    std::vector<std::u16string> failures;
};

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Utf16le(std::u16string_view text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// Replaces every `from` in the UTF-16LE `bytes` by `to`; returns how many.
int ReplaceAll(std::string& bytes, std::u16string_view from, std::u16string_view to)
{
    const std::string f = Utf16le(from);
    const std::string t = Utf16le(to);
    int n = 0;
    for (std::size_t at = bytes.find(f); at != std::string::npos; at = bytes.find(f, at)) {
        if (at % 2 != 0) {  // not on a character boundary
            ++at;
            continue;
        }
        bytes.replace(at, f.size(), t);
        at += t.size();
        ++n;
    }
    return n;
}

struct SGolden {
    const char* name;
    int strengthsWithoutCurve;  // data lines whose curve is nowhere: "0.0" before, "--" now
};

// The references were written with the local time of UTC.
class GoldenExportTest : public ::testing::TestWithParam<SGolden> {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "UTC0", 1);
        tzset();
        StreamIO::InitStreams();
    }
    void TearDown() override
    {
        StreamIO::CloseAllStreams();
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> savedTz_;
};

/// Exports every object of a project opened read-only into `out`.
void ExportReadOnly(const fs::path& curveFolder, const std::string& golden, const fs::path& out, bool raw,
                    testsupport::ScriptedUi& ui, const TGradingTable& grading = {})
{
    CSonarkDoc doc(curveFolder, ui);
    ASSERT_TRUE(doc.OpenReadOnly(Text::FromUtf8((kData / "golden" / (golden + ".zvl")).string())));
    SCsvExport job;
    job.variant = raw ? NCsvVariant::RawSamples : NCsvVariant::Normal;
    job.extended = doc.IsExtended();
    job.path = Text::FromUtf8(out.string());
    job.grading = grading;
    for (int i = 0; i < doc.Objects().GetCount(); ++i) job.indexes.push_back(i);
    NullExportUi exportUi;
    ASSERT_TRUE(RunCsvExport(doc.Objects(), job, exportUi, nullptr));
    EXPECT_TRUE(exportUi.failures.empty());
}

TEST_P(GoldenExportTest, MatchesTheReferenceByteForByte)
{
    const std::string name = GetParam().name;
    for (const bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "raw" : "normal");
        testsupport::TempDir dir;
        testsupport::ScriptedUi ui;
        ExportReadOnly(dir.Path() / "curves", name, dir.Path() / "out.csv", raw, ui);

        std::string reference = ReadAll(kData / "cli_reference" / ((raw ? "exportraw_" : "export_") + name + ".csv"));
        // Strength, curve and rebound columns of such a line.
        const int replaced = ReplaceAll(reference, u" \t0.0 \t-- \t-- \t", u" \t-- \t-- \t-- \t");
        EXPECT_EQ(replaced, raw ? 0 : GetParam().strengthsWithoutCurve);
        EXPECT_EQ(ReadAll(dir.Path() / "out.csv"), reference);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_FALSE(fs::exists(dir.Path() / "curves")) << "reading creates no curve folder";
    }
}

// Grading switched on in the program adds nothing to an export whose grade
// column is off (as it is unless chosen).
TEST_P(GoldenExportTest, GradingOnWithoutTheGradeColumnKeepsTheBytes)
{
    TGradingTable grading = Grading::DefaultTable();
    grading.enabled = true;
    testsupport::TempDir dir;
    testsupport::ScriptedUi ui;
    ExportReadOnly(dir.Path() / "curves", GetParam().name, dir.Path() / "out.csv", false, ui, grading);
    std::string reference = ReadAll(kData / "cli_reference" / ("export_" + std::string(GetParam().name) + ".csv"));
    ReplaceAll(reference, u" \t0.0 \t-- \t-- \t", u" \t-- \t-- \t-- \t");
    EXPECT_EQ(ReadAll(dir.Path() / "out.csv"), reference);
}

// The project's own curves are used over local ones of the same name, and
// the local ones stay as they are. A local "Std conc" would give 50.0 where
// the project's gives 0.0.
TEST_F(GoldenExportTest, LocalCurvesOfTheSameNameChangeNeitherTheExportNorTheFolder)
{
    testsupport::TempDir dir;
    const fs::path folder = dir.Path() / "curves";
    CCurveLibrary local(folder, nullptr);
    ASSERT_TRUE(local.SaveCurveFile(testsupport::MakeCurve(u"Std conc", ctPolynomial, {0, 0, 0, 50}), false));
    ASSERT_TRUE(local.SaveCurveFile(testsupport::MakeCurve(u"Exp-1", ctExponential, {30, 0.0001, 0, 0}), false));
    const std::string before[] = {ReadAll(folder / "Std conc.zvc"), ReadAll(folder / "Exp-1.zvc")};

    testsupport::ScriptedUi ui;
    ExportReadOnly(folder, "current_extended", dir.Path() / "out.csv", false, ui);
    EXPECT_EQ(ReadAll(dir.Path() / "out.csv"), ReadAll(kData / "cli_reference" / "export_current_extended.csv"));
    EXPECT_EQ(ReadAll(folder / "Std conc.zvc"), before[0]);
    EXPECT_EQ(ReadAll(folder / "Exp-1.zvc"), before[1]);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenExportTest,
                         ::testing::Values(SGolden{"basic", 0}, SGolden{"current_extended", 0},
                                           SGolden{"exact_current", 0}, SGolden{"hostile_dotdot", 0},
                                           SGolden{"hostile_slash", 0}, SGolden{"v2000", 0}, SGolden{"v2290", 0},
                                           SGolden{"v2300", 0}, SGolden{"zero_guid_twice", 2}),
                         [](const ::testing::TestParamInfo<SGolden>& info) { return std::string(info.param.name); });

}  // namespace
