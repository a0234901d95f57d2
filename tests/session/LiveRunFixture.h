#pragma once
// The live run against one virtual instrument, without a window: the flows'
// fixture (project, scripted user, session, event loop) with a view that
// records what the live run tells, a clock of the test's own for the run's
// waits, and what the test asks of the instrument itself.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "session/FlowsFixture.h"
#include "support/RateLog.h"

namespace sessiontest {

/// What the strip would hear.
class RecordingLiveView : public ILiveRunView {
public:
    void LiveSettingsChanged(const TSonarkSettings&, bool all) override { (all ? refreshedAll : refreshedSome)++; }
    void LiveOpened(bool opened) override { openings.push_back(opened); }
    void LiveReading(const SLiveReadingNews& news) override { readings.push_back(news); }
    void LiveBeep(bool captured) override { (captured ? captures : countdowns)++; }

    int refreshedAll = 0;
    int refreshedSome = 0;
    std::vector<bool> openings;
    std::vector<SLiveReadingNews> readings;
    int captures = 0;
    int countdowns = 0;
};

class LiveRunFixture : public FlowsFixture {
protected:
    using Clock = std::chrono::steady_clock;

    LiveRunFixture()
    {
        live.SetView(&view);
        live.SetClock([this] { return now; });
    }
    ~LiveRunFixture() override { live.SetView(nullptr); }

    /// Runs the loop until `done`, at most a minute (a bound for a stuck
    /// test, not a measure); false when it did not come.
    bool Until(const std::function<bool()>& done)
    {
        const auto end = Clock::now() + std::chrono::seconds(60);
        loop.RunUntil([&] { return done() || Clock::now() > end; });
        return done();
    }

    /// Runs the loop for `time` (what happens meanwhile, or does not).
    void RunFor(std::chrono::milliseconds time)
    {
        const auto end = Clock::now() + time;
        loop.RunUntil([end] { return Clock::now() > end; }, {}, std::chrono::milliseconds(10));
    }

    /// The instrument with `options` (its rates logged), opened and shown as the strip does.
    void OpenAndShow(std::vector<std::string> options, bool forceDefaultSpeed = false)
    {
        options.insert(options.end(), {"--strict-baud", "--rate-log", log.string()});
        Start(options);
        live.Open();
        ASSERT_TRUE(Until([this] { return !live.IsLinkBusy() && !live.IsBusy(); }));
        ASSERT_TRUE(live.IsOpen());
        Show(forceDefaultSpeed);
    }

    void Show(bool forceDefaultSpeed = false)
    {
        live.Show(forceDefaultSpeed);
        ASSERT_TRUE(Until([this] { return !live.IsLinkBusy() && !live.IsBusy(); }));
    }

    void Hide()
    {
        live.Hide();
        ASSERT_TRUE(Until([this] { return !live.IsLinkBusy() && !live.IsBusy(); }));
    }

    static SLiveRunPlan LivePlan(int limit = 0)
    {
        SLiveRunPlan plan;
        plan.sampleCount = 64;
        plan.liveLimit = limit;
        return plan;
    }

    static SLiveRunPlan LoggingPlan(int events, int readingsPerEvent, int intervalSeconds = 1)
    {
        SLiveRunPlan plan;
        plan.logging = true;
        plan.sampleCount = 64;
        plan.events = events;
        plan.readingsPerEvent = readingsPerEvent;
        plan.intervalSeconds = intervalSeconds;
        return plan;
    }

    /// Starts a run and waits until it ended (a limited live run, or logging
    /// with the test's clock moved past every interval).
    bool RunToEnd(const SLiveRunPlan& plan)
    {
        const int runs = live.RunCount() + 1;
        live.Start(plan);
        return Until([&] {
            now += std::chrono::seconds(plan.intervalSeconds);
            return live.RunCount() == runs && !live.IsRunning() && !live.IsBusy();
        });
    }

    /// Whether the instrument takes a reading now, asked by the test itself
    /// through the session: it refuses one outside remote mode.
    bool InstrumentTakesReadings()
    {
        const auto taken = OnInstrument<bool>(loop, instrument, [](Device::CSonarkLabDevice& lab) {
            std::vector<TSonarkObject> objects;
            Device::SReadingRequest request;
            request.sampleCount = 64;
            return lab.TakeReadings(objects, request);
        });
        EXPECT_TRUE(taken.has_value());
        return taken.value_or(false);
    }

    /// The next case of a table starts with an instrument of its own.
    void EndCase()
    {
        ports.reset();  // one table at a time: the old one's end clears the new one
        sim.reset();
        std::filesystem::remove(log);
    }

    std::vector<int> Rates() const { return testsupport::ReadRateLog(log); }

    CLiveRun& live = session.Live();
    RecordingLiveView view;
    Clock::time_point now = Clock::now();
    std::filesystem::path log = dir.Path() / "rates";
};

}  // namespace sessiontest
