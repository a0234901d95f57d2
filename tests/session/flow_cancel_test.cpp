// Stopping a download: at every point of the transfer the flow returns
// promptly, the open project and its file stay as they were, and the
// instrument keeps its objects and answers afterwards. Also what a download
// tells when it could not read everything, how its progress runs, and the
// warnings of a refused clock and of remote mode not left.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <atomic>
#include <thread>

#include "base/Text.h"
#include "resources/StringIds.h"
#include "session/FlowsFixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FlowCancelTest : public sessiontest::FlowsFixture {
protected:
    /// A saved project open in the document, as the user would have it.
    fs::path OpenProject()
    {
        const fs::path file = dir.Path() / "site.zvl";
        fs::copy_file(fs::path(SONARK_TEST_DATA) / "golden" / "v2300.zvl", file);
        EXPECT_TRUE(doc.Open(Text::FromUtf8(file.string())));
        return file;
    }

    /// Cancels the running flow `delay` after the first progress position
    /// at or past `position` (from another thread, as a user's click would
    /// come while the flow waits), and remembers when.
    void CancelAt(int position, std::chrono::milliseconds delay = 0ms)
    {
        progress.onProgress = [this, position, delay](int permille) {
            if (permille < position || canceller.joinable()) return;
            canceller = std::thread([this, delay] {
                std::this_thread::sleep_for(delay);
                cancelledAt = Clock::now();
                flows.Cancel();
            });
        };
    }

    void TearDown() override
    {
        if (canceller.joinable()) canceller.join();
    }

    std::thread canceller;
    std::atomic<Clock::time_point> cancelledAt{};
};

struct SCancelPoint {
    const char* name;
    std::vector<std::string> sim;
    int position;                     // progress position after which the user cancels ...
    std::chrono::milliseconds delay;  // ... this much later
};

class CancelPointTest : public FlowCancelTest, public ::testing::WithParamInterface<SCancelPoint> {};

// The replies are paced at the link rate, so the transfer takes seconds
// and the cancel lands inside it.
TEST_P(CancelPointTest, StoppedDownloadChangesNothing)
{
    const SCancelPoint& point = GetParam();
    Start(point.sim);
    const fs::path file = OpenProject();
    const std::string fileBefore = Bytes(file);
    const int objectsBefore = doc.Objects().GetCount();
    const std::size_t curvesBefore = doc.Curves().GetCurves().size();

    CancelAt(point.position, point.delay);
    const NFlowResult result = Run(flows.Download(false));
    const auto stoppedAfter = Clock::now() - cancelledAt.load();
    canceller.join();

    EXPECT_EQ(result, NFlowResult::stopped);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(stoppedAfter).count();
    std::printf("[ stopped  ] %s: the flow ended %lld ms after the cancel\n", point.name, static_cast<long long>(ms));
    RecordProperty("stopMs", static_cast<int>(ms));

    EXPECT_EQ(doc.Objects().GetCount(), objectsBefore);
    EXPECT_EQ(doc.GetPath(), Text::FromUtf8(file.string()));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Bytes(file), fileBefore);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(progress.shown, (std::vector<bool>{true, false}));
    EXPECT_NE(progress.positions.back(), 1000);
    EXPECT_FALSE(flows.IsBusy());

    // The instrument still holds every object and answers the next exchange
    // (once the link is back, at the fast link).
    EXPECT_EQ(InstrumentObjects(), 6);
    const int wizardRuns = wizard.runs;
    EXPECT_TRUE(sessiontest::ConnectInstrument(loop, instrument));
    EXPECT_EQ(wizard.runs, wizardRuns) << "the held instrument answered its probe";
    EXPECT_EQ(doc.Curves().GetCurves().size(), curvesBefore);  // no slot read was kept
}

INSTANTIATE_TEST_SUITE_P(
    Points, CancelPointTest,
    ::testing::Values(
        SCancelPoint{"BeforeTheFirstByte", {"--model", "lab", "--objects", "6", "--samples", "600", "--pace"}, 50, 0ms},
        SCancelPoint{"MidTransfer", {"--model", "lab", "--objects", "6", "--samples", "3000", "--pace"}, 300, 0ms},
        SCancelPoint{"DuringTheCurveRead",
                     // the slots' record takes about 0.7 s at this rate, which the
                     // instrument keeps (no faster link for the transfers)
                     {"--objects", "6", "--samples", "16", "--pace", "--rate", "4800", "--no-speed-change"}, 900,
                     200ms}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowCancelTest, AStoppedFlowLeavesTheNextOneFree)
{
    Start({"--model", "lab", "--objects", "3", "--samples", "2000", "--pace"});
    CancelAt(300);
    EXPECT_EQ(Run(flows.Download(true)), NFlowResult::stopped);
    progress.onProgress = nullptr;
    EXPECT_EQ(Run(flows.Download(true)), NFlowResult::done);
    EXPECT_EQ(doc.Objects().GetCount(), 3);
}

TEST_F(FlowCancelTest, OneFlowAtATime)
{
    Start({"--model", "lab", "--objects", "2", "--samples", "16"});
    CTask<NFlowResult> first = flows.Download(false);
    first.Start();
    EXPECT_TRUE(flows.IsBusy());
    EXPECT_EQ(Run(flows.DeleteAll()), NFlowResult::busy);
    loop.RunUntil([&] { return first.IsDone(); });
    EXPECT_EQ(first.Result(), NFlowResult::done);
    EXPECT_FALSE(flows.IsBusy());
}

// --- what a download tells ------------------------------------------------------------------

// Filler after the last record makes a record that runs past the data: the
// objects before it are taken, the user is told which one is missing, and
// the data-structure flow deletes nothing although the project was saved.
TEST_F(FlowCancelTest, AnUnreadableRecordIsToldAndNothingIsDeleted)
{
    Start({"--objects", "4", "--samples", "16", "--fault-oversized", "17=40", "--structure", "0x21,0x22"});
    const std::u16string path = dir.File("kept.zvl");
    ui.savePaths = {path};
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::incomplete);
    EXPECT_EQ(doc.Objects().GetCount(), 4);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.front(), Text::Format(Strings::Load(StringId::objectNotRead), {5}));
    EXPECT_EQ(Count(StringId::structureChanged), 1);  // the structure changed ...
    EXPECT_TRUE(ui.saveInitialNames.empty());  // ... but an incomplete download is neither saved nor deleted
    EXPECT_FALSE(flows.StructureFlowDeleted());
    EXPECT_NE(progress.positions.back(), 1000);
    EXPECT_EQ(InstrumentObjects(), 4);
}

// The settings record and the curve slots are read around the objects:
// their transfers must not move the position back and forth.
TEST_F(FlowCancelTest, ProgressOnlyRisesAndReachesTheEndOnSuccess)
{
    Start({"--objects", "5", "--samples", "400"});
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
    EXPECT_GT(progress.positions.size(), 3u);
    EXPECT_EQ(progress.positions.back(), 1000);
}

// While the objects arrive the window counts them: the count only rises,
// every record of one size gives the right total from the first one on,
// and the last count is every object.
TEST_F(FlowCancelTest, TheObjectsAreCountedAsTheyArrive)
{
    Start({"--objects", "40", "--samples", "2000"});
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);
    ASSERT_GT(progress.objects.size(), 3u);
    for (std::size_t i = 0; i < progress.objects.size(); ++i) {
        EXPECT_EQ(progress.objects[i].second, 40) << i;
        if (i > 0) {
            EXPECT_GT(progress.objects[i].first, progress.objects[i - 1].first) << i;
        }
    }
    EXPECT_EQ(progress.objects.back().first, 40);
}

TEST_F(FlowCancelTest, AFailedDownloadNeverShowsTheEnd)
{
    Start({"--objects", "5", "--samples", "400", "--fault-refuse", "12=0xF5"});
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::failed);
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
    EXPECT_LT(progress.positions.back(), 1000);
}

TEST_F(FlowCancelTest, ARefusedClockIsTold)
{
    Start({"--objects", "2", "--samples", "16", "--fault-refuse", "22=0xF5"});
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::done);
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{Strings::Load(StringId::clockNotSet)});
    EXPECT_EQ(Run(flows.SetClock()), NFlowResult::failed);
    EXPECT_EQ(ui.messages.back(), Strings::Load(StringId::clockFailed));
}

TEST_F(FlowCancelTest, ARemoteModeNotLeftIsToldAndTheReadingKept)
{
    Start({"--objects", "1", "--samples", "16", "--fault-refuse", "21=0xF5"});
    SReadingOptions options;
    options.samples = 256;
    const SReadingResult reading = Run(flows.TakeReading(options));
    EXPECT_EQ(reading.result, NFlowResult::done);
    EXPECT_EQ(reading.object.waveform.size(), 256u);
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{Strings::Load(StringId::stillInRemoteMode)});
    EXPECT_EQ(doc.Objects().GetCount(), 1);
}

}  // namespace
