// sonarklink-cli for scripts: every instrument command's JSON read back
// field by field against what the virtual instrument then holds, and every
// failure as {"error": {code, status, message}} on standard output with the
// same exit status, said once.
#include <set>

#include "Bytes.h"
#include "CliFixture.h"
#include "Model.h"
#include "StateFile.h"
#include "base/DateTime.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

using clitest::CliTest;
using clitest::Contains;
using clitest::Json;
using clitest::Keys;
using clitest::Utf8;
using testsupport::SimProcess;
using Keys_t = std::vector<std::string>;

// The simulator started with --state writes what it holds to StatePath. State reloads that file,
// so a test can check the instrument after each command rather than trusting the CLI's report.
class CliJsonTest : public CliTest {
protected:
    std::string StatePath() const { return File("lab.state"); }
    sim::InstrumentState State() const { return sim::LoadState(StatePath()); }
};

// "2026-12-13T08:11:53+01:00"
bool IsIsoWithOffset(const std::string& text)
{
    // Only the shape is checked, not the ranges: exactly 25 characters (19 for date and time, 6
    // for the offset), nine fields parsed, and a sign of + or -.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, oh = 0, om = 0;
    char sign = 0;
    return text.size() == 25 &&
           std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &y, &mo, &d, &h, &mi, &s, &sign, &oh, &om) == 9 &&
           (sign == '+' || sign == '-');
}

// Each command that changes the instrument says what it did, and the
// instrument agrees.
TEST_F(CliJsonTest, InstrumentCommandsReportWhatTheyDid)
{
    SimProcess sim({"--objects", "3", "--samples", "16", "--serial", "777", "--state", StatePath()});
    // Run puts --device before the command and --json after it, so args[2] is the command name in
    // the failure message; it returns the parsed report.
    const auto Run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--device", sim.PtyPath()});
        args.push_back("--json");
        const auto r = Cli(args);
        EXPECT_EQ(r.exitCode, 0) << args[2] << "\n" << r.out << r.err;
        return Json(r);
    };

    const auto ports = Run({"ports"});
    ASSERT_FALSE(ports["ports"].empty());
    // Keys compares both the field names and their order, and the port's name follows from its
    // number: port 3 gives "COM3".
    const auto& port = ports["ports"].back();
    EXPECT_EQ(Keys(port), (Keys_t{"port", "name", "device"}));
    EXPECT_EQ(port["device"], sim.PtyPath());
    EXPECT_EQ(port["name"], "COM" + std::to_string(port["port"].get<int>()));

    const auto scan = Run({"scan"});
    EXPECT_EQ(scan["found"], 1);
    ASSERT_EQ(scan["ports"].size(), 1u);
    const auto& found = scan["ports"][0];
    // A found port carries the full identity as well as the outcome fields, in this fixed order.
    EXPECT_EQ(Keys(found), (Keys_t{"port", "name", "device", "outcome", "typeName", "model", "serialNumber",
                                   "firmwareVersion", "message"}));
    EXPECT_EQ(found["port"], port["port"]);
    EXPECT_EQ(found["device"], sim.PtyPath());
    EXPECT_EQ(found["outcome"], "found");
    EXPECT_EQ(found["typeName"], "Sonark Lab+");
    EXPECT_EQ(found["model"], "Lab+");
    EXPECT_EQ(found["serialNumber"], "777");
    // No --firmware is given, so 2.3.0 is what the simulator reports when none is set.
    EXPECT_EQ(found["firmwareVersion"], "2.3.0");

    const auto identity = Run({"identify"});
    EXPECT_EQ(identity["typeName"], "Sonark Lab+");
    EXPECT_EQ(identity["serialNumber"], "777");
    EXPECT_EQ(identity["firmwareVersion"], "2.3.0");
    EXPECT_EQ(identity["hardwareRevision"], "B");
    EXPECT_EQ(identity["signature"], "09020001");
    EXPECT_EQ(identity["model"], "Lab+");
    EXPECT_EQ(identity["labPlus"], true);
    EXPECT_EQ(identity["port"], port["port"]);
    EXPECT_EQ(identity["device"], sim.PtyPath());

    const auto clock = Run({"set-clock"});
    EXPECT_EQ(Keys(clock), (Keys_t{"clockSet", "model", "time"}));
    EXPECT_EQ(clock["clockSet"], true);
    EXPECT_EQ(clock["model"], "Lab+");
    EXPECT_TRUE(IsIsoWithOffset(clock["time"])) << clock["time"];
    // The state file confirms that the clock was set on the instrument itself, not just reported
    // as set.
    EXPECT_TRUE(State().clockSet);

    const Keys_t checkKeys = {"clockSet", "structureChanged", "deletedAfterStructureChange"};
    const std::string project = File("p.zvl");
    // A first download to a new file reports mode "new". clockSet is true here too, so the
    // download also sets the clock.
    const auto download = Run({"download", "-o", project});
    EXPECT_EQ(Keys(download), (Keys_t{"file", "mode", "downloaded", "objects", "complete", "clockSet",
                                      "structureChanged", "deletedAfterStructureChange"}));
    EXPECT_EQ(download["file"], project);
    EXPECT_EQ(download["mode"], "new");
    EXPECT_EQ(download["downloaded"], 3);
    EXPECT_EQ(download["objects"], 3);
    EXPECT_EQ(download["complete"], true);
    EXPECT_EQ(download["clockSet"], true);
    EXPECT_EQ(download["structureChanged"], false);
    EXPECT_EQ(download["deletedAfterStructureChange"], false);
    // With --sync new, nothing already in the project is taken again: 0 objects downloaded, and
    // the project still has 3.
    const auto again = Run({"download", "-o", project, "--append", "--sync", "new"});
    EXPECT_EQ(again["mode"], "append");
    EXPECT_EQ(again["downloaded"], 0);
    EXPECT_EQ(again["objects"], 3);

    // --each writes one file per object, numbered after the -o name: each.csv gives each1.csv to
    // each3.csv, listed in the report.
    const auto exported = Run({"export-csv", project, "-o", File("each.csv"), "--each", "--utf8", "--raw"});
    EXPECT_EQ(exported["project"], project);
    EXPECT_EQ(exported["objects"], 3);
    EXPECT_EQ(exported["encoding"], "utf-8");
    EXPECT_EQ(exported["variant"], "raw");
    EXPECT_EQ(exported["files"], (Keys_t{File("each1.csv"), File("each2.csv"), File("each3.csv")}));
    for (const auto& file : exported["files"]) EXPECT_TRUE(std::filesystem::exists(file.get<std::string>()));

    const auto slots = Run({"curves", "read"});
    ASSERT_EQ(slots["slots"].size(), 5u);
    // JSON index k holds slot k+1, so index 3 below is slot 4, which starts out empty.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(slots["slots"][static_cast<std::size_t>(k)]["slot"], k + 1);
    EXPECT_EQ(slots["slots"][3]["empty"], true);
    const std::string name = slots["slots"][0]["name"];
    // The curve in slot 1 is uploaded by name to slot 4; reading back the same coefficients shows
    // that the curve's data arrived, not only its name.
    const auto upload = Run({"curves", "upload", "4", name});
    // Comparing with a parsed ordered_json checks the exact fields, their order and their values.
    EXPECT_EQ(upload, nlohmann::ordered_json::parse(R"({"action": "upload", "slots": [4], "curve": ")" + name + "\"}"));
    const auto filled = Run({"curves", "read"});
    EXPECT_EQ(filled["slots"][3]["name"], name);
    EXPECT_EQ(filled["slots"][3]["coefficients"], slots["slots"][0]["coefficients"]);
    const auto deleted = Run({"curves", "delete", "4"});
    // A deletion names no curve, so "curve" is null.
    EXPECT_EQ(deleted, nlohmann::ordered_json::parse(R"({"action": "delete", "slots": [4], "curve": null})"));
    EXPECT_EQ(Run({"curves", "read"})["slots"][3]["empty"], true);

    const auto reset = Run({"reset-counter", "--yes"});
    EXPECT_EQ(Keys(reset), (Keys_t{"counterReset", "clockSet", "structureChanged", "deletedAfterStructureChange"}));
    EXPECT_EQ(reset["counterReset"], true);
    // The counter is read as 32 bits from the instrument's settings bytes in the state file.
    EXPECT_EQ(sim::Get32(&State().settings[sim::settings::kObjectCounter]), 1u);

    const auto cleared = Run({"delete-all", "--yes"});
    EXPECT_EQ(Keys(cleared), (Keys_t{"deleted", "clockSet", "structureChanged", "deletedAfterStructureChange"}));
    EXPECT_EQ(cleared["deleted"], true);
    EXPECT_EQ(cleared["deletedAfterStructureChange"], false);
    // delete-all must leave no objects in the simulator's state.
    EXPECT_TRUE(State().objects.empty());

    // An empty instrument: what was done, and why it is no success.
    const auto empty = Cli({"--device", sim.PtyPath(), "download", "-o", File("q.zvl"), "--json"});
    EXPECT_EQ(empty.exitCode, 6);
    const auto report = Json(empty);
    EXPECT_EQ(report["downloaded"], 0);
    EXPECT_EQ(report["clockSet"], true);
    EXPECT_EQ(report["error"]["code"], "empty");
    EXPECT_EQ(report["error"]["status"], 6);
    EXPECT_EQ(report["error"]["message"], Utf8(Strings::Load(StringId::noObjectsOnInstrument)));
    EXPECT_FALSE(std::filesystem::exists(File("q.zvl")));
}

// A changed data structure: the download says that it saved the objects
// and then deleted them on the instrument.
TEST_F(CliJsonTest, DownloadTellsTheDeletionAfterAStructureChange)
{
    // --structure makes the simulator report a changed data structure, so after saving, the
    // download must delete the objects on the instrument.
    SimProcess sim({"--objects", "2", "--samples", "16", "--structure", "0x21,0x22", "--state", StatePath()});
    const auto r = Cli({"--device", sim.PtyPath(), "download", "-o", File("p.zvl"), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto report = Json(r);
    EXPECT_EQ(report["downloaded"], 2);
    EXPECT_EQ(report["structureChanged"], true);
    EXPECT_EQ(report["deletedAfterStructureChange"], true);
    EXPECT_TRUE(State().objects.empty());
}

// One expected failure: a label for the trace, the exit status, and the error code in the JSON.
struct SFailureCase {
    const char* what;
    int status;
    const char* code;
};

// Each failure once: with --json only in the document on standard output,
// without it once on standard error, beginning "sonarklink-cli:". The
// message names the file or device and says why.
TEST_F(CliJsonTest, FailuresHaveTheirStatusAndAreSaidOnce)
{
    // foreign answers with text that is no instrument; cut sends an oversized record, which gives
    // an incomplete download.
    SimProcess foreign({"--id-text", "hello"});
    SimProcess cut({"--objects", "3", "--samples", "16", "--fault-oversized", "17=40"});
    std::ofstream(File("junk.zvl")) << "no project";
    const std::string missing = File("ttyUSB7");
    const struct {
        SFailureCase expected;
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"usage", 2, "usage"}, {"list"}, "list: one project file is needed"},
        {{"unknown id", 2, "usage"}, {"list", File("junk.zvl"), "--ids", "x"}, "--ids takes object IDs"},
        {{"no project", 1, "failed"},
         {"info", File("junk.zvl")},
         File("junk.zvl") + ": " + Utf8(Strings::Load(StringId::notAProjectFile))},
        {{"no file", 1, "failed"}, {"list", File("none.zvl")}, File("none.zvl") + ": No such file or directory"},
        {{"no instrument", 3, "noInstrument"},
         {"--device", foreign.PtyPath(), "identify"},
         Utf8(Strings::Load(StringId::searchNoDevice))},
        {{"no port", 4, "portUnavailable"}, {"--device", missing, "set-clock"},
         "The device " + missing + " given with --device does not exist."},
        {{"cut download", 5, "incomplete"},
         {"--device", cut.PtyPath(), "download", "-o", File("cut.zvl")},
         Utf8(Text::ReplaceAll(Text::Format(Strings::Load(StringId::objectNotRead), {4}), u"\r\n", u"\n"))},
    };
    // Each case runs twice: with --json, where the error appears only in the JSON on standard
    // output, and without it, where the error appears once on standard error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.what);
        std::vector<std::string> args = c.args;
        args.push_back("--json");
        const auto json = Cli(args);
        EXPECT_EQ(json.exitCode, c.expected.status);
        const auto report = Json(json);
        EXPECT_EQ(report["error"]["code"], c.expected.code);
        EXPECT_EQ(report["error"]["status"], c.expected.status);
        EXPECT_TRUE(Contains(report["error"]["message"].get<std::string>(), c.says)) << report["error"]["message"];
        // With --json the message must not also appear on standard error.
        EXPECT_FALSE(Contains(json.err, "sonarklink-cli:")) << json.err;

        // The cut download saves cut.zvl with status 5. Without removing it, the second run would
        // be refused because the output file exists, giving status 2 instead of 5.
        std::filesystem::remove(File("cut.zvl"));
        const auto text = Cli(c.args);
        EXPECT_EQ(text.exitCode, c.expected.status);
        EXPECT_TRUE(Contains(text.err, "sonarklink-cli: ")) << text.err;
        std::size_t said = 0;
        // Searching again from at+1 counts every occurrence, so a message printed twice fails the
        // test.
        for (std::size_t at = text.err.find(c.says); at != std::string::npos; at = text.err.find(c.says, at + 1))
            ++said;
        EXPECT_EQ(said, 1u) << text.err;
    }
    // The incomplete download still reports what it saved.
    const auto partial = Json(Cli({"--device", cut.PtyPath(), "download", "-o", File("cut2.zvl"), "--json"}));
    EXPECT_EQ(partial["downloaded"], 3);
    EXPECT_EQ(partial["complete"], false);
}

}  // namespace
