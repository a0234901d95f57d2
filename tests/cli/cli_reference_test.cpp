// sonarklink-cli's outputs compared with those of the release before its
// JSON and settings were reworked (kept in tests/data/cli_reference): every
// JSON document holds the same members in the same order with the same
// values (a number may be written differently, 0 as 0.0, but must be the
// same number); every text output is the same byte for byte, but for one
// mended fault kept in the reference files since: "1 object", not
// "1 objects".
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>

#include "CliFixture.h"
#include "support/TimeZoneScope.h"

namespace {

using clitest::CliTest;
using clitest::ReadAll;
using testsupport::SimProcess;
using Json = nlohmann::ordered_json;

const std::string kReference = std::string(SONARK_TEST_DATA) + "/cli_reference/";
const std::string kGolden = std::string(SONARK_TEST_DATA) + "/golden/";

// Differences between `want` and `got` at JSON pointer `at`, one text each.
// Members at a pointer in `varying` change from run to run: only their kind
// is compared.
void Compare(const Json& want, const Json& got, const std::string& at, const std::set<std::string>& varying,
             std::vector<std::string>& faults)
{
    const auto fault = [&](const std::string& what) { faults.push_back((at.empty() ? "/" : at) + ": " + what); };
    if (want.is_number() && got.is_number()) {
        if (!varying.count(at) && want != got) fault(want.dump() + " is now " + got.dump());
        return;
    }
    if (want.type() != got.type()) return fault(std::string(want.type_name()) + " is now " + got.type_name());
    if (varying.count(at)) return;
    if (want.is_object()) {
        std::vector<std::string> wantKeys, gotKeys;
        for (const auto& [key, value] : want.items()) wantKeys.push_back(key);
        for (const auto& [key, value] : got.items()) gotKeys.push_back(key);
        if (wantKeys != gotKeys) return fault("members " + Json(wantKeys).dump() + " are now " + Json(gotKeys).dump());
        for (const std::string& key : wantKeys) Compare(want[key], got[key], at + "/" + key, varying, faults);
    } else if (want.is_array()) {
        if (want.size() != got.size())
            return fault(std::to_string(want.size()) + " elements are now " + std::to_string(got.size()));
        for (std::size_t i = 0; i < want.size(); ++i)
            Compare(want[i], got[i], at + "/" + std::to_string(i), varying, faults);
    } else if (want != got) {
        fault(want.dump() + " is now " + got.dump());
    }
}

void ExpectSameJson(const Json& want, const std::string& gotText, const std::set<std::string>& varying = {})
{
    const Json got = Json::parse(gotText, nullptr, false);
    ASSERT_FALSE(got.is_discarded()) << "not JSON:\n" << gotText;
    std::vector<std::string> faults;
    Compare(want, got, "", varying, faults);
    std::string shown;
    for (std::size_t i = 0; i < faults.size() && i < 10; ++i) shown += faults[i] + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " differences:\n" << shown;
}

Json ReferenceJson(const std::string& name)
{
    return Json::parse(ReadAll(kReference + name));
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (!text.empty() && text.back() == '\n') lines.push_back("");  // a final line end counts
    return lines;
}

// Text outputs are the same byte for byte, except the lines numbered (from
// 1) in `varying`, which hold a value of the run after the same name.
void ExpectSameText(const std::string& want, const std::string& got, const std::set<std::size_t>& varying = {})
{
    if (varying.empty()) {
        EXPECT_TRUE(want == got) << "now:\n" << got;  // (whole texts are too long to compare side by side)
        return;
    }
    const std::vector<std::string> wantLines = Lines(want), gotLines = Lines(got);
    ASSERT_EQ(wantLines.size(), gotLines.size()) << got;
    for (std::size_t i = 0; i < wantLines.size(); ++i) {
        if (varying.count(i + 1)) {
            const std::string name = wantLines[i].substr(0, wantLines[i].find(':'));
            EXPECT_EQ(gotLines[i].substr(0, gotLines[i].find(':')), name) << "line " << i + 1;
        } else {
            EXPECT_EQ(gotLines[i], wantLines[i]) << "line " << i + 1;
        }
    }
}

struct SProjectCase {
    const char* golden;
    std::set<std::string> varyingJson;  // JSON pointers
    std::string varyingText;            // the start of the text lines that vary ("" = none)
    int occurrence = 0;                 // which of them, from 1
};

// The number (from 1) of the `occurrence`th line that starts with `start`.
std::set<std::size_t> LineStartingWith(const std::string& text, const std::string& start, int occurrence)
{
    if (start.empty()) return {};
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(start, 0) == 0 && --occurrence == 0) return {i + 1};
    ADD_FAILURE() << "no line starts with " << start;
    return {};
}

class CliReferenceProjectTest : public CliTest, public ::testing::WithParamInterface<SProjectCase> {};

// The references were made with the path tests/data/golden/NAME.zvl, which
// the output repeats; here the path is absolute. They show every stored
// field: info --raw since info shows the objects as the program does.
TEST_P(CliReferenceProjectTest, RawInfoIsAsBefore)
{
    const SProjectCase& c = GetParam();
    const std::string file = kGolden + c.golden + ".zvl";
    const std::string shownAs = std::string("tests/data/golden/") + c.golden + ".zvl";
    for (const std::string prefix : {"info_", "info_nw_"}) {
        SCOPED_TRACE(prefix + c.golden);
        std::vector<std::string> args = {"info", file, "--raw"};
        if (prefix == "info_nw_") args.push_back("--no-waveform");
        const auto text = Cli(args);
        ASSERT_EQ(text.exitCode, 0) << text.err;
        std::string wantText = ReadAll(kReference + prefix + c.golden + ".txt");
        ASSERT_EQ(wantText.rfind("Project: " + shownAs + "\n", 0), 0u);
        wantText.replace(9, shownAs.size(), file);
        ExpectSameText(wantText, text.out, LineStartingWith(wantText, c.varyingText, c.occurrence));

        args.push_back("--json");
        const auto json = Cli(args);
        ASSERT_EQ(json.exitCode, 0) << json.err;
        Json want = ReferenceJson(prefix + c.golden + ".json");
        ASSERT_EQ(want["file"], shownAs);
        want["file"] = file;
        ExpectSameJson(want, json.out, c.varyingJson);
    }
}

// The objects as the program shows them (info: the table, and the JSON view
// of every object), as they were before the views were driven by the
// object fields' description: the references were made with the date and
// time format 0x0302 (dd.MM.yyyy H:mm) and the local time of UTC.
TEST_P(CliReferenceProjectTest, ObjectViewIsAsBefore)
{
    const SProjectCase& c = GetParam();
    const testsupport::TimeZoneScope utc("UTC0");  // the program inherits it
    SetSettings("DTFormat=770\n");
    const std::string file = kGolden + c.golden + ".zvl";
    const std::string shownAs = std::string("tests/data/golden/") + c.golden + ".zvl";

    const auto text = Cli({"info", file});
    const auto json = Cli({"info", file, "--json"});

    ASSERT_EQ(text.exitCode, 0) << text.err;
    std::string wantText = ReadAll(kReference + "view_" + c.golden + ".txt");
    ASSERT_EQ(wantText.rfind("Project: " + shownAs + "\n", 0), 0u);
    wantText.replace(9, shownAs.size(), file);
    ExpectSameText(wantText, text.out);

    ASSERT_EQ(json.exitCode, 0) << json.err;
    Json want = ReferenceJson("view_" + std::string(c.golden) + ".json");
    ASSERT_EQ(want["file"], shownAs);
    want["file"] = file;
    std::set<std::string> varying;
    for (const std::string& pointer : c.varyingJson)  // the same object in the view's list
        if (pointer.rfind("/objects/objects/", 0) == 0) varying.insert(pointer.substr(std::string("/objects").size()));
    // The view has since gained the survey's test point, last: null for
    // every object of these projects, which hold none.
    Json got = Json::parse(json.out, nullptr, false);
    ASSERT_TRUE(got.contains("objects")) << json.out;
    for (Json& object : got["objects"]) {
        ASSERT_TRUE(object.contains("testPoint"));
        EXPECT_TRUE(object["testPoint"].is_null());
        EXPECT_EQ(std::prev(object.end()).key(), "testPoint");
        object.erase("testPoint");
    }
    ExpectSameJson(want, got.dump(), varying);
}

// zero_guid_twice: the second object with the zero GUID gets a new one on
// every read.
INSTANTIATE_TEST_SUITE_P(Golden, CliReferenceProjectTest,
                         ::testing::Values(SProjectCase{"basic", {}, "", 0},
                                           SProjectCase{"current_extended", {}, "", 0},
                                           SProjectCase{"exact_current", {}, "", 0},
                                           SProjectCase{"hostile_dotdot", {}, "", 0},
                                           SProjectCase{"hostile_slash", {}, "", 0},
                                           SProjectCase{"v2000", {}, "", 0}, SProjectCase{"v2290", {}, "", 0},
                                           SProjectCase{"v2300", {}, "", 0},
                                           SProjectCase{"zero_guid_twice", {"/objects/objects/1/guid"},
                                                        "    guid: ", 2}),
                         [](const auto& info) { return std::string(info.param.golden); });

struct SIdentifyCase {
    const char* reference;
    std::vector<std::string> simOptions;
};

class CliReferenceIdentifyTest : public CliTest, public ::testing::WithParamInterface<SIdentifyCase> {};

// The port and the terminal's path are those of the run.
TEST_P(CliReferenceIdentifyTest, IdentifyIsAsBefore)
{
    SimProcess sim(GetParam().simOptions);
    const auto json = Cli({"--device", sim.PtyPath(), "identify", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    ExpectSameJson(ReferenceJson(std::string(GetParam().reference) + ".json"), json.out, {"/port", "/device"});
    const Json got = Json::parse(json.out);
    EXPECT_EQ(got["device"], sim.PtyPath());

    const auto text = Cli({"--device", sim.PtyPath(), "identify"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::string want = ReadAll(kReference + GetParam().reference + ".txt");
    ExpectSameText(want, text.out, {static_cast<std::size_t>(std::count(want.begin(), want.end(), '\n'))});
    EXPECT_TRUE(clitest::Contains(
        text.out, "Port:\tCOM" + std::to_string(got["port"].get<int>()) + " (" + sim.PtyPath() + ")\n"));
}

INSTANTIATE_TEST_SUITE_P(Models, CliReferenceIdentifyTest,
                         ::testing::Values(SIdentifyCase{"identify", {"--objects", "3", "--seed", "7"}},
                                           SIdentifyCase{"identify_lab",
                                                         {"--model", "lab", "--objects", "2", "--seed", "3"}}),
                         [](const auto& info) { return std::string(info.param.reference); });

// The slots of a fresh Lab+, then the curve folder they were kept in.
TEST_F(CliTest, CurveSlotsAndTheCurveLibraryAreAsBefore)
{
    SimProcess sim({"--objects", "3", "--seed", "7"});
    const auto slots = Cli({"--device", sim.PtyPath(), "curves", "read", "--json"});
    ASSERT_EQ(slots.exitCode, 0) << slots.err;
    ExpectSameJson(ReferenceJson("curves_read.json"), slots.out);
    const auto slotText = Cli({"--device", sim.PtyPath(), "curves", "read"});
    ExpectSameText(ReadAll(kReference + "curves_read.txt"), slotText.out);

    const struct {
        std::vector<std::string> args;
        const char* reference;
    } library[] = {
        {{"curve-lib", "list"}, "curvelib_list"},
        {{"curve-lib", "show", "Concrete"}, "curvelib_show"},
    };
    for (const auto& c : library) {
        SCOPED_TRACE(c.reference);
        const auto text = Cli(c.args);
        ASSERT_EQ(text.exitCode, 0) << text.err;
        ExpectSameText(ReadAll(kReference + c.reference + ".txt"), text.out);
        std::vector<std::string> args = c.args;
        args.push_back("--json");
        const auto json = Cli(args);
        ASSERT_EQ(json.exitCode, 0) << json.err;
        ExpectSameJson(ReferenceJson(std::string(c.reference) + ".json"), json.out);
    }
}

}  // namespace
