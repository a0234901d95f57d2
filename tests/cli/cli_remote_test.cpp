// sonarklink-cli driving the instrument remotely: a series of readings
// logged into a project (each a new object, or into one object), Ctrl+C in
// the middle of a series, and the measurement settings changed with the live
// view's checks, seen in the virtual instrument's own state file.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <set>
#include <thread>

#include "Bytes.h"
#include "CliFixture.h"
#include "Model.h"
#include "StateFile.h"
#include "data/SonarkDoc.h"
#include "support/ScriptedUi.h"

namespace {

using clitest::CliTest;
using clitest::Contains;
using clitest::Json;
using clitest::Keys;
using clitest::ReadAll;
using testsupport::SimProcess;
namespace fs = std::filesystem;
namespace offset = sim::settings;

class CliRemoteTest : public CliTest {
protected:
    std::unique_ptr<CSonarkDoc> Open(const std::string& project)
    {
        auto doc = std::make_unique<CSonarkDoc>(CurveFolder(), ui_);
        EXPECT_TRUE(doc->OpenReadOnly(Text::FromUtf8(project)));
        return doc;
    }

    /// The instrument's state as the simulator saved it.
    sim::InstrumentState State() const { return sim::LoadState(StatePath()); }
    std::string StatePath() const { return File("lab.state"); }

    testsupport::ScriptedUi ui_;
};

// How many times `text` holds `part`.
std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Three readings one second apart become three objects, saved as they come;
// a series into a project that holds objects starts a new object on the
// instrument (continuing the instrument's last one would give the reading
// the ID of an object the project holds) and then adds to it.
TEST_F(CliRemoteTest, ReadingsAreLoggedIntoTheProject)
{
    SimProcess sim({"--objects", "2", "--samples", "16", "--state", StatePath()});
    const std::string project = File("log.zvl");
    const auto series = Cli({"--device", sim.PtyPath(), "read", "-o", project, "--count", "3", "--interval", "1",
                             "--samples", "200", "--json"});
    ASSERT_EQ(series.exitCode, 0) << series.err;
    const auto report = Json(series);
    EXPECT_EQ(Keys(report), (std::vector<std::string>{"file", "requested", "taken", "objects", "readings"}));
    EXPECT_EQ(report["file"], project);
    EXPECT_EQ(report["requested"], 3);
    EXPECT_EQ(report["taken"], 3);
    EXPECT_EQ(report["objects"], 3);
    ASSERT_EQ(report["readings"].size(), 3u);
    std::set<long long> reportedIds;
    for (const auto& reading : report["readings"]) {
        EXPECT_EQ(Keys(reading), (std::vector<std::string>{"objectId", "samples", "updated", "time"}));
        EXPECT_EQ(reading["samples"], 200);
        EXPECT_EQ(reading["updated"], false);
        reportedIds.insert(reading["objectId"].get<long long>());
    }
    EXPECT_EQ(reportedIds.size(), 3u);

    {
        const auto doc = Open(project);
        const CSonarkData& list = doc->Objects();
        ASSERT_EQ(list.GetCount(), 3);
        std::set<long long> ids;
        std::set<std::u16string> guids;
        for (int i = 0; i < 3; ++i) {
            ids.insert(list.At(i).objectId);
            guids.insert(list.At(i).guid.ToString());
            EXPECT_EQ(list.At(i).waveform.size(), 200u);
        }
        EXPECT_EQ(ids, reportedIds);
        EXPECT_EQ(guids.size(), 3u);
        // The newest first, as in the live view; the series took its time.
        EXPECT_GE(list.At(0).dateTime, list.At(2).dateTime + 1);
    }

    const std::size_t instrumentObjects = State().objects.size();
    const auto same = Cli({"--device", sim.PtyPath(), "read", "-o", project, "--count", "2", "--same-object"});
    ASSERT_EQ(same.exitCode, 0) << same.err;
    const auto doc = Open(project);
    ASSERT_EQ(doc->Objects().GetCount(), 4);
    const std::vector<std::string> lines = {same.out.substr(0, same.out.find('\n')),
                                            same.out.substr(same.out.find('\n') + 1)};
    EXPECT_TRUE(Contains(lines[0], " with 1024 samples added; 4 objects saved to " + project)) << same.out;
    EXPECT_TRUE(Contains(lines[1], " with 1024 samples updated; 4 objects saved to " + project)) << same.out;
    EXPECT_EQ(doc->Objects().At(0).waveform.size(), 1024u);
    // The instrument started one object for the series and added to it.
    EXPECT_EQ(State().objects.size(), instrumentObjects + 1);
}

// Ctrl+C while a reading of a series is under way: the readings taken so
// far stay in a project that opens, no temporary file is left beside it,
// the status is 130, and the instrument answers the next command.
// What the instrument cannot do, or a choice that means nothing, is
// refused, not ignored; nothing is read and no project written.
TEST_F(CliRemoteTest, AveragingWithoutTheFirmwareAndAnIntervalWithoutACountAreRefused)
{
    SimProcess sim({"--model", "lab", "--firmware", "2.1.0"});
    const std::string project = File("p.zvl");
    const auto average = Cli({"--device", sim.PtyPath(), "read", "-o", project, "--average"});
    EXPECT_EQ(average.exitCode, 2);
    EXPECT_TRUE(Contains(average.err, "--average needs firmware 2.2.0 or later")) << average.err;
    const auto interval = Cli({"--device", sim.PtyPath(), "read", "-o", project, "--interval", "5"});
    EXPECT_EQ(interval.exitCode, 2);
    EXPECT_TRUE(Contains(interval.err, "--interval needs --count")) << interval.err;
    EXPECT_FALSE(std::filesystem::exists(project));
}

TEST_F(CliRemoteTest, CtrlCDuringASeriesLeavesAValidProject)
{
    SimProcess sim({"--objects", "1", "--samples", "16", "--pace"});
    const std::string project = File("log.zvl");
    // The second reading request is on the line: the first reading is saved.
    const auto interrupt = [](pid_t pid, const fs::path& err) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Count(ReadAll(err), " > C8 05 ") < 2 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill(pid, SIGINT);
    };
    const auto r = Cli({"--trace", "--device", sim.PtyPath(), "read", "-o", project, "--count", "50", "--samples",
                        "4000"},
                       interrupt);
    EXPECT_EQ(r.exitCode, 130) << r.err;
    const std::size_t saved = Count(r.out, " samples added; ");
    EXPECT_GE(saved, 1u) << r.out;
    EXPECT_LT(saved, 50u);
    EXPECT_TRUE(Contains(r.err, "sonarklink-cli: Stopped after " + std::to_string(saved) + " of 50 readings; they are saved in " +
                                    project + "."))
        << r.err;
    EXPECT_EQ(Open(project)->Objects().GetCount(), static_cast<int>(saved));
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "log.zvl" || name == "cli.out" || name == "cli.err" || entry.is_directory()) << name;
    }

    // The instrument may still be sending what was asked; it answers again.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    clitest::SCliResult again;
    do {
        again = Cli({"--device", sim.PtyPath(), "settings", "get"});
    } while (again.exitCode != 0 && std::chrono::steady_clock::now() < end);
    EXPECT_EQ(again.exitCode, 0) << again.err;
}

// What `settings set` changes is what the instrument keeps; a refused
// value sends nothing, and the whole command is refused with it.
TEST_F(CliRemoteTest, SettingsSetIsWhatTheInstrumentKeeps)
{
    SimProcess sim({"--objects", "1", "--state", StatePath()});
    const auto Set = [&](std::vector<std::string> assignments) {
        std::vector<std::string> args = {"--device", sim.PtyPath(), "settings", "set"};
        args.insert(args.end(), assignments.begin(), assignments.end());
        args.push_back("--json");
        return Cli(args);
    };
    const auto set = Set({"distance=0.25", "amplitude=500V", "gain=100x", "pulse-width=20", "correction-factor=1.05",
                          "strength-unit=psi", "curve-slot=2"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const auto report = Json(set);
    EXPECT_EQ(report["written"], true);
    EXPECT_EQ(report["model"], "Lab+");
    sim::Bytes s = State().settings;
    EXPECT_EQ(sim::Get32(&s[offset::kDistance]), 25000u);
    EXPECT_EQ(sim::Get32(&s[offset::kVelocity]), 0u);  // the instrument measures it
    EXPECT_EQ(s[offset::kAmplitude], 3);
    EXPECT_EQ(s[offset::kGain], 11);  // 100x on a Lab+
    EXPECT_EQ(sim::Get16(&s[offset::kPulseLength]), 200);
    EXPECT_EQ(sim::Get16(&s[offset::kCorrection]), 105);
    EXPECT_EQ(s[offset::kStrengthUnit], 3);
    EXPECT_EQ(s[offset::kCurveIndex], 1);
    for (const char* name : {"distance", "amplitude", "gain", "pulse-width", "correction-factor", "strength-unit",
                             "curve-slot"})
        EXPECT_NE(std::find(report["changed"].begin(), report["changed"].end(), name), report["changed"].end())
            << name;
    EXPECT_EQ(report["settings"]["distance"]["stored"], 25000);
    EXPECT_EQ(report["settings"]["distance"]["value"], 0.25);
    EXPECT_EQ(report["settings"]["gain"]["value"], "100x");
    EXPECT_EQ(report["settings"]["curveSlot"]["value"], 2);

    // Units first: three feet, then a velocity in feet per second.
    ASSERT_EQ(Set({"distance=3", "units=ft"}).exitCode, 0);
    s = State().settings;
    EXPECT_EQ(s[offset::kUnitSystem], 1);
    EXPECT_EQ(sim::Get32(&s[offset::kDistance]), 91440u);  // 3 ft in 1e-5 m
    ASSERT_EQ(Set({"velocity=4000"}).exitCode, 0);
    s = State().settings;
    EXPECT_EQ(sim::Get32(&s[offset::kVelocity]), 121920u);  // 4000 ft/s in 0.01 m/s
    EXPECT_EQ(sim::Get32(&s[offset::kDistance]), 0u);

    const auto unchanged = Set({"velocity=4000"});
    ASSERT_EQ(unchanged.exitCode, 0) << unchanged.err;
    EXPECT_EQ(Json(unchanged)["written"], false);
    EXPECT_TRUE(Json(unchanged)["changed"].empty());

    const sim::Bytes before = State().settings;
    const struct {
        std::vector<std::string> assignments;
        std::string says;
    } refused[] = {
        {{"units=m", "distance=11"}, "distance=11: Value out of range! Valid range: 0.000 .. 10.000"},
        {{"distance=32.809"}, "distance=32.809: Value out of range! Valid range: 0.000 .. 32.808"},
        {{"velocity=32809"}, "velocity=32809: Value out of range! Valid range: 0 .. 32808"},
        {{"correction-factor=0.69"}, "correction-factor=0.69: Value out of range! Valid range: 0.7 .. 1.3"},
        {{"pulse-width=0.5"}, "pulse-width=0.5: Value out of range! Valid range: 1.0 .. 100.0"},
        {{"gain=3x"}, "gain=3x: 3x is not a value of gain; it takes 1x, 2x, 5x, 10x, 20x, 50x, 100x, 200x, 500x, "
                      "1000x, auto."},
        {{"curve-slot=6"}, "curve-slot=6: 6 is not a value of curve-slot; it takes 1, 2, 3, 4, 5."},
        {{"bogus=1"}, "there is no setting bogus"},
        {{"distance=1", "velocity=1"}, "distance or velocity, not both"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> args = {"--device", sim.PtyPath(), "settings", "set"};
        args.insert(args.end(), c.assignments.begin(), c.assignments.end());
        const auto r = Cli(args);
        EXPECT_EQ(r.exitCode, 2) << c.says;
        EXPECT_TRUE(Contains(r.err, "sonarklink-cli: settings: " + c.says)) << r.err;
        EXPECT_TRUE(State().settings == before) << c.says;
    }

    // get shows what the instrument holds.
    const auto get = Cli({"--device", sim.PtyPath(), "settings", "get", "--json"});
    ASSERT_EQ(get.exitCode, 0) << get.err;
    const auto shown = Json(get)["settings"];
    EXPECT_EQ(shown["units"]["value"], "ft");
    EXPECT_EQ(shown["velocity"]["stored"], 121920);
    EXPECT_NEAR(shown["velocity"]["value"].get<double>(), 4000.0, 0.01);
    EXPECT_EQ(shown["pulseWidth"]["value"].get<double>(), 20.0);
    EXPECT_EQ(shown["correctionFactor"]["stored"], 105);
    EXPECT_EQ(shown["strengthUnit"]["value"], "psi");
}

// A Lab has neither a strength unit nor curve slots; its gain list is shorter.
TEST_F(CliRemoteTest, ALabRefusesTheLabPlusSettings)
{
    SimProcess sim({"--model", "lab", "--state", StatePath()});
    const sim::Bytes before = State().settings;
    for (const char* assignment : {"strength-unit=psi", "curve-slot=1", "gain=2x"}) {
        const auto r = Cli({"--device", sim.PtyPath(), "settings", "set", assignment});
        EXPECT_EQ(r.exitCode, 2) << assignment;
        EXPECT_TRUE(Contains(r.err, std::string("sonarklink-cli: settings: ") + assignment + ": ")) << r.err;
    }
    EXPECT_TRUE(State().settings == before);
    ASSERT_EQ(Cli({"--device", sim.PtyPath(), "settings", "set", "gain=100x"}).exitCode, 0);
    EXPECT_EQ(State().settings[offset::kGain], 2);  // 100x on a Lab
    const auto get = Cli({"--device", sim.PtyPath(), "settings", "get", "--json"});
    EXPECT_TRUE(Json(get)["settings"]["strengthUnit"].is_null());
    EXPECT_EQ(Json(get)["model"], "Lab");
}

}  // namespace
