// sonarklink-cli on a project's objects as people and scripts see them:
// the table of list and info with the program's value texts, the JSON view
// with the same keys for every object version, choosing objects by ID
// ranges and dates, extract read back, and the text export in UTF-8 and on
// standard output. The projects come from the virtual instrument and are
// edited through the document as a user of the program would.
#include <cstdio>
#include <ctime>
#include <set>

#include "CliFixture.h"
#include "base/DateTime.h"
#include "data/ObjectRowText.h"
#include "data/ObjectText.h"
#include "data/ProjectFile.h"
#include "data/SonarkDoc.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/ZVArchive.h"
#include "support/ScriptedUi.h"

namespace {

using clitest::CliTest;
using clitest::Contains;
using clitest::Json;
using clitest::Keys;
using clitest::ReadAll;
using clitest::Utf8;

// The constructor stores this code in the settings, and the tests rebuild the same format from it
// with DateTimePicturesOfCode, so the expected texts follow the same non-default format.
constexpr int kDateFormatCode = 0x0302;  // dd.MM.yyyy H:mm, not the default
// It holds non-ASCII characters, a micro sign and an umlaut, so the conversion to UTF-8 is
// exercised in every output that shows it.
const std::u16string kEditedName = u"Wand \u00b5 S\u00fcd";

class CliObjectsTest : public CliTest {
protected:
    // Every test of this fixture, and of CliObjectTableTest derived from it, runs with this
    // settings line in place.
    CliObjectsTest() { SetSettings("DTFormat=" + std::to_string(kDateFormatCode) + "\n"); }

    /// A downloaded project edited as a user would: the first object
    /// renamed, the second in the summary, the third in feet.
    std::string EditedProject(const std::string& model, const std::string& name = "p.zvl")
    {
        const std::string project = Download({"--model", model, "--objects", "5", "--samples", "32"}, name);
        // Opened writable, because the edits below are saved back into the same file.
        const auto doc = Open(project, false);
        doc->SetName(0, kEditedName);
        doc->SetInSummary(1, true);
        // Later checks expect "ft" and "ft/s" for objects with unit system 1, so this object shows
        // its values in feet.
        doc->SetUnitSystem(2, 1);
        // The summary flag is confirmed before saving, so a later failure points at the writer or
        // the CLI rather than at this edit.
        EXPECT_TRUE(doc->Objects().At(1).inSummary);
        EXPECT_TRUE(doc->WriteFile(Text::FromUtf8(project)));
        return project;
    }

    // A failed open is only recorded as a test failure; the document is still returned.
    std::unique_ptr<CSonarkDoc> Open(const std::string& project, bool readOnly = true)
    {
        auto doc = std::make_unique<CSonarkDoc>(CurveFolder(), ui_);
        const std::u16string path = Text::FromUtf8(project);
        EXPECT_TRUE(readOnly ? doc->OpenReadOnly(path) : doc->Open(path));
        return doc;
    }

    /// The project as stored.
    static std::unique_ptr<SProjectImage> Image(const std::string& project)
    {
        // The file is read straight through the archive and ReadProject, independent of the
        // document, so the tests see what is stored on disk.
        auto image = std::make_unique<SProjectImage>();
        StreamIO::CZVArchive ar(Text::FromUtf8(project), StreamIO::CZVArchive::modeLoad);
        const CSonarkData none;
        ReadProject(ar, none, none, *image);
        return image;
    }

    /// The IDs `list --json` shows for these selection options.
    std::vector<long long> ListedIds(const std::string& project, const std::vector<std::string>& options)
    {
        // The selection options are appended after "--json", exactly as given.
        std::vector<std::string> args = {"list", project, "--json"};
        args.insert(args.end(), options.begin(), options.end());
        const auto r = Cli(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<long long> ids;
        const auto listed = Json(r);
        // IDs are collected in the order of the "objects" array, so callers compare order as well
        // as membership.
        for (const auto& o : listed["objects"]) ids.push_back(o["id"].get<long long>());
        return ids;
    }

    testsupport::ScriptedUi ui_;
};

// The text is split at each '\n', and anything after the last newline is dropped: "a\nb\n" gives
// {"a", "b"}, while "a\nb" gives only {"a"}.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The line holds exactly these cells, in this order, with blanks between them.
::testing::AssertionResult HoldsCells(const std::string& line, const std::vector<std::string>& cells)
{
    // at is the position just past the previous cell. Blanks may precede the first cell, but each
    // later cell needs at least one blank before it. Example: "1  Wall" with {"1", "Wall"} matches
    // "1" at 0 (at becomes 1), then "Wall" at 3 (at becomes 7, the line length), so it succeeds.
    std::size_t at = 0;
    for (const std::string& cell : cells) {
        // An empty cell is skipped outright, so the line must end right after the last non-empty
        // cell, with no trailing blanks standing in for it.
        if (cell.empty()) continue;
        const std::size_t blanks = line.find_first_not_of(' ', at);
        if (blanks == std::string::npos || (at > 0 && blanks == at) || line.compare(blanks, cell.size(), cell) != 0)
            return ::testing::AssertionFailure() << "'" << cell << "' not next at " << at << " in\n" << line;
        at = blanks + cell.size();
    }
    // Any trailing characters, even blanks, fail the check.
    if (at != line.size()) return ::testing::AssertionFailure() << "more after " << at << " in\n" << line;
    return ::testing::AssertionSuccess();
}

// "2024-03-04T09:07:17+01:00" as seconds since 1970 UTC.
std::int64_t IsoSeconds(const std::string& text)
{
    // All nine fields must convert, so only a numeric offset such as "+01:00" is accepted. With
    // "Z", %c takes the Z, the next %2d fails, and sscanf returns 7.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, oh = 0, om = 0;
    char sign = 0;
    EXPECT_EQ(std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &y, &mo, &d, &h, &mi, &s, &sign, &oh, &om), 9)
        << text;
    std::tm fields{};
    fields.tm_year = y - 1900;
    fields.tm_mon = mo - 1;
    fields.tm_mday = d;
    fields.tm_hour = h;
    fields.tm_min = mi;
    fields.tm_sec = s;
    // Any sign other than '-' counts as positive. For "+01:00" the offset is 3600, so
    // 09:07:17+01:00 becomes 08:07:17 UTC.
    const int offset = (sign == '-' ? -1 : 1) * (oh * 3600 + om * 60);
    // timegm reads the fields as UTC; subtracting the offset turns the local clock reading into
    // seconds since 1970 UTC.
    return static_cast<std::int64_t>(timegm(&fields)) - offset;
}

// Local time as the command line takes it: "2024-03-04T09:07" or with seconds.
std::string LocalText(std::int64_t seconds, const char* picture)
{
    // The conversion uses the process's local zone, the same zone the command line uses to read
    // dates without an offset. picture is a strftime format, and the result must fit in 32 bytes.
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, picture, &local);
    return text;
}

// "2024-03-04T09:07:17" in UTC.
std::string UtcText(std::int64_t seconds)
{
    // Used together with a trailing "Z" to test dates given in UTC.
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return text;
}

// The parameter is the instrument model passed to EditedProject.
class CliObjectTableTest : public CliObjectsTest, public ::testing::WithParamInterface<const char*> {};

// Each row is the grid's texts of the object: the user's date format, the
// object's own units, the strength only in an extended project; info shows
// the same table under its header.
TEST_P(CliObjectTableTest, RowsAreTheProgramsValueTexts)
{
    const std::string project = EditedProject(GetParam());
    const auto doc = Open(project);
    const CSonarkData& list = doc->Objects();
    const bool extended = doc->IsExtended();
    // Only the "labplus" project is expected to be extended; this decides whether the strength
    // column appears.
    EXPECT_EQ(extended, std::string(GetParam()) == "labplus");

    const auto r = Cli({"list", project});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // One header line followed by one line per object.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(list.GetCount()) + 1) << r.out;
    std::vector<std::string> headers;
    // Header texts come from the program's string table, so the test follows whatever the table
    // holds; "In summary" is the only fixed text.
    for (int id : {StringId::columnId, StringId::columnName, StringId::columnDateTime, StringId::columnMeasurementType,
                   StringId::columnTime1, StringId::columnDistance, StringId::columnVelocity})
        headers.push_back(Utf8(Strings::Load(id)));
    if (extended) headers.push_back(Utf8(Strings::Load(StringId::columnStrength)));
    headers.push_back("In summary");
    EXPECT_TRUE(HoldsCells(lines[0], headers));

    // Each date cell is the date picture and the time picture of the same code, joined by one
    // space.
    const SDateTimePictures pictures = DateTimePicturesOfCode(kDateFormatCode);
    for (int i = 0; i < list.GetCount(); ++i) {
        const TObject& o = list.At(i);
        std::vector<std::string> cells = {std::to_string(o.objectId),
                                          Utf8(o.name),
                                          Utf8(DateTime::FormatLocal(o.dateTime, pictures.date) + u" " +
                                               DateTime::FormatLocal(o.dateTime, pictures.time)),
                                          Utf8(MeasurementTypeText(list, i, false, true)),
                                          Utf8(Time1Text(list, i, false, true)),
                                          Utf8(DistanceText(list, i, false, true)),
                                          Utf8(VelocityText(list, i, false, true))};
        if (extended) cells.push_back(Utf8(StrengthText(list, i, false, true)));
        // Objects outside the summary get an empty cell, which HoldsCells skips, so their row must
        // end at the previous cell.
        cells.push_back(o.inSummary ? "yes" : "");
        EXPECT_TRUE(HoldsCells(lines[static_cast<std::size_t>(i) + 1], cells)) << "object " << i;
    }
    EXPECT_TRUE(Contains(r.out, Utf8(kEditedName)));
    // Object 2 was switched to feet, so a distance in feet must appear.
    EXPECT_TRUE(Contains(r.out, " ft"));

    const auto info = Cli({"info", project});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    // info prints its header, a blank line, and then exactly the list output.
    EXPECT_TRUE(info.out.size() > r.out.size() && info.out.ends_with("\n\n" + r.out)) << info.out;
    EXPECT_TRUE(Contains(info.out, "Objects: 5 (as downloaded: 5)\n"));
}

// One basic project and one extended project.
INSTANTIATE_TEST_SUITE_P(Projects, CliObjectTableTest, ::testing::Values("lab", "labplus"));

// Every object has the same keys whatever its version; the fields a basic
// object lacks are null. Each value carries the stored integer, the number
// in the unit shown and the program's text.
TEST_F(CliObjectsTest, JsonViewHasTheSameKeysForEveryVersion)
{
    const std::string basic = EditedProject("lab", "basic.zvl");
    const std::string extended = EditedProject("labplus", "extended.zvl");
    const auto basicJson = Json(Cli({"list", basic, "--json"}));
    const auto extendedJson = Json(Cli({"list", extended, "--json"}));
    ASSERT_EQ(basicJson["objects"].size(), 5u);
    ASSERT_EQ(extendedJson["objects"].size(), 5u);
    // Keys returns keys in document order, so this checks the order of the top-level keys, not
    // just their presence.
    EXPECT_EQ(Keys(basicJson), (std::vector<std::string>{"file", "extended", "count", "objects"}));
    EXPECT_EQ(basicJson["extended"], false);
    EXPECT_EQ(extendedJson["extended"], true);
    const auto keys = Keys(extendedJson["objects"][0]);
    // Every object in both projects must have the same key list, in the same order, as the first
    // extended object.
    for (const auto& o : basicJson["objects"]) EXPECT_EQ(Keys(o), keys);
    for (const auto& o : extendedJson["objects"]) EXPECT_EQ(Keys(o), keys);
    // Fields that only extended objects carry are null in the basic project and nested objects in
    // the extended one.
    for (const char* key : {"temperature", "strength", "strengthUnit", "curve", "rebound"}) {
        EXPECT_TRUE(basicJson["objects"][0][key].is_null()) << key;
        EXPECT_TRUE(extendedJson["objects"][0][key].is_object()) << key;
    }

    // info shows the same objects under the project's own facts.
    const auto info = Json(Cli({"info", extended, "--json"}));
    EXPECT_EQ(Keys(info), (std::vector<std::string>{"file", "writerVersion", "kind", "extended", "count",
                                                     "downloadedCount", "curves", "objects"}));
    EXPECT_EQ(info["kind"], 2);
    EXPECT_EQ(info["count"], 5);
    EXPECT_EQ(info["downloadedCount"], 5);
    // The number of curves must match what the stored file holds, not what the document reports.
    EXPECT_EQ(info["curves"].size(), Image(extended)->curves.size());
    EXPECT_EQ(info["objects"], extendedJson["objects"]);

    for (const std::string& project : {basic, extended}) {
        const auto doc = Open(project);
        const CSonarkData& list = doc->Objects();
        const auto objects = Json(Cli({"list", project, "--json"}))["objects"];
        const SDateTimePictures pictures = DateTimePicturesOfCode(kDateFormatCode);
        for (int i = 0; i < list.GetCount(); ++i) {
            SCOPED_TRACE(project + " object " + std::to_string(i));
            const TObject& o = list.At(i);
            // The JSON objects are expected in the same order as the document's list.
            const auto& v = objects[static_cast<std::size_t>(i)];
            EXPECT_EQ(v["id"], o.objectId);
            EXPECT_EQ(v["guid"], Utf8(o.guid.ToString()));
            EXPECT_EQ(v["name"], Utf8(o.name));
            EXPECT_EQ(v["dateTime"]["stored"], o.dateTime);
            // The ISO text with its offset, converted back to seconds since 1970 UTC, must equal
            // the stored value.
            EXPECT_EQ(IsoSeconds(v["dateTime"]["value"]), o.dateTime);
            EXPECT_EQ(v["dateTime"]["text"], Utf8(DateTimeText(o.dateTime, pictures)));
            EXPECT_EQ(v["measurementType"]["stored"], o.measurementType);
            EXPECT_EQ(v["measurementType"]["text"], Utf8(MeasurementTypeText(list, i, false, true)));
            EXPECT_EQ(v["time1"]["stored"], o.time1);
            EXPECT_DOUBLE_EQ(v["time1"]["value"].get<double>(), list.GetTime1Us(i));
            // The UTF-8 bytes of "µs".
            EXPECT_EQ(v["time1"]["unit"], "\xC2\xB5s");
            EXPECT_EQ(v["time1"]["text"], Utf8(Time1Text(list, i, false, true)));
            EXPECT_EQ(v["distance"]["stored"], o.distance);
            EXPECT_DOUBLE_EQ(v["distance"]["value"].get<double>(), list.GetDistance(i, false));
            // The unit follows each object's own unit system, so object 2 reports "ft".
            EXPECT_EQ(v["distance"]["unit"], o.unitSystem == 1 ? "ft" : "m");
            EXPECT_EQ(v["distance"]["text"], Utf8(DistanceText(list, i, false, true)));
            EXPECT_EQ(v["velocity"]["stored"], o.velocity);
            EXPECT_DOUBLE_EQ(v["velocity"]["value"].get<double>(), list.GetVelocity(i, false));
            EXPECT_EQ(v["velocity"]["unit"], o.unitSystem == 1 ? "ft/s" : "m/s");
            EXPECT_EQ(v["velocity"]["text"], Utf8(VelocityText(list, i, false, true)));
            EXPECT_EQ(v["correctionFactor"]["stored"], o.correctionFactor);
            EXPECT_EQ(v["inSummary"], o.inSummary != 0);
            EXPECT_EQ(v["samples"], o.waveform.size());
            EXPECT_EQ(v["probe"]["hz"], ProbeFrequencyHz(list, i));
            // Fields that only an extended project carries are compared for extended projects
            // only.
            if (!doc->IsExtended()) continue;
            EXPECT_EQ(v["strength"]["stored"], o.compressiveStrength);
            EXPECT_EQ(v["strength"]["text"], Utf8(StrengthText(list, i, false, true)));
            EXPECT_EQ(v["curve"]["name"], Utf8(o.curve.name));
            EXPECT_EQ(v["temperature"]["stored"], o.temperature);
        }
    }
}

// --ids takes IDs and ranges; --since and --until narrow by the measuring
// time (a time without seconds reaches to the end of its minute, as the
// table shows it). An ID or range that no object has is a usage error that
// names it; a date that does not exist is one too.
TEST_F(CliObjectsTest, ObjectsAreChosenByIdRangesAndDates)
{
    // The date cases below assume the objects have IDs 1 to 6, which the size check on dateOf and
    // the lookup of ID 3 depend on.
    const std::string project = Download({"--objects", "6", "--samples", "8"}, "p.zvl");
    const auto doc = Open(project);
    const CSonarkData& list = doc->Objects();
    ASSERT_EQ(list.GetCount(), 6);
    std::map<long long, std::int64_t> dateOf;
    for (int i = 0; i < list.GetCount(); ++i) dateOf[list.At(i).objectId] = list.At(i).dateTime;
    ASSERT_EQ(dateOf.size(), 6u);
    const std::int64_t third = dateOf[3];
    // IDs in the order `list` shows them, chosen by a rule.
    const auto Where = [&list](const std::function<bool(const TObject&)>& chosen) {
        std::vector<long long> ids;
        for (int i = 0; i < list.GetCount(); ++i)
            if (chosen(list.At(i))) ids.push_back(list.At(i).objectId);
        return ids;
    };
    // The set only filters; the order still comes from the list.
    const auto Ids = [&Where](std::set<long long> wanted) {
        return Where([&wanted](const TObject& o) { return wanted.count(o.objectId) > 0; });
    };

    const struct {
        std::vector<std::string> options;
        std::vector<long long> ids;
    } chosen[] = {
        {{}, Ids({1, 2, 3, 4, 5, 6})},
        {{"--ids", "2-4,6"}, Ids({2, 3, 4, 6})},
        {{"--ids", "5"}, Ids({5})},
        {{"--ids", "1-100"}, Ids({1, 2, 3, 4, 5, 6})},
        {{"--since", LocalText(third, "%Y-%m-%dT%H:%M:%S")},
         Where([third](const TObject& o) { return o.dateTime >= third; })},
        {{"--until", LocalText(third, "%Y-%m-%dT%H:%M")},
         Where([third](const TObject& o) { return o.dateTime / 60 <= third / 60; })},
        {{"--since", LocalText(third, "%Y-%m-%d"), "--until", LocalText(third + 86400, "%Y-%m-%d")},
         Ids({1, 2, 3, 4, 5, 6})},
        {{"--ids", "1-4", "--since", UtcText(third) + "Z"},
         Where([third](const TObject& o) { return o.objectId <= 4 && o.dateTime >= third; })},
    };
    for (const auto& c : chosen) {
        std::string options;
        for (const std::string& o : c.options) options += o + " ";
        // The options are joined into one string only for the failure message.
        EXPECT_EQ(ListedIds(project, c.options), c.ids) << options;
    }

    const struct {
        std::vector<std::string> options;
        const char* says;
    } refused[] = {
        {{"--ids", "9"}, "There is no object with ID 9 in the project."},
        {{"--ids", "2,7-9"}, "There is no object with an ID from 7 to 9 in the project."},
        {{"--ids", "4-2"}, "--ids takes object IDs and ranges"},
        {{"--ids", "2,"}, "--ids takes object IDs and ranges"},
        {{"--ids", "x"}, "--ids takes object IDs and ranges"},
        {{"--since", "2024-02-30"}, "--since takes a date"},
        {{"--until", "yesterday"}, "--until takes a date"},
    };
    for (const auto& c : refused) {
        // Each refused option is tried with all three choosing commands: list takes no -o
        // (resize(2) drops it), and extract writes a .zvl.
        for (const char* command : {"list", "export-csv", "extract"}) {
            std::vector<std::string> args = {command, project, "-o", File("out.csv")};
            if (std::string(command) == "list") args.resize(2);
            if (std::string(command) == "extract") args.back() = File("out.zvl");
            args.insert(args.end(), c.options.begin(), c.options.end());
            const auto r = Cli(args);
            // c.options[1] is the value of the refused option, which identifies the case.
            EXPECT_EQ(r.exitCode, 2) << command << " " << c.options[1];
            // Each message starts with the program name and the command, each followed by ": ".
            EXPECT_TRUE(Contains(r.err, std::string("sonarklink-cli: ") + command + ": " + c.says)) << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out;
        }
    }
    // None of the refused runs may create an output file.
    EXPECT_FALSE(std::filesystem::exists(File("out.csv")));
    EXPECT_FALSE(std::filesystem::exists(File("out.zvl")));

    // The same choice for the export and extract.
    const auto exported = Cli({"export-csv", project, "-o", File("part.csv"), "--ids", "2-3,5", "--json"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(Json(exported)["objects"], 3);
    const auto extracted = Cli({"extract", project, "-o", File("part.zvl"), "--ids", "2-3,5", "--json"});
    ASSERT_EQ(extracted.exitCode, 0) << extracted.err;
    // Reading the extracted file back through list proves the chosen objects arrived, in list
    // order.
    EXPECT_EQ(ListedIds(File("part.zvl"), {}), Ids({2, 3, 5}));
    // A choice by date that holds nothing writes nothing and says so, with
    // the same status in every command that chooses.
    for (const char* command : {"list", "export-csv", "extract"}) {
        // One day before the third object's date, no object qualifies; list gets no -o, but its
        // would-be file is still checked for absence.
        std::vector<std::string> args = {command, project, "--until", LocalText(third - 86400, "%Y-%m-%d")};
        const std::string out = File(std::string("none.") + (std::string(command) == "extract" ? "zvl" : "csv"));
        if (std::string(command) != "list") args.insert(args.end(), {"-o", out});
        const auto none = Cli(args);
        EXPECT_EQ(none.exitCode, 1) << command;
        EXPECT_TRUE(Contains(none.err, Utf8(Strings::Load(StringId::nothingChosen)))) << command << none.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << command;
    }
}

// The new project holds the chosen objects as edited and as downloaded,
// their summary membership and exactly the curves they use; the source
// stays as it was, and nothing is replaced unasked.
TEST_F(CliObjectsTest, ExtractedProjectReadsBackWithItsObjectsCurvesAndSummary)
{
    const std::string project = EditedProject("labplus");
    // The source bytes are kept to prove that extract leaves the source file untouched.
    const std::string before = ReadAll(project);
    const auto sourceImage = Image(project);
    const SProjectImage& source = *sourceImage;
    // Maps each object ID to its index in the stored source, so extracted objects can be matched
    // whatever their order.
    std::map<long long, int> indexOf;
    for (int i = 0; i < source.objects.GetCount(); ++i) indexOf[source.objects.At(i).objectId] = i;
    // The renamed object and the one in the summary.
    const long long renamed = source.objects.At(0).objectId;
    const long long summed = source.objects.At(1).objectId;
    const std::string ids = std::to_string(renamed) + "," + std::to_string(summed);

    const std::string part = File("part.zvl");
    const auto r = Cli({"extract", project, "-o", part, "--ids", ids, "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto report = Json(r);
    EXPECT_EQ(report["project"], project);
    EXPECT_EQ(report["file"], part);
    EXPECT_EQ(report["objects"], 2);
    EXPECT_EQ(report["downloadedObjects"], 2);
    EXPECT_EQ(report["inSummary"], 1);
    // The source must be byte-for-byte the same after the extract.
    EXPECT_EQ(ReadAll(project), before);

    const auto partImage = Image(part);
    const SProjectImage& image = *partImage;
    EXPECT_EQ(image.kind, source.kind);
    // The file must carry both the edited objects and the copy as downloaded, each holding the two
    // chosen objects.
    ASSERT_TRUE(image.hasObjects && image.hasOriginal);
    ASSERT_EQ(image.objects.GetCount(), 2);
    ASSERT_EQ(image.original.GetCount(), 2);
    std::set<std::u16string> used;
    for (int i = 0; i < image.objects.GetCount(); ++i) {
        const TObject& o = image.objects.At(i);
        const TObject& was = source.objects.At(indexOf.at(o.objectId));
        EXPECT_EQ(o.guid, was.guid);
        EXPECT_EQ(o.name, was.name);
        EXPECT_EQ(o.inSummary, was.inSummary);
        EXPECT_EQ(o.dateTime, was.dateTime);
        EXPECT_EQ(o.waveform, was.waveform);
        // Only objects with a curve type other than ctNone count as using a curve.
        if (o.curve.type != ctNone) used.insert(o.curve.name);
    }
    // The downloaded copy keeps the name the instrument gave.
    for (int i = 0; i < image.original.GetCount(); ++i) {
        if (image.original.At(i).objectId != renamed) continue;
        EXPECT_NE(image.original.At(i).name, kEditedName);
    }
    std::set<std::u16string> curves;
    for (const TConvCurve& c : image.curves) curves.insert(c.name);
    // The new file holds exactly the curves its objects use, no more and no fewer.
    EXPECT_EQ(curves, used);
    std::vector<std::string> names;
    for (const std::u16string& n : used) names.push_back(Utf8(n));
    // names follows the set's order (by UTF-16 code units), so the report must list curves in that
    // sorted order.
    EXPECT_EQ(report["curves"], names);

    // The document opens it and finds the summary member.
    const auto doc = Open(part);
    EXPECT_EQ(doc->Objects().GetCount(), 2);
    // The summary membership survives the extract: exactly one member.
    EXPECT_EQ(doc->Summary().GetMemberCount(), 1);

    // Without --overwrite, an existing output is refused with status 2 and a hint naming the
    // option.
    const auto again = Cli({"extract", project, "-o", part, "--ids", ids});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_TRUE(Contains(again.err, "--overwrite")) << again.err;
    // Writing over the source itself is refused even with --overwrite, and the source stays
    // unchanged.
    const auto over = Cli({"extract", project, "-o", project, "--overwrite"});
    EXPECT_EQ(over.exitCode, 2);
    EXPECT_EQ(ReadAll(project), before);
    // With --overwrite, a different existing file is replaced; here it ends up holding one object.
    EXPECT_EQ(Cli({"extract", project, "-o", part, "--ids", std::to_string(summed), "--overwrite"}).exitCode, 0);
    EXPECT_EQ(Image(part)->objects.GetCount(), 1);
}

// --utf8 is the same text as the program's UTF-16 export, without a byte
// order mark; "-o -" writes either to standard output.
TEST_F(CliObjectsTest, ExportInUtf8AndToStandardOutputHoldsTheSameText)
{
    const std::string project = EditedProject("labplus");
    ASSERT_EQ(Cli({"export-csv", project, "-o", File("wide.csv")}).exitCode, 0);
    ASSERT_EQ(Cli({"export-csv", project, "-o", File("narrow.csv"), "--utf8"}).exitCode, 0);
    const std::string wide = ReadAll(File("wide.csv"));
    const std::string narrow = ReadAll(File("narrow.csv"));
    ASSERT_GE(wide.size(), 2u);
    // FF FE is the UTF-16 little-endian byte order mark.
    ASSERT_EQ(wide.substr(0, 2), "\xFF\xFE");
    ASSERT_EQ(wide.size() % 2, 0u);
    std::u16string text;
    // Decoding starts after the mark and reads each pair low byte first, so bytes 0x41 0x00 become
    // u'A'.
    for (std::size_t i = 2; i < wide.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(wide[i]) |
                                             (static_cast<unsigned char>(wide[i + 1]) << 8)));
    // The whole UTF-8 file must equal the decoded UTF-16 text byte for byte.
    EXPECT_TRUE(narrow == Utf8(text)) << "the UTF-8 export differs from the UTF-16 one";
    EXPECT_NE(narrow.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_TRUE(Contains(narrow, Utf8(kEditedName)));

    const auto toStdout = Cli({"export-csv", project, "-o", "-"});
    EXPECT_EQ(toStdout.exitCode, 0) << toStdout.err;
    // "-o -" writes the same bytes as the file export, byte order mark included.
    EXPECT_TRUE(toStdout.out == wide);
    const auto utf8Stdout = Cli({"export-csv", project, "-o", "-", "--utf8"});
    EXPECT_EQ(utf8Stdout.exitCode, 0) << utf8Stdout.err;
    EXPECT_TRUE(utf8Stdout.out == narrow);
    // When writing UTF-8 to standard output, no "Creating" message may appear on standard error.
    EXPECT_FALSE(Contains(utf8Stdout.err, "Creating"));
}

}  // namespace
