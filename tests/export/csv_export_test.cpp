#include "export/CsvExport.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "base/Text.h"
#include "data/SonarkData.h"
#include "export/CsvText.h"
#include "resources/StringTable.h"
#include "support/RecordBuilder.h"
#include "support/TempDir.h"

namespace {

using testsupport::RecordBuilder;
namespace fs = std::filesystem;

class RecordingUi : public ICsvExportUi {
public:
    void Progress(const std::u16string& text, int permille) override { progress.emplace_back(text, permille); }
    void FileFailed(const std::u16string& message) override { failures.push_back(message); }
    int AskFileFailed(const std::u16string& message) override
    {
        failures.push_back(message);
        const int a = answers.empty() ? ffAbort : answers.front();
        if (!answers.empty()) answers.pop_front();
        return a;
    }
    std::vector<std::pair<std::u16string, int>> progress;
    std::vector<std::u16string> failures;
    std::deque<int> answers;
};

std::u16string ReadUtf16(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return text;
}

class CsvExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<TSonarkObject> records;
        for (std::uint32_t id = 1; id <= 3; ++id) records.push_back(RecordBuilder().Id(id).Wave({2048, 2100}).Build());
        ASSERT_TRUE(list.AddFromDevice(records, amAppend, false));
        list.SetName(1, u"a;b");
    }
    CSonarkData list;
    RecordingUi ui;
    testsupport::TempDir dir;
};

TEST_F(CsvExportTest, OneFileIsUtf16WithBomAndSeparators)
{
    SCsvExport job;
    job.path = dir.File("all.csv");
    job.indexes = {0, 2};
    ASSERT_TRUE(RunCsvExport(list, job, ui, nullptr));
    const std::u16string text = ReadUtf16(dir.Path() / "all.csv");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], u'\uFEFF');
    std::u16string expected = u"\uFEFF";
    CsvText::AppendObject(expected, list, 0, false, true, true, true);
    expected += CsvText::Separator();
    CsvText::AppendObject(expected, list, 2, false, true, true, false);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(ui.progress.back().second, 1000);
    EXPECT_EQ(ui.progress[1].first, Text::Format(Strings::Load(1290), {job.path}));
}

TEST_F(CsvExportTest, SeparateFilesAndTheirFailures)
{
    SCsvExport job;
    job.target = NCsvTarget::SeparateFiles;
    job.path = dir.File("obj.csv");
    job.indexes = {0, 1, 2};
    fs::create_directory(dir.Path() / "obj2.csv");  // the second file cannot be created
    ui.answers = {ffRetry, ffIgnore};
    ASSERT_TRUE(RunCsvExport(list, job, ui, nullptr));
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / "obj1.csv"));
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / "obj3.csv"));
    ASSERT_EQ(ui.failures.size(), 2u) << "retried once, then ignored";
    EXPECT_EQ(ui.failures[0], Strings::Load(20) + u" " + dir.File("obj2.csv") + u"!");

    ui.answers = {ffAbort};
    ui.failures.clear();
    EXPECT_FALSE(RunCsvExport(list, job, ui, nullptr));
    EXPECT_EQ(ui.failures.size(), 1u);
    EXPECT_EQ(SeparateFilePath(u"/x/data.csv", 12), u"/x/data12.csv");
}

TEST_F(CsvExportTest, OneFileThatCannotBeCreated)
{
    SCsvExport job;
    job.path = dir.File("missing/folder.csv");
    job.indexes = {0};
    EXPECT_FALSE(RunCsvExport(list, job, ui, nullptr));
    ASSERT_EQ(ui.failures.size(), 1u);
    EXPECT_EQ(ui.failures[0], Strings::Load(20) + u" " + job.path + u"!");
}

TEST_F(CsvExportTest, ClipboardTextTurnsSemicolonsIntoTabs)
{
    SCsvExport job;
    job.target = NCsvTarget::Clipboard;
    job.indexes = {1};
    std::u16string text;
    ASSERT_TRUE(RunCsvExport(list, job, ui, &text));
    EXPECT_EQ(text.find(u';'), std::u16string::npos);
    EXPECT_NE(text.find(u"a\tb \t"), std::u16string::npos);
}

TEST_F(CsvExportTest, RawVariantsInFiles)
{
    SCsvExport job;
    job.variant = NCsvVariant::RawSamples;
    job.path = dir.File("raw.csv");
    job.indexes = {0, 1};
    ASSERT_TRUE(RunCsvExport(list, job, ui, nullptr));
    EXPECT_EQ(ReadUtf16(dir.Path() / "raw.csv"), u"\uFEFF2048\t2100\t\r\n2048\t2100\t\r\n");
    job.variant = NCsvVariant::SamplesTable;
    ASSERT_TRUE(RunCsvExport(list, job, ui, nullptr));
    std::u16string table = u"\uFEFF";
    table += CsvText::SamplesTable(list, {0, 1});
    EXPECT_EQ(ReadUtf16(dir.Path() / "raw.csv"), table);
}

}  // namespace
