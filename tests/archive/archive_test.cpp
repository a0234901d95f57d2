// The measurement archive on each engine: what an add keeps, adding again,
// revisions of edited objects, every filter of a find, objects read back as
// they were archived, several programs adding at once, and adds that fail
// and leave the archive as it was.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/ArchiveObjects.h"
#include "support/TestArchive.h"
#include "archive/Archive.h"
#include "archive/ArchiveEntries.h"
#include "archive/ArchiveProject.h"
#include "archive/ArchiveSchema.h"
#include "base/CancelToken.h"
#include "base/Text.h"
#include "data/Grading.h"
#include "data/ProjectFile.h"
#include "streamio/MemoryStream.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"

namespace {

using namespace Archive;
using archivetest::RecordBytes;
using archivetest::CTestArchive;
using archivetest::SObjectSpec;

constexpr std::int64_t kDay = 1717200000;  // LabDay's first day, 00:00 UTC
const SArchiveSource kSource{u"tester", 1718000000};

std::string U8(const std::u16string& text)
{
    return Text::ToUtf8(text);
}

std::vector<SArchiveEntry> EntriesOf(const CSonarkData& list, const std::u16string& file = u"/lab/bridge.zvl")
{
    return ArchiveEntries(list, Grading::DefaultTable(), file);
}

SAddResult AddAll(CArchive& archive, const CSonarkData& list, const std::u16string& file = u"/lab/bridge.zvl",
                  const SArchiveSource& source = kSource)
{
    SAddResult result;
    const SArchiveError error = archive.Add(EntriesOf(list, file), source, result);
    EXPECT_FALSE(error) << U8(error.message);
    return result;
}

std::vector<SArchiveRecord> FindAll(CArchive& archive, const SArchiveFilter& filter = {})
{
    std::vector<SArchiveRecord> records;
    const SArchiveError error = archive.Find(filter, records);
    EXPECT_FALSE(error) << U8(error.message);
    return records;
}

// "SL-00421/1": what the filter tests compare.
std::vector<std::string> Keys(const std::vector<SArchiveRecord>& records)
{
    std::vector<std::string> keys;
    for (const SArchiveRecord& r : records) keys.push_back(U8(r.serialNumber) + "/" + std::to_string(r.objectId));
    return keys;
}

std::pair<std::int64_t, std::int64_t> Counts(CArchive& archive)
{
    SArchiveInfo info;
    const SArchiveError error = archive.Info(info);
    EXPECT_FALSE(error) << U8(error.message);
    return {info.measurements, info.records};
}

const SArchiveRecord* FindKey(const std::vector<SArchiveRecord>& records, const std::string& key)
{
    for (const SArchiveRecord& r : records)
        if (U8(r.serialNumber) + "/" + std::to_string(r.objectId) == key) return &r;
    return nullptr;
}

class ArchiveTest : public ::testing::TestWithParam<NEngine> {
protected:
    void SetUp() override { StreamIO::InitStreams(); }

    /// The archive opened, with the lab's day added; `day` gets its objects.
    std::unique_ptr<CArchive> OpenWithDay(CSonarkData& day, const SArchiveOptions& options = {})
    {
        archivetest::Fill(day, archivetest::LabDay());
        auto archive = place_.Open(options);
        if (archive) AddAll(*archive, day);
        return archive;
    }

    /// The archive with the lab's day, and another program's transaction
    /// that writes the first of `fresh` and stays open (the caller rolls
    /// it back): an add of `fresh` must wait for it.
    std::unique_ptr<CArchive> HeldByAnotherProgram(const CSonarkData& fresh)
    {
        CSonarkData day;
        auto holder = OpenWithDay(day);
        if (!holder) return holder;
        const TObject& first = fresh.At(0);
        holder->Database().Begin();
        holder->Database().Execute(
            "INSERT INTO measurement (serial, object_id, measured_at, guid, revisions) VALUES (?, ?, ?, ?, 1)",
            {U8(first.serialNumber), std::int64_t{first.objectId}, first.dateTime, U8(first.guid.ToString())});
        return holder;
    }

    CTestArchive place_{GetParam()};
};

TEST_P(ArchiveTest, AnAddKeepsWhatTheProgramShowsOfEachObject)
{
    CSonarkData day;
    archivetest::Fill(day, archivetest::LabDay());
    auto archive = place_.Open();
    ASSERT_TRUE(archive);
    const SAddResult added = AddAll(*archive, day);
    EXPECT_EQ(added.added, 5);
    EXPECT_EQ(added.revised + added.unchanged, 0);

    const auto records = FindAll(*archive);
    // The earliest measured first.
    EXPECT_EQ(Keys(records),
              (std::vector<std::string>{"SL-00421/1", "SL-07777/1", "SL-00421/2", "SL-00421/3", "SL-07777/2"}));

    const SArchiveRecord& pier = records[0];
    const TObject& first = day.At(0);
    EXPECT_EQ(pier.dateTime, kDay + 3600);
    EXPECT_EQ(pier.guid, first.guid);
    EXPECT_EQ(pier.revision, 1);
    EXPECT_EQ(pier.deviceName, u"Sonark Lab+");
    EXPECT_EQ(pier.softwareVersion, u"2.3.1");
    EXPECT_EQ(pier.hardwareRevision, u"C");
    EXPECT_EQ(pier.measurementType, mtDirect);
    EXPECT_EQ(pier.time1, 3000u);
    EXPECT_EQ(pier.distance, 14100u);
    ASSERT_TRUE(pier.velocity);
    EXPECT_DOUBLE_EQ(*pier.velocity, 4700.0);
    ASSERT_TRUE(pier.strength);
    EXPECT_DOUBLE_EQ(*pier.strength, 45.2);
    EXPECT_EQ(pier.curveName, u"Std");
    EXPECT_EQ(pier.grade, u"Excellent");
    EXPECT_EQ(pier.element, u"Pier 3");
    EXPECT_TRUE(pier.hasPoint);
    EXPECT_EQ(pier.pointX, 10000);
    EXPECT_EQ(pier.pointY, 20000);
    EXPECT_EQ(pier.name, u"Pier 3 north");
    EXPECT_EQ(pier.comment, u"Öffnung links");
    EXPECT_EQ(pier.projectFile, u"/lab/bridge.zvl");
    EXPECT_EQ(pier.addedBy, u"tester");
    EXPECT_EQ(pier.addedAt, 1718000000);
    EXPECT_EQ(pier.sampleCount, 600);

    // A crack reading: a velocity, but no strength and never a grade.
    const SArchiveRecord& wall = records[1];
    ASSERT_TRUE(wall.velocity);
    EXPECT_DOUBLE_EQ(*wall.velocity, 2800.0);
    EXPECT_FALSE(wall.strength);
    EXPECT_EQ(wall.grade, u"");
    EXPECT_EQ(wall.curveName, u"");
    EXPECT_FALSE(wall.hasPoint);
    // An object without velocity has none in the archive either.
    EXPECT_FALSE(records[4].velocity);
    EXPECT_EQ(records[4].grade, u"");
}

TEST_P(ArchiveTest, AddingTheSameObjectsAgainStoresNothingTwice)
{
    CSonarkData day;
    auto archive = OpenWithDay(day);
    ASSERT_TRUE(archive);

    // The same objects again, from another file, and as a grid shows them
    // (expanded, selected, in the summary): those marks are no part of a
    // measurement.
    const SAddResult again = AddAll(*archive, day, u"/lab/copy.zvl", {u"someone else", 1719000000});
    EXPECT_EQ(again.unchanged, 5);
    EXPECT_EQ(again.added + again.revised, 0);
    for (int i = 0; i < day.GetCount(); ++i) {
        day.SetExpanded(i, true);
        day.SetInSummary(i, true);
        day.SetSelected(i, true);
    }
    EXPECT_EQ(AddAll(*archive, day).unchanged, 5);
    EXPECT_EQ(Counts(*archive), std::make_pair(std::int64_t{5}, std::int64_t{5}));
    // The first add's source stays.
    EXPECT_EQ(FindAll(*archive)[0].projectFile, u"/lab/bridge.zvl");
}

TEST_P(ArchiveTest, AnEditedObjectBecomesANewRevisionBesideTheOld)
{
    CSonarkData day;
    auto archive = OpenWithDay(day);
    ASSERT_TRUE(archive);
    const std::uint32_t measuredTime1 = day.At(1).time1;

    // A moved Time 1: the list recomputes the velocity.
    day.SetTime1(1, measuredTime1 + 500);
    const SAddResult moved = AddAll(*archive, day);
    EXPECT_EQ(moved.revised, 1);
    EXPECT_EQ(moved.unchanged, 4);

    SArchiveFilter pier2;
    pier2.serial = u"SL-00421";
    pier2.text = u"Pier 3 south";
    auto revisions = FindAll(*archive, pier2);
    ASSERT_EQ(revisions.size(), 2u);
    EXPECT_EQ(revisions[0].revision, 1);
    EXPECT_EQ(revisions[1].revision, 2);
    EXPECT_EQ(revisions[0].time1, measuredTime1);
    EXPECT_EQ(revisions[1].time1, measuredTime1 + 500);
    EXPECT_DOUBLE_EQ(*revisions[0].velocity, 4100.0);
    EXPECT_DOUBLE_EQ(*revisions[1].velocity, day.GetVelocity(1, true));
    EXPECT_LT(*revisions[1].velocity, 4100.0);
    pier2.latestOnly = true;
    revisions = FindAll(*archive, pier2);
    ASSERT_EQ(revisions.size(), 1u);
    EXPECT_EQ(revisions[0].revision, 2);

    // Time 1 moved back is the first revision again: nothing new.
    day.ResetTime1(1);
    EXPECT_EQ(AddAll(*archive, day).unchanged, 5);
    // A test point is part of the measurement: moved, it is the third revision.
    day.GetObject(1)->pointX += 500;
    EXPECT_EQ(AddAll(*archive, day).revised, 1);
    pier2.latestOnly = false;
    revisions = FindAll(*archive, pier2);
    ASSERT_EQ(revisions.size(), 3u);
    EXPECT_EQ(revisions[2].revision, 3);
    EXPECT_EQ(revisions[2].pointX, 30500);
    EXPECT_EQ(Counts(*archive), std::make_pair(std::int64_t{5}, std::int64_t{7}));

    // Opened together as a project, the revisions get GUIDs of their own (the
    // first keeps the measurement's), so that a save and an open keep each
    // test point with its revision.
    CSonarkData read;
    const std::vector<std::int64_t> ids{revisions[0].id, revisions[2].id};
    const SArchiveError loaded = archive->LoadObjects(ids, read);
    ASSERT_FALSE(loaded) << U8(loaded.message);
    SProjectImage image;
    MakeProjectImage(read, image);
    ASSERT_EQ(image.objects.GetCount(), 2);
    EXPECT_EQ(image.objects.At(0).guid, day.At(1).guid);
    EXPECT_NE(image.objects.At(1).guid, day.At(1).guid);
    image.objects.GetObject(0)->hasPoint = 0;  // the first revision as downloaded, without its point
    std::vector<std::uint8_t> bytes;
    {
        StreamIO::CMemoryStream stream(bytes);
        StreamIO::CZVArchive ar(stream.GetHandle(), StreamIO::CZVArchive::modeStore, 4096);
        WriteProject(ar, {nullptr, &image.objects, true, &image.curves, nullptr, &image.extras});
        ar.Close();
    }
    StreamIO::CMemoryStream stream(bytes);
    StreamIO::CZVArchive ar(stream.GetHandle(), StreamIO::CZVArchive::modeLoad, 4096);
    SProjectImage reopened;
    ReadProject(ar, CSonarkData(), CSonarkData(), reopened);
    ASSERT_EQ(reopened.objects.GetCount(), 2);
    EXPECT_FALSE(reopened.objects.At(0).hasPoint);
    EXPECT_TRUE(reopened.objects.At(1).hasPoint);
    EXPECT_EQ(reopened.objects.At(1).pointX, 30500);
}

TEST_P(ArchiveTest, EachFilterFindsItsRecords)
{
    CSonarkData day;
    auto archive = OpenWithDay(day);
    ASSERT_TRUE(archive);

    struct Case {
        const char* what;
        SArchiveFilter filter;
        std::vector<std::string> found;
    };
    const auto f = [](auto set) {
        SArchiveFilter filter;
        set(filter);
        return filter;
    };
    const std::vector<Case> cases = {
        {"everything", {}, {"SL-00421/1", "SL-07777/1", "SL-00421/2", "SL-00421/3", "SL-07777/2"}},
        {"serial", f([](auto& x) { x.serial = u"SL-07777"; }), {"SL-07777/1", "SL-07777/2"}},
        {"serial is exact", f([](auto& x) { x.serial = u"SL-0777"; }), {}},
        {"from", f([](auto& x) { x.from = kDay + 86400; }), {"SL-00421/3", "SL-07777/2"}},
        {"to", f([](auto& x) { x.to = kDay + 7200; }), {"SL-00421/1", "SL-07777/1", "SL-00421/2"}},
        {"from and to, both inclusive", f([](auto& x) {
             x.from = kDay + 3600;
             x.to = kDay + 5400;
         }),
         {"SL-00421/1", "SL-07777/1"}},
        {"serial and dates", f([](auto& x) {
             x.serial = u"SL-00421";
             x.from = kDay + 5000;
             x.to = kDay + 2 * 86400;
         }),
         {"SL-00421/2", "SL-00421/3"}},
        {"element, case ignored", f([](auto& x) { x.element = u"PIER 3"; }), {"SL-00421/1", "SL-00421/2"}},
        {"element is the whole name", f([](auto& x) { x.element = u"Pier"; }), {}},
        {"element C3", f([](auto& x) { x.element = u"Column C3"; }), {"SL-07777/2"}},
        {"text in a comment, umlaut's case ignored", f([](auto& x) { x.text = u"ÖFFNUNG"; }), {"SL-00421/1"}},
        {"text in a comment", f([](auto& x) { x.text = u"crack"; }), {"SL-07777/1"}},
        {"text in a name", f([](auto& x) { x.text = u"deck"; }), {"SL-00421/3"}},
        {"text with a percent sign", f([](auto& x) { x.text = u"50%"; }), {"SL-00421/3"}},
        {"percent and underscore are no wildcards", f([](auto& x) { x.text = u"_"; }), {}},
        {"velocity range", f([](auto& x) {
             x.velocityMin = 3000.0;
             x.velocityMax = 4200.0;
         }),
         {"SL-00421/2", "SL-00421/3"}},
        {"velocity bounds are inclusive", f([](auto& x) { x.velocityMin = 4700.0; }), {"SL-00421/1"}},
        {"slow ones", f([](auto& x) { x.velocityMax = 3000.0; }), {"SL-07777/1"}},
        {"strength range", f([](auto& x) {
             x.strengthMin = 40.0;
             x.strengthMax = 50.0;
         }),
         {"SL-00421/1"}},
        {"strength below", f([](auto& x) { x.strengthMax = 40.0; }), {"SL-00421/2"}},
        {"grade, case ignored", f([](auto& x) { x.grade = u"good"; }), {"SL-00421/2"}},
        {"grade Medium", f([](auto& x) { x.grade = u"Medium"; }), {"SL-00421/3"}},
        {"limit", f([](auto& x) { x.limit = 2; }), {"SL-00421/1", "SL-07777/1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Keys(FindAll(*archive, c.filter)), c.found) << c.what;
}

TEST_P(ArchiveTest, ObjectsReadBackAsTheyWereArchived)
{
    CSonarkData day;
    auto archive = OpenWithDay(day);
    ASSERT_TRUE(archive);
    const auto records = FindAll(*archive);
    std::vector<std::int64_t> ids;
    for (const SArchiveRecord& r : records) ids.push_back(r.id);
    std::reverse(ids.begin(), ids.end());

    CSonarkData read;
    const SArchiveError error = archive->LoadObjects(ids, read);
    ASSERT_FALSE(error) << U8(error.message);
    ASSERT_EQ(read.GetCount(), 5);
    for (int k = 0; k < read.GetCount(); ++k) {
        const TObject& back = read.At(k);
        const int i = day.FindByGuid(back.guid, false);
        ASSERT_GE(i, 0);
        EXPECT_EQ(FindKey(records, U8(back.serialNumber) + "/" + std::to_string(back.objectId))->id,
                  ids[static_cast<std::size_t>(k)]);
        EXPECT_EQ(RecordBytes(back), RecordBytes(day.At(i))) << k;
        EXPECT_EQ(back.element, day.At(i).element);
        EXPECT_EQ(back.hasPoint, day.At(i).hasPoint);
        EXPECT_EQ(back.pointX, day.At(i).pointX);
        EXPECT_EQ(back.pointY, day.At(i).pointY);
    }

    // A record that is not there: nothing is appended, and the message says which.
    const std::vector<std::int64_t> missing = {ids[0], 999999};
    CSonarkData none;
    const SArchiveError gone = archive->LoadObjects(missing, none);
    EXPECT_TRUE(gone);
    EXPECT_NE(U8(gone.message).find("999999"), std::string::npos) << U8(gone.message);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_P(ArchiveTest, InfoCountsWhatItHolds)
{
    auto archive = place_.Open();
    ASSERT_TRUE(archive);
    SArchiveInfo empty;
    ASSERT_FALSE(archive->Info(empty));
    EXPECT_EQ(empty.measurements, 0);
    EXPECT_FALSE(empty.firstMeasured);
    EXPECT_EQ(empty.schemaVersion, LatestSchemaVersion());

    CSonarkData day;
    archivetest::Fill(day, archivetest::LabDay());
    AddAll(*archive, day);
    day.SetTime1(0, day.At(0).time1 + 100);
    AddAll(*archive, day);
    SArchiveInfo info;
    ASSERT_FALSE(archive->Info(info));
    EXPECT_EQ(info.engine, GetParam());
    EXPECT_EQ(info.measurements, 5);
    EXPECT_EQ(info.records, 6);
    EXPECT_EQ(info.instruments, 2);
    EXPECT_EQ(info.firstMeasured, kDay + 3600);
    EXPECT_EQ(info.lastMeasured, kDay + 2 * 86400);
    EXPECT_EQ(info.location, place_.Location().Shown());
}

// --- several programs at once -------------------------------------------------------------

// Objects that every adding program holds alike (the same GUIDs), and one
// that each program edits its own way.
std::vector<std::unique_ptr<TObject>> SharedObjects()
{
    std::vector<std::unique_ptr<TObject>> shared;
    for (std::uint32_t i = 1; i <= 10; ++i) {
        auto o = archivetest::MakeObject({.id = i, .serial = u"SL-SHARED", .when = kDay + i, .velocity = 400000 + i});
        o->guid = TGuid::Parse(Text::FromUtf8("{00000000-0000-4000-8000-0000000000" + std::to_string(10 + i) + "}"));
        shared.push_back(std::move(o));
    }
    return shared;
}

// One adding program: the shared objects, an edit of the first, and 30 of its own.
int AddAsProgram(const SArchiveLocation& location, int program)
{
    StreamIO::InitStreams();
    CSonarkData list;
    for (auto& o : SharedObjects()) list.Append(std::move(o));
    auto edited = std::move(SharedObjects().front());
    edited->comment = Text::FromUtf8("seen by program " + std::to_string(program));
    list.Append(std::move(edited));
    for (std::uint32_t i = 1; i <= 30; ++i)
        list.Append(archivetest::MakeObject(
            {.id = i, .serial = Text::FromUtf8("SL-P" + std::to_string(program)), .when = kDay + 100 + i}));
    SArchiveError error;
    SArchiveOptions options;
    options.busyWait = std::chrono::seconds(120);
    auto archive = CArchive::Open(location, options, error);
    if (!archive) {
        std::fprintf(stderr, "program %d: %s\n", program, U8(error.message).c_str());
        return 1;
    }
    SAddResult result;
    error = archive->Add(EntriesOf(list), kSource, result);
    if (error) std::fprintf(stderr, "program %d: %s\n", program, U8(error.message).c_str());
    return error ? 1 : 0;
}

TEST_P(ArchiveTest, SeveralProgramsAddingAtOnceLoseNothing)
{
    constexpr int kPrograms = 4;
    // They start together, on an archive none of them has made yet.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> programs;
    for (int p = 0; p < kPrograms; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(gate[1]);
            char c;
            while (read(gate[0], &c, 1) > 0) {
            }
            _exit(AddAsProgram(place_.Location(), p));
        }
        programs.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    for (const pid_t pid : programs) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "program " << pid;
    }

    auto archive = place_.Open();
    ASSERT_TRUE(archive);
    // 10 shared measurements and 30 of each program; the first shared one
    // as it was and in each program's edit.
    EXPECT_EQ(Counts(*archive), std::make_pair(std::int64_t{10 + kPrograms * 30}, std::int64_t{10 + kPrograms * 30 + kPrograms}));
    SArchiveFilter first;
    first.serial = u"SL-SHARED";
    first.to = kDay + 1;
    std::set<int> revisions;
    std::set<std::u16string> comments;
    for (const SArchiveRecord& r : FindAll(*archive, first)) {
        revisions.insert(r.revision);
        comments.insert(r.comment);
    }
    EXPECT_EQ(revisions, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(comments.size(), 5u);
}

// --- adds that fail -----------------------------------------------------------------------

// Twenty objects of an instrument the archive does not know yet.
void FillNewDay(CSonarkData& list)
{
    for (std::uint32_t i = 1; i <= 20; ++i)
        list.Append(archivetest::MakeObject({.id = i, .serial = u"SL-NEW", .when = kDay + 9 * 86400 + i}));
}

// After a failed add: the archive holds what it held before, and the new
// instrument is not in it.
void ExpectUnchanged(CArchive& archive)
{
    EXPECT_EQ(Counts(archive), std::make_pair(std::int64_t{5}, std::int64_t{5}));
    SArchiveFilter fresh;
    fresh.serial = u"SL-NEW";
    EXPECT_TRUE(FindAll(archive, fresh).empty());
}

TEST_P(ArchiveTest, AStoppedAddLeavesTheArchiveAsItWas)
{
    CSonarkData day, fresh;
    FillNewDay(fresh);
    CCancelToken cancel;
    SArchiveOptions options;
    options.cancel = &cancel;
    auto archive = OpenWithDay(day, options);
    ASSERT_TRUE(archive);

    SAddResult result;
    int seen = 0;
    const SArchiveError error = archive->Add(EntriesOf(fresh), kSource, result, [&](int done, int total) {
        EXPECT_EQ(total, 20);
        seen = done;
        if (done == 7) cancel.Cancel();
    });
    EXPECT_EQ(error.code, NArchiveError::cancelled);
    EXPECT_NE(U8(error.message).find(place_.Location().Shown()), std::string::npos) << U8(error.message);
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(result.Total(), 0);
    cancel.Reset();
    ExpectUnchanged(*archive);
}

// An object the record layout cannot hold (a text past its 65 535 code
// units) fails the whole add with the reason; nothing is stored, nothing
// crashes.
TEST_P(ArchiveTest, AnObjectThatCannotBePackedLeavesTheArchiveAsItWas)
{
    CSonarkData day, fresh;
    FillNewDay(fresh);
    fresh.GetObject(12)->comment = std::u16string(70000, u'x');
    auto archive = OpenWithDay(day);
    ASSERT_TRUE(archive);
    SAddResult result;
    const SArchiveError error = archive->Add(EntriesOf(fresh), kSource, result);
    EXPECT_EQ(error.code, NArchiveError::failed) << U8(error.message);
    EXPECT_NE(U8(error.message).find(place_.Location().Shown()), std::string::npos) << U8(error.message);
    EXPECT_NE(U8(error.message).find("longer than a record holds"), std::string::npos) << U8(error.message);
    EXPECT_EQ(result.Total(), 0);
    ExpectUnchanged(*archive);
}

TEST_P(ArchiveTest, AnAddThatFindsTheArchiveLockedLeavesItAsItWas)
{
    CSonarkData fresh;
    FillNewDay(fresh);
    const auto holder = HeldByAnotherProgram(fresh);
    ASSERT_TRUE(holder);

    SArchiveOptions hurried;
    hurried.busyWait = std::chrono::milliseconds(300);
    auto archive = place_.Open(hurried);
    ASSERT_TRUE(archive);
    SAddResult result;
    const SArchiveError error = archive->Add(EntriesOf(fresh), kSource, result);
    EXPECT_EQ(error.code, NArchiveError::busy) << U8(error.message);
    EXPECT_NE(U8(error.message).find("another program is writing"), std::string::npos) << U8(error.message);
    EXPECT_EQ(result.Total(), 0);
    holder->Database().Rollback();
    ExpectUnchanged(*archive);
}

// Stopped while it waits for another program's lock (on PostgreSQL the
// statement waits on the server): the add ends as stopped, long before the
// wait would, and leaves the archive as it was.
TEST_P(ArchiveTest, AnAddWaitingForALockStopsWhenCancelled)
{
    CSonarkData fresh;
    FillNewDay(fresh);
    const auto holder = HeldByAnotherProgram(fresh);
    ASSERT_TRUE(holder);

    CCancelToken cancel;
    SArchiveOptions patient;
    patient.cancel = &cancel;
    patient.busyWait = std::chrono::minutes(5);
    auto archive = place_.Open(patient);
    ASSERT_TRUE(archive);
    SAddResult result;
    SArchiveError error;
    std::thread adding([&] { error = archive->Add(EntriesOf(fresh), kSource, result); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    cancel.Cancel();
    adding.join();
    EXPECT_EQ(error.code, NArchiveError::cancelled) << U8(error.message);
    EXPECT_EQ(result.Total(), 0);
    holder->Database().Rollback();
    cancel.Reset();
    ExpectUnchanged(*archive);
}

TEST_P(ArchiveTest, AnArchiveOfANewerProgramIsLeftAlone)
{
    {
        auto archive = place_.Open();
        ASSERT_TRUE(archive);
        archive->Database().Execute("INSERT INTO archive_schema (version, applied_at) VALUES (?, ?)",
                                    {std::int64_t{LatestSchemaVersion() + 7}, std::int64_t{0}});
    }
    SArchiveError error;
    EXPECT_FALSE(CArchive::Open(place_.Location(), {}, error));
    EXPECT_EQ(error.code, NArchiveError::newerSchema);
    EXPECT_NE(U8(error.message).find(std::to_string(LatestSchemaVersion() + 7)), std::string::npos)
        << U8(error.message);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveTest, ::testing::ValuesIn(archivetest::TestedEngines()),
                         [](const auto& info) { return std::string(archivetest::EngineName(info.param)); });

// --- SQLite's file ----------------------------------------------------------------------------

TEST(ArchiveFile, AFileThatIsNoArchiveIsRefusedAndKept)
{
    testsupport::TempDir folder;
    const auto file = folder.Path() / "notes.sqlite";
    std::ofstream(file) << "These are my notes, not a database.\n";
    SArchiveLocation location;
    location.file = file;
    SArchiveError error;
    EXPECT_FALSE(CArchive::Open(location, {}, error));
    EXPECT_EQ(error.code, NArchiveError::cannotOpen);
    EXPECT_NE(U8(error.message).find(file.string()), std::string::npos) << U8(error.message);
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "These are my notes, not a database.");
}

TEST(ArchiveFile, ANewArchiveGetsItsFolder)
{
    StreamIO::InitStreams();
    testsupport::TempDir folder;
    SArchiveLocation location;
    location.file = folder.Path() / "lab" / "2024" / "archive.sqlite";
    SArchiveError error;
    auto archive = CArchive::Open(location, {}, error);
    ASSERT_TRUE(archive) << U8(error.message);
    EXPECT_TRUE(std::filesystem::exists(location.file));
}

// A process that may read the archive's file but not write it: as root the
// test runs it as the user nobody, otherwise the file is made read-only.
int AddWithoutWriteAccess(const SArchiveLocation& location, std::string& message)
{
    int report[2];
    if (pipe(report) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        StreamIO::InitStreams();
        CSonarkData fresh;
        FillNewDay(fresh);
        SArchiveError error;
        auto archive = CArchive::Open(location, {}, error);
        SAddResult result;
        if (archive) error = archive->Add(EntriesOf(fresh), kSource, result);
        const std::string text = std::to_string(static_cast<int>(error.code)) + " " + U8(error.message);
        [[maybe_unused]] const auto written = write(report[1], text.data(), text.size());
        _exit(0);
    }
    close(report[1]);
    char buffer[4096];
    std::string text;
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(report[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::size_t blank = text.find(' ');
    message = blank == std::string::npos ? text : text.substr(blank + 1);
    return text.empty() ? -1 : std::stoi(text);
}

TEST(ArchiveFile, AnArchiveThatMayNotBeWrittenIsSearchedButNotChanged)
{
    StreamIO::InitStreams();
    testsupport::TempDir folder;
    SArchiveLocation location;
    location.file = folder.Path() / "archive.sqlite";
    CSonarkData day;
    archivetest::Fill(day, archivetest::LabDay());
    {
        SArchiveError error;
        auto archive = CArchive::Open(location, {}, error);
        ASSERT_TRUE(archive) << U8(error.message);
        AddAll(*archive, day);
    }
    // The folder stays open to everyone: a reader of a write-ahead-log
    // database keeps its shared index beside the file.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    if (geteuid() != 0) std::filesystem::permissions(location.file, std::filesystem::perms::owner_read);
    std::string message;
    const int code = AddWithoutWriteAccess(location, message);
    EXPECT_EQ(code, static_cast<int>(NArchiveError::readOnly)) << message;
    EXPECT_NE(message.find("may not be written"), std::string::npos) << message;
    EXPECT_NE(message.find(location.file.string()), std::string::npos) << message;
    std::filesystem::permissions(location.file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    SArchiveError error;
    auto archive = CArchive::Open(location, {}, error);
    ASSERT_TRUE(archive) << U8(error.message);
    ExpectUnchanged(*archive);
}

}  // namespace
