/*
 * Exercises RunCsvExport, which writes chosen records of a CSonarkData list as CSV text to one
 * file, to numbered separate files or to a string, reporting progress and file failures through an
 * ICsvExportUi. RecordingUi keeps every progress message and failure text and answers each failure
 * question from a queue. Files are read back as UTF-16 with ReadUtf16 and compared with text built
 * by CsvText or OneFileText. The tests therefore hold only while the export writes exactly what
 * those helpers produce. The fixture list holds three records with ids 1 to 3, the second named
 * "a;b".
 */
#include "export/CsvExport.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "base/Text.h"
#include "data/SonarkData.h"
#include "export/CsvText.h"
#include "resources/StringIds.h"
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
        // Once the queue is empty every question is answered with ffAbort, so a failure a test did
        // not plan for stops the export.
        const int a = answers.empty() ? ffAbort : answers.front();
        if (!answers.empty()) answers.pop_front();
        return a;
    }
    std::vector<std::pair<std::u16string, int>> progress;
    std::vector<std::u16string> failures;
    std::deque<int> answers;
};

// Reads the file as UTF-16 little-endian, two bytes per unit, low byte first: FF FE gives U+FEFF.
// A trailing odd byte is dropped.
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
    // One file for indexes 0 and 2: a byte order mark, object 0 written as the first with its
    // header, the separator, then object 2 as a later object.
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
    // Progress ends at 1000 permille, and its second message names the file being created.
    EXPECT_EQ(ui.progress.back().second, 1000);
    EXPECT_EQ(ui.progress[1].first, Text::Format(Strings::Load(StringId::creatingFile), {job.path}));
}

TEST_F(CsvExportTest, SeparateFilesAndTheirFailures)
{
    SCsvExport job;
    job.target = NCsvTarget::SeparateFiles;
    job.path = dir.File("obj.csv");
    job.indexes = {0, 1, 2};
    // A folder named obj2.csv makes the second file fail to open. Retry fails again and ignore
    // moves on, so obj1 and obj3 are still written.
    fs::create_directory(dir.Path() / "obj2.csv");  // the second file cannot be created
    ui.answers = {ffRetry, ffIgnore};
    ASSERT_TRUE(RunCsvExport(list, job, ui, nullptr));
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / "obj1.csv"));
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / "obj3.csv"));
    ASSERT_EQ(ui.failures.size(), 2u) << "retried once, then ignored";
    // The message says why in words: a folder is not a file that may be written.
    EXPECT_EQ(ui.failures[0], Strings::Load(StringId::failedToOpenFile) + u" " + dir.File("obj2.csv") + u"!\n" +
                                  Text::FromUtf8(std::strerror(EACCES)));

    ui.answers = {ffAbort};
    ui.failures.clear();
    // Aborting at the same failure ends the whole export as failed after one message.
    EXPECT_FALSE(RunCsvExport(list, job, ui, nullptr));
    EXPECT_EQ(ui.failures.size(), 1u);
    // The number goes just before the extension: data.csv with 12 gives data12.csv.
    EXPECT_EQ(SeparateFilePath(u"/x/data.csv", 12), u"/x/data12.csv");
}

TEST_F(CsvExportTest, OneFileThatCannotBeCreated)
{
    SCsvExport job;
    // The folder does not exist, so opening fails with ENOENT and the export ends as failed.
    job.path = dir.File("missing/folder.csv");
    job.indexes = {0};
    EXPECT_FALSE(RunCsvExport(list, job, ui, nullptr));
    ASSERT_EQ(ui.failures.size(), 1u);
    EXPECT_EQ(ui.failures[0],
              Strings::Load(StringId::failedToOpenFile) + u" " + job.path + u"!\n" + Text::FromUtf8(std::strerror(ENOENT)));
}

TEST_F(CsvExportTest, ClipboardTextTurnsSemicolonsIntoTabs)
{
    SCsvExport job;
    job.target = NCsvTarget::Clipboard;
    job.indexes = {1};
    std::u16string text;
    // The clipboard text comes back through the last argument. Every semicolon is a tab there,
    // including the one in the name "a;b".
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
    // In raw samples each object's values are each followed by a tab, with one object per CRLF
    // line.
    EXPECT_EQ(ReadUtf16(dir.Path() / "raw.csv"), u"\uFEFF2048\t2100\t\r\n2048\t2100\t\r\n");
    job.variant = NCsvVariant::SamplesTable;
    // The same path is written again, and its old text is replaced by the samples table.
    ASSERT_TRUE(RunCsvExport(list, job, ui, nullptr));
    std::u16string table = u"\uFEFF";
    table += CsvText::SamplesTable(list, {0, 1});
    EXPECT_EQ(ReadUtf16(dir.Path() / "raw.csv"), table);
}

// An export longer than the write buffer goes out in several writes; the
// file holds the same text as one piece would, in every variant.
TEST(CsvExportLong, ManyWritesGiveTheWholeText)
{
    CSonarkData list;
    std::vector<TSonarkObject> records;
    // 20 records of 9000 varied samples make a text whose UTF-16 bytes exceed kCsvWriteBytes.
    std::vector<std::uint16_t> wave(9000);
    for (std::size_t k = 0; k < wave.size(); ++k) wave[k] = static_cast<std::uint16_t>((k * 2654435761u) >> 20);
    for (std::uint32_t id = 1; id <= 20; ++id) records.push_back(RecordBuilder().Id(id).Wave(wave).Build());
    ASSERT_TRUE(list.AddFromDevice(records, amAppend, false));
    testsupport::TempDir dir;
    RecordingUi ui;
    const std::pair<NCsvVariant, bool> cases[] = {
        {NCsvVariant::Normal, true}, {NCsvVariant::Normal, false}, {NCsvVariant::RawSamples, true}};
    for (const auto& [variant, multiHeader] : cases) {
        SCsvExport job;
        job.variant = variant;
        job.multiHeader = multiHeader;
        job.path = dir.File("long.csv");
        for (int i = 0; i < list.GetCount(); ++i) job.indexes.push_back(i);
        // OneFileText gives the text without the byte order mark that the file starts with.
        const std::u16string text = OneFileText(list, job);
        ASSERT_GT(text.size() * 2, kCsvWriteBytes) << "more than one write";
        ASSERT_TRUE(RunCsvExport(list, job, ui, nullptr));
        EXPECT_TRUE(ReadUtf16(dir.Path() / "long.csv") == u"\uFEFF" + text)
            << "variant " << static_cast<int>(variant) << ", multi header " << multiHeader;
    }
    EXPECT_TRUE(ui.failures.empty());
}

// A device that takes no byte: the failed writes end the export as failed,
// with the reason, and the device is written to, never replaced by a file.
TEST(CsvExportLong, FailedWritesAreReported)
{
    CSonarkData list;
    ASSERT_TRUE(list.AddFromDevice(std::vector{RecordBuilder().Id(1).Wave(std::vector<std::uint16_t>(3000, 7)).Build()},
                                   amAppend, false));
    SCsvExport job;
    job.path = u"/dev/full";
    job.indexes = std::vector<int>(100, 0);
    RecordingUi ui;
    EXPECT_FALSE(RunCsvExport(list, job, ui, nullptr));
    ASSERT_EQ(ui.failures.size(), 1u);
    // The reason after the path is strerror(ENOSPC). Afterwards /dev/full is still a character
    // device.
    EXPECT_EQ(ui.failures[0],
              Strings::Load(StringId::failedToOpenFile) + u" /dev/full!\n" + Text::FromUtf8(std::strerror(ENOSPC)));
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

}  // namespace
