// The device thread against virtual instruments on pseudo-terminals: port
// sequences, what each port reports, stop at first, the end mark,
// cancelling and stopping while an identification waits on a silent line,
// and escaping exceptions.
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include "PortScope.h"
#include "SearchRecorder.h"
#include "SilentLine.h"
#include "device/lab/SonarkLabDevice.h"
#include "device/search/DeviceThread.h"
#include "streamio/Rs232Stream.h"
#include "support/NoFileOverride.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

namespace {

using devicetest::PortScope;
using devicetest::SearchRecorder;
using devicetest::SilentLine;
using testsupport::SimProcess;

// The request stops at the first instrument unless told otherwise. searchAll has the device thread
// walk every port instead of one.
Device::SSearchRequest AllPorts(bool stopAtFirst = true)
{
    Device::SSearchRequest r;
    r.deviceType = Device::typeSonarkLab;
    r.searchAll = true;
    r.stopAtFirst = stopAtFirst;
    return r;
}

Device::SSearchRequest OnePort(int port)
{
    // Only searchAll and port change here, so a one-port search also keeps stopAtFirst set.
    Device::SSearchRequest r = AllPorts();
    r.searchAll = false;
    r.port = port;
    return r;
}

// Holds a callback until the test lets it go.
class Latch {
public:
    // Hold blocks the calling thread, here the device worker inside a callback. It marks entered
    // first, so the test knows the worker is caught, then waits until Release.
    void Hold()
    {
        std::unique_lock guard(lock_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(guard, [this] { return released_; });
    }
    bool WaitEntered()
    {
        std::unique_lock guard(lock_);
        // The 30 s limit turns a worker that never arrives into a failed assertion instead of a
        // hung test.
        return changed_.wait_for(guard, std::chrono::seconds(30), [this] { return entered_; });
    }
    void Release()
    {
        std::lock_guard guard(lock_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool released_ = false;
};

class DeviceThreadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Device::StartDeviceThread()); }
    // The error sink is cleared after the stop, so a lambda capturing a finished test's locals is
    // never called by a later worker.
    void TearDown() override
    {
        Device::StopDeviceThread();
        Device::SetDeviceThreadErrorSink(nullptr);
    }
};

TEST_F(DeviceThreadTest, SearchNeedsACallbackAndARequest)
{
    SearchRecorder recorder;
    const Device::SSearchRequest request = OnePort(1);
    EXPECT_FALSE(Device::SubmitSearch(nullptr, &request));
    EXPECT_FALSE(Device::SubmitSearch(&recorder, nullptr));
}

TEST_F(DeviceThreadTest, SearchAllPassesDeadPortsAndStopsAtTheFirstInstrument)
{
    testsupport::TempDir dir;
    const std::string plainFile = (dir.Path() / "not-a-port").string();
    std::ofstream(plainFile) << "x";
    SimProcess first({"--serial", "111"});
    SimProcess second({"--serial", "222"});
    // Ports 1 to 3 fail in three different ways before port 4 answers. Port 5 holds a second
    // instrument that stop-at-first must never reach.
    PortScope ports({{1, "/dev/null"}, {2, "/nonexistent/ttyS99"}, {3, plainFile},
                     {4, first.PtyPath()}, {5, second.PtyPath()}});
    SearchRecorder recorder;
    const Device::SSearchRequest request = AllPorts();
    ASSERT_TRUE(Device::SubmitSearch(&recorder, &request));
    ASSERT_TRUE(recorder.WaitEnd());
    EXPECT_EQ(recorder.Outcome(), (std::vector<std::string>{"found 111", "end"}));
    const auto texts = recorder.Texts();
    // Each port tried gives a trying text and then an outcome text. Ports 1 to 4 therefore fill
    // texts 0 to 7, with port 4's outcome at index 7.
    ASSERT_GE(texts.size(), 8u);
    EXPECT_EQ(texts[0], "Search Sonark Lab device on Serial COM1:...");
    EXPECT_EQ(texts[1], "Search Sonark Lab device on Serial COM1:...\r\n"
                        "could not open port: /dev/null cannot be used as a serial port (error 50).");
    EXPECT_EQ(texts[3], "Search Sonark Lab device on Serial COM2:...\r\n"
                        "could not open port: /nonexistent/ttyS99 does not exist.");
    EXPECT_EQ(texts[7], "Search Sonark Lab device on Serial COM4:...\r\n Sonark Lab+   Serial: 111");
    const Device::SSearchEvent found = recorder.OutcomeOf(4);
    EXPECT_EQ(found.step, Device::NSearchStep::found);
    EXPECT_EQ(found.devicePath, Text::FromUtf8(first.PtyPath()));
    EXPECT_EQ(found.identity.typeName, u"Sonark Lab+");
    EXPECT_EQ(found.identity.serialNumber, u"111");
    // A plain file opens but is no serial line. That failure falls in neither named class, so it
    // is reported as other.
    EXPECT_EQ(recorder.OutcomeOf(3).failure, Device::NPortFailure::other);
    EXPECT_FALSE(recorder.Mentions("COM5:"));
}

// Every port that does not open says why, with its device: the user can fix
// a missing device, a missing group membership or a program holding the
// port only when told which it is. Root opens any file, so the worker runs
// without that power here.
TEST_F(DeviceThreadTest, APortThatCannotBeOpenedSaysWhy)
{
    testsupport::TempDir dir;
    const std::string locked = (dir.Path() / "ttyLocked").string();
    std::ofstream(locked) << "x";
    // With no permission bits, only a process that can override file modes could open this file.
    // The NoFileOverride block below takes that power away.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const std::string missing = (dir.Path() / "ttyUSB7").string();
    SilentLine held;
    PortScope ports({{1, missing}, {2, locked}, {3, held.Path()}});
    StreamIO::SRs232Settings line;
    // Opening port 3 here and keeping it open for the whole test makes the search find it busy.
    const StreamIO::CRs232Stream holder(3, StreamIO::ioRead | StreamIO::ioWrite, &line);

    // The worker started in SetUp has the test's full rights, so it is stopped and restarted under
    // NoFileOverride.
    Device::StopDeviceThread();
    {
        testsupport::NoFileOverride asUser;
        ASSERT_TRUE(testsupport::CheckedByPermissions(locked)) << "file modes are not enforced here";
        ASSERT_TRUE(Device::StartDeviceThread());   // the worker keeps this thread's rights
    }
    SearchRecorder recorder;
    Device::SSearchRequest request = AllPorts();
    ASSERT_TRUE(Device::SubmitSearch(&recorder, &request));
    ASSERT_TRUE(recorder.WaitEnd());
    EXPECT_EQ(recorder.Outcome(), (std::vector<std::string>{"end"}));

    struct Case {
        int port;
        Device::NPortFailure failure;
        std::string path;
        std::string says;
    };
    const Case cases[] = {
        {1, Device::NPortFailure::missingDevice, missing, missing + " does not exist."},
        {2, Device::NPortFailure::noPermission, locked, "Permission denied opening " + locked + ". Serial ports need the user in the dialout group"},
        {3, Device::NPortFailure::busy, held.Path(), held.Path() + " is in use by another program."},
        {4, Device::NPortFailure::missingDevice, "", "COM4:...\r\ncould not open port."},
    };
    for (const Case& c : cases) {
        const Device::SSearchEvent e = recorder.OutcomeOf(c.port);
        EXPECT_EQ(e.step, Device::NSearchStep::cannotOpen) << c.port;
        EXPECT_EQ(e.failure, c.failure) << c.port;
        EXPECT_EQ(Text::ToUtf8(e.devicePath), c.path) << c.port;
        EXPECT_TRUE(recorder.Mentions(c.says)) << c.says;
    }
}

TEST_F(DeviceThreadTest, WithoutStopAtFirstEveryInstrumentComesBeforeTheEndMark)
{
    SimProcess first({"--serial", "111"});
    SimProcess second({"--model", "lab", "--serial", "222"});
    PortScope ports({{2, first.PtyPath()}, {9, second.PtyPath()}});
    SearchRecorder recorder;
    const Device::SSearchRequest request = AllPorts(false);
    ASSERT_TRUE(Device::SubmitSearch(&recorder, &request));
    ASSERT_TRUE(recorder.WaitEnd());
    // Without stop-at-first both instruments are reported, in port order, before the end mark.
    EXPECT_EQ(recorder.Outcome(), (std::vector<std::string>{"found 111", "found 222", "end"}));
    // The status texts reach COM256 although the last entry is port 9, so searching every port
    // does not stop at the table's last entry.
    EXPECT_TRUE(recorder.Mentions("COM256:"));
}

TEST_F(DeviceThreadTest, OnePortSearchTriesOnlyThatPort)
{
    SimProcess other({"--serial", "111"});
    SimProcess wanted({"--serial", "777"});
    PortScope ports({{1, other.PtyPath()}, {7, wanted.PtyPath()}});
    SearchRecorder recorder;
    const Device::SSearchRequest request = OnePort(7);
    ASSERT_TRUE(Device::SubmitSearch(&recorder, &request));
    ASSERT_TRUE(recorder.WaitEnd());
    EXPECT_EQ(recorder.Outcome(), (std::vector<std::string>{"found 777", "end"}));
    // The instrument on port 1 would answer, yet no status text names it, so only the requested
    // port is opened.
    EXPECT_FALSE(recorder.Mentions("COM1:"));
}

TEST_F(DeviceThreadTest, AForeignAnswerIsNoInstrument)
{
    SimProcess sim({"--id-text", "hello"});
    PortScope ports({{2, sim.PtyPath()}});
    SearchRecorder recorder;
    const Device::SSearchRequest request = OnePort(2);
    ASSERT_TRUE(Device::SubmitSearch(&recorder, &request));
    ASSERT_TRUE(recorder.WaitEnd());
    EXPECT_EQ(recorder.Outcome(), (std::vector<std::string>{"end"}));
    EXPECT_EQ(recorder.Texts().back(),
              "Search Sonark Lab device on Serial COM2:...\r\nNo device of the required type found.");
    // The simulator answers, but with a text that is no identification, so the step is
    // noInstrument and no type name is filled in.
    EXPECT_EQ(recorder.OutcomeOf(2).step, Device::NSearchStep::noInstrument);
    EXPECT_EQ(recorder.OutcomeOf(2).identity.typeName, u"");
}

// The identification waits for an answer that never comes; cancelling must
// end it and release the port within the cancel's wait, which is shorter
// than the identification's own time-out. Queued searches are dropped.
TEST_F(DeviceThreadTest, CancelEndsAWaitingIdentificationAndDropsQueuedSearches)
{
    SilentLine line;
    SimProcess sim({"--serial", "555"});
    PortScope ports({{5, line.Path()}, {6, sim.PtyPath()}});
    SearchRecorder waiting;
    SearchRecorder queued;
    const Device::SSearchRequest silent = OnePort(5);
    const Device::SSearchRequest instrument = OnePort(6);
    ASSERT_TRUE(Device::SubmitSearch(&waiting, &silent));
    ASSERT_TRUE(Device::SubmitSearch(&queued, &instrument));
    // A request arriving on the silent line proves the first identification is waiting. Only then
    // is the cancel issued.
    ASSERT_TRUE(line.WaitForRequest(10000));

    // The cancel waits up to 1500 ms. The port must be released by then, and the waiting search
    // gets no end mark.
    Device::CancelJobs(1500);
    EXPECT_TRUE(line.IsReleased());
    EXPECT_EQ(waiting.Outcome(), std::vector<std::string>{});
    // The queued search for port 6 is dropped before it starts, so its recorder never sees a
    // single event.
    EXPECT_EQ(queued.EventCount(), 0u);

    // The thread serves the next search normally; the dropped one stays silent.
    SearchRecorder next;
    ASSERT_TRUE(Device::SubmitSearch(&next, &instrument));
    ASSERT_TRUE(next.WaitEnd());
    EXPECT_EQ(next.Outcome(), (std::vector<std::string>{"found 555", "end"}));
    EXPECT_EQ(queued.EventCount(), 0u);
    EXPECT_EQ(waiting.Outcome(), std::vector<std::string>{});
}

// A worker held up in a callback past the cancel's wait is retired, not
// abandoned: the next search gets a fresh worker, and the retired one
// finishes its cancelled job without reporting and is joined at the stop.
TEST_F(DeviceThreadTest, AWorkerBusyPastTheCancelWaitIsRetiredAndJoinedLater)
{
    SimProcess held({"--serial", "121"});
    SimProcess spare({"--serial", "212"});
    PortScope ports({{1, held.PtyPath()}, {2, spare.PtyPath()}});
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    SearchRecorder stuck;
    // The first search event blocks the worker inside this callback until released is set, holding
    // it past the short cancel wait below.
    stuck.onEvent = [&](const Device::SSearchEvent&) {
        std::unique_lock guard(lock);
        entered = true;
        changed.notify_all();
        changed.wait(guard, [&] { return released; });
    };
    const Device::SSearchRequest first = OnePort(1);
    ASSERT_TRUE(Device::SubmitSearch(&stuck, &first));
    {
        std::unique_lock guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(30), [&] { return entered; }));
    }
    // 200 ms is too short for the stuck worker to return, so it is retired. The next search below
    // must then be served by a new worker.
    Device::CancelJobs(200);

    SearchRecorder next;
    const Device::SSearchRequest second = OnePort(2);
    ASSERT_TRUE(Device::SubmitSearch(&next, &second));
    ASSERT_TRUE(next.WaitEnd());
    EXPECT_EQ(next.Outcome(), (std::vector<std::string>{"found 212", "end"}));

    {
        std::lock_guard guard(lock);
        released = true;
    }
    // Releasing before the stop lets the retired worker finish, so StopDeviceThread can join it
    // and return true.
    changed.notify_all();
    EXPECT_TRUE(Device::StopDeviceThread());
    EXPECT_EQ(stuck.Outcome(), std::vector<std::string>{});
}

// A worker that does not come back from a callback cannot be joined: the
// stop gives up on it. Once it returns it ends without reporting, and the
// next start serves searches with a fresh worker.
TEST_F(DeviceThreadTest, StopGivesUpOnAWorkerStuckInACallback)
{
    SimProcess held({"--serial", "131"});
    SimProcess spare({"--serial", "313"});
    PortScope ports({{1, held.PtyPath()}, {2, spare.PtyPath()}});
    Latch latch;
    SearchRecorder stuck;
    stuck.onEvent = [&](const Device::SSearchEvent&) { latch.Hold(); };
    const Device::SSearchRequest first = OnePort(1);
    ASSERT_TRUE(Device::SubmitSearch(&stuck, &first));
    ASSERT_TRUE(latch.WaitEntered());

    // The worker is still held in the latch, so the stop cannot join it and reports false.
    // Releasing afterwards lets that worker end on its own.
    EXPECT_FALSE(Device::StopDeviceThread());
    latch.Release();

    // A new start after a stop that gave up must still create a working worker.
    ASSERT_TRUE(Device::StartDeviceThread());
    SearchRecorder next;
    const Device::SSearchRequest second = OnePort(2);
    ASSERT_TRUE(Device::SubmitSearch(&next, &second));
    ASSERT_TRUE(next.WaitEnd());
    EXPECT_EQ(next.Outcome(), (std::vector<std::string>{"found 313", "end"}));
    EXPECT_TRUE(Device::StopDeviceThread());
    EXPECT_EQ(stuck.Outcome(), std::vector<std::string>{});
}

TEST_F(DeviceThreadTest, ACancelWhileIdleDoesNotSwallowTheNextSearch)
{
    SimProcess sim({"--serial", "444"});
    PortScope ports({{4, sim.PtyPath()}});
    // A cancel with no job running must not leave the cancelled state set. Otherwise the next
    // search would end before it starts.
    Device::CancelJobs(0);
    EXPECT_FALSE(Device::IsCancelled());
    SearchRecorder recorder;
    const Device::SSearchRequest request = OnePort(4);
    ASSERT_TRUE(Device::SubmitSearch(&recorder, &request));
    ASSERT_TRUE(recorder.WaitEnd());
    EXPECT_EQ(recorder.Outcome(), (std::vector<std::string>{"found 444", "end"}));
}

TEST_F(DeviceThreadTest, StopEndsAWaitingSearchAndReleasesItsPort)
{
    SilentLine line;
    PortScope ports({{5, line.Path()}});
    SearchRecorder recorder;
    const Device::SSearchRequest request = OnePort(5);
    ASSERT_TRUE(Device::SubmitSearch(&recorder, &request));
    ASSERT_TRUE(line.WaitForRequest(10000));
    // Stopping must end the identification waiting on the silent line. It must free the port
    // without an end mark.
    EXPECT_TRUE(Device::StopDeviceThread());
    EXPECT_TRUE(line.IsReleased());
    EXPECT_EQ(recorder.Outcome(), std::vector<std::string>{});
}

TEST_F(DeviceThreadTest, AnEscapingExceptionIsReportedAndTheNextSearchGetsANewThread)
{
    std::mutex lock;
    std::condition_variable reported;
    std::vector<std::u16string> reports;
    Device::SetDeviceThreadErrorSink([&](const std::u16string& text) {
        std::lock_guard guard(lock);
        reports.push_back(text);
        reported.notify_all();
    });
    SimProcess sim({"--serial", "888"});
    PortScope ports({{1, sim.PtyPath()}});
    SearchRecorder throwing;
    // The exception leaves the callback on the worker. The sink should receive exactly one fixed
    // report instead of the exception's own message.
    throwing.onEvent = [](const Device::SSearchEvent&) { throw std::runtime_error("callback failed"); };
    const Device::SSearchRequest request = OnePort(1);
    ASSERT_TRUE(Device::SubmitSearch(&throwing, &request));
    {
        std::unique_lock guard(lock);
        ASSERT_TRUE(reported.wait_for(guard, std::chrono::seconds(30), [&] { return !reports.empty(); }));
        EXPECT_EQ(reports, std::vector<std::u16string>{u"Unhandled exception in Device Thread."});
    }
    SearchRecorder next;
    // The same request succeeds afterwards, so the failed worker is replaced.
    ASSERT_TRUE(Device::SubmitSearch(&next, &request));
    ASSERT_TRUE(next.WaitEnd());
    EXPECT_EQ(next.Outcome(), (std::vector<std::string>{"found 888", "end"}));
}

// The worker that failed counts as ended only after its report, so a report
// that queues the next search (as a handler that reconnects would) hands
// it to a fresh worker.
TEST_F(DeviceThreadTest, AnErrorReportMayQueueTheNextSearch)
{
    SimProcess sim({"--serial", "999"});
    PortScope ports({{1, sim.PtyPath()}});
    const Device::SSearchRequest request = OnePort(1);
    SearchRecorder next;
    // The sink submits from within the report. The next search can only finish if the failed
    // worker already counts as ended when the report runs.
    Device::SetDeviceThreadErrorSink([&](const std::u16string&) { Device::SubmitSearch(&next, &request); });
    SearchRecorder throwing;
    throwing.onEvent = [](const Device::SSearchEvent&) { throw std::runtime_error("callback failed"); };
    ASSERT_TRUE(Device::SubmitSearch(&throwing, &request));
    ASSERT_TRUE(next.WaitEnd());
    EXPECT_EQ(next.Outcome(), (std::vector<std::string>{"found 999", "end"}));
}

TEST(SerialSearch, AKnownPortIsTheOnlyOneTriedOtherwiseEveryPort)
{
    const Device::SSearchRequest one = Device::SerialSearch(7);
    EXPECT_FALSE(one.searchAll);
    EXPECT_EQ(one.port, 7);
    EXPECT_EQ(one.deviceType, Device::typeSonarkLab);
    EXPECT_TRUE(one.stopAtFirst);
    // Zero and negative ports both mean "no known port". They give a search over every port
    // starting at port 1.
    for (int none : {0, -1}) {
        const Device::SSearchRequest all = Device::SerialSearch(none);
        EXPECT_TRUE(all.searchAll);
        EXPECT_EQ(all.port, 1);
    }
}

TEST(DeviceFactory, KnowsOnlyTheLab)
{
    const auto lab = Device::CreateDriver(Device::typeSonarkLab);
    ASSERT_NE(lab, nullptr);
    EXPECT_NE(dynamic_cast<Device::CSonarkLabDevice*>(lab.get()), nullptr);
    // 17 is not a known device type. The factory returns no driver and no type name for it.
    EXPECT_EQ(Device::CreateDriver(17), nullptr);
    EXPECT_EQ(std::u16string(Device::GetTypeName(Device::typeSonarkLab)), u"Sonark Lab");
    EXPECT_EQ(Device::GetTypeName(17), nullptr);
}

}  // namespace
