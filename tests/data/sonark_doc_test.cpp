// The project document: open, save, close and their questions, synchronized
// downloads, the clipboard block, summary membership, what every edit tells
// the views, strengths that follow the curve library, the curves a project
// brings along, and read-only opening that changes nothing on disk.
#include "data/SonarkDoc.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "base/ByteOrder.h"
#include "base/Text.h"
#include "data/DerivedValues.h"
#include "data/ObjectText.h"
#include "data/ProjectFile.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/AtomicFile.h"
#include "streamio/ChangeLock.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"
#include "support/CurveBuilder.h"
#include "support/GoneProcess.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

// Lets gtest print an SDocChange in a failure message as the kind's name, the index when it is not
// negative, and the changed values' names. kNames is indexed by the kind, so its entries must
// follow NDocChange's order, and each new kind needs a name here.
void PrintTo(const SDocChange& change, std::ostream* os)
{
    static const char* const kNames[] = {"objectChanged",  "rowsRebuilt",     "appended",      "collapse",
                                         "summaryChanged", "modifiedChanged", "curvesChanged", "objectsChanged"};
    *os << kNames[static_cast<int>(change.kind)];
    if (change.index >= 0) *os << "(" << change.index << ")";
    if (change.values.Any()) *os << " " << ObjectValueNames(change.values);
}

namespace {

using testsupport::MakeCurve;
using testsupport::RecordBuilder;
namespace fs = std::filesystem;

// Keeps every notification in the order the document sends it, so tests can compare the whole
// sequence.
class Changes : public IDocumentView {
public:
    void OnDocumentChanged(const SDocChange& change) override { seen.push_back(change); }
    std::vector<SDocChange> seen;
};

// Expected notifications. Only Object and Objects carry an index (-1 for Objects, meaning several
// objects) and a set of changed values.
constexpr SDocChange kModified{NDocChange::modifiedChanged};
constexpr SDocChange kRows{NDocChange::rowsRebuilt};
constexpr SDocChange kAppended{NDocChange::appended};
constexpr SDocChange kSummary{NDocChange::summaryChanged};
constexpr SDocChange kCurves{NDocChange::curvesChanged};
constexpr SDocChange Object(int index, SObjectValues values) { return {NDocChange::objectChanged, index, values}; }
constexpr SDocChange Objects(SObjectValues values) { return {NDocChange::objectsChanged, -1, values}; }
using V = NObjectField;
// A test point sets all three of these fields together.
constexpr SObjectValues kPoint = V::element | V::pointX | V::pointY;

// x rises by 50000 for each index, from 50000, and y is always 100000. {0, 2} therefore places
// object 0 at x 50000 and object 2 at x 100000.
std::vector<STestPointEdit> PointsOn(std::initializer_list<int> indexes, const char16_t* element)
{
    std::vector<STestPointEdit> edits;
    std::int32_t x = 0;
    for (const int k : indexes) edits.push_back({k, STestPoint{element, x += 50000, 100000}});
    return edits;
}

std::vector<TSonarkObject> Records(std::uint32_t firstId, std::uint32_t lastId, std::uint8_t type = 4)
{
    std::vector<TSonarkObject> r;
    // Stamps rise by 60 with each id, so date order and id order agree, which the overlap search
    // relies on.
    for (std::uint32_t id = firstId; id <= lastId; ++id)
        r.push_back(RecordBuilder().Id(id).Type(type).Stamp(1'600'000'000 + id * 60).Build());
    return r;
}

// Lab+ records: direct measurements at 4000 m/s.
std::vector<TSonarkObject> ExtendedRecords(std::uint32_t firstId, std::uint32_t lastId)
{
    // Version byte 0x21, velocity 400000 and correction 100 make each object an extended one at
    // 4000 m/s. A curve with coef[2] 0.01 then gives 40.0.
    std::vector<TSonarkObject> r;
    for (std::uint32_t id = firstId; id <= lastId; ++id)
        r.push_back(RecordBuilder().Version(0x21).Id(id).Type(4).Velocity(400000).Correction(100)
                        .Stamp(1'600'000'000 + id * 60).Build());
    return r;
}

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // Reads the whole file as raw bytes, returning empty when the file cannot be opened.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under `root` with its bytes.
std::map<std::string, std::string> Contents(const fs::path& root)
{
    // Keys are paths relative to `root`, so two snapshots of one folder compare directly. Folders
    // and other non-files map to an empty string, and an iteration error ends the walk quietly.
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        files[fs::relative(it->path(), root).string()] = it->is_regular_file() ? ReadAll(it->path()) : "";
    return files;
}

/// A project file written as another program would: the objects (as both
/// lists) and the curves given, extended.
void WriteProjectFile(const fs::path& path, const CSonarkData& objects, const std::vector<TConvCurve>& curves)
{
    // A project file built without a document: the same list serves as both the objects and the
    // downloaded list, the objects are marked extended, and the curves are written with them.
    StreamIO::CZVArchive ar(Text::FromUtf8(path.string()), StreamIO::CZVArchive::modeStore, 1024);
    WriteProject(ar, {&objects, &objects, true, &curves, nullptr});
    ar.Close();
}

/// Extended objects whose curves are the given ones, in order.
void ObjectsWithCurves(CSonarkData& list, const std::vector<TConvCurve>& curves)
{
    // Object i gets curves[i], so a test can tell afterwards which object carried which curve.
    list.AddFromDevice(ExtendedRecords(1, static_cast<std::uint32_t>(curves.size())), amAppend, false);
    for (std::size_t i = 0; i < curves.size(); ++i) list.GetObject(static_cast<int>(i))->curve = curves[i];
}

class DocTest : public ::testing::Test {
protected:
    // `doc` is declared last. It is built after the folder, UI and view it uses, and destroyed
    // before them, so the registered view pointer outlives the document.
    DocTest() : doc(curveFolder, ui) { doc.RegisterView(&view); }
    void SetUp() override { StreamIO::InitStreams(); }

    /// Writes a curve file as the curve editor of another session would, and reloads.
    void StoreCurve(const TConvCurve& curve)
    {
        // A separate library object writes the file, as another session would. ReloadCurves then
        // makes `doc` see it.
        fs::create_directories(curveFolder);
        ASSERT_TRUE(CCurveLibrary(curveFolder, nullptr).SaveCurveFile(curve, false));
        doc.ReloadCurves();
    }
    int CurveIndex(std::u16string_view name) const
    {
        const auto& list = doc.Curves().GetCurves();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name) return static_cast<int>(i);
        // Returns -1 when no curve has the name. Callers pass the result straight to DeleteCurve.
        return -1;
    }

    void Download(std::uint32_t first, std::uint32_t last, int mode = amReplace, bool sync = false)
    {
        bool refresh = false;
        // The default replaces the objects without synchronizing. The refresh flag the call fills
        // in is not checked.
        ASSERT_TRUE(doc.AddObjects(Records(first, last), mode, sync, false, refresh));
    }
    std::u16string SaveTo(const std::string& name)
    {
        // Writes through WriteFile, not Save, so no dialog or question is asked, and the file path
        // is returned.
        const auto path = dir.File(name);
        EXPECT_TRUE(doc.WriteFile(path));
        return path;
    }

    testsupport::TempDir dir;
    const fs::path curveFolder = dir.Path() / "curves";
    testsupport::ScriptedUi ui;
    Changes view;
    CSonarkDoc doc;
};

TEST_F(DocTest, CloseAsksOnlyForModifiedProjectsWithObjects)
{
    // An empty document closes without a question, even when marked modified.
    EXPECT_TRUE(doc.Close());
    doc.SetModified(true);
    EXPECT_TRUE(doc.Close()) << "modified but empty: no question";
    EXPECT_TRUE(ui.questions.empty());

    Download(1, 3);
    ui.yesNoCancel = {ynCancel};
    // Cancel keeps the document as it was.
    EXPECT_FALSE(doc.Close());
    EXPECT_EQ(doc.Objects().GetCount(), 3);
    EXPECT_EQ(ui.questions.back(), Strings::Load(StringId::saveChangesQuestion));

    ui.yesNoCancel = {ynYes};
    // Yes followed by a cancelled save dialog also keeps the document open.
    ui.savePaths = {std::nullopt};  // the save dialog is cancelled
    EXPECT_FALSE(doc.Close());
    EXPECT_EQ(doc.Objects().GetCount(), 3);

    ui.yesNoCancel = {ynNo};
    // No discards both lists, clears the modified flag, and ends with rowsRebuilt so views redraw
    // empty.
    EXPECT_TRUE(doc.Close());
    EXPECT_EQ(doc.Objects().GetCount(), 0);
    EXPECT_EQ(doc.OriginalData().GetCount(), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.seen.back(), kRows);
}

TEST_F(DocTest, SynchronizeCountsAndNewOnly)
{
    Download(1, 10);
    ui.synchronize = {answerNewOnly};
    Download(6, 17, amAppend, true);
    ASSERT_EQ(ui.syncAsked.size(), 1u);
    // 10 ids are listed and 6 to 17 are downloaded: 12 downloaded, 5 overlapping, so 7 are new.
    // The question carries 12 and 7 for its two buttons.
    EXPECT_EQ(ui.syncAsked[0], std::make_pair(12, 7));  // "5 objects of 12", buttons 12 and 7
    // New only appends ids 11 to 17: 10 + 7 = 17, both in the objects and in the downloaded list.
    EXPECT_EQ(doc.Objects().GetCount(), 17);
    EXPECT_EQ(doc.OriginalData().GetCount(), 17);
    EXPECT_EQ(doc.Objects().At(10).objectId, 11u);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.seen.back(), kAppended);

    ui.synchronize = {answerCancel};
    bool refresh = false;
    EXPECT_FALSE(doc.AddObjects(Records(10, 30), amAppend, true, false, refresh));
    EXPECT_EQ(doc.Objects().GetCount(), 17) << "cancel changes nothing";
    // Ids 10 to 30 are 21 records. Ids 10 to 17 overlap, leaving 13 new, and the refused call
    // changed nothing.
    EXPECT_EQ(ui.syncAsked.back(), std::make_pair(21, 13));

    ui.synchronize = {answerAll};
    Download(10, 30, amAppend, true);
    // All appends every record, including the 21 that partly overlap: 17 + 21 = 38.
    EXPECT_EQ(doc.Objects().GetCount(), 38);

    Download(1, 2, amAppend, true);  // too few to overlap: no question
    // Two records are too few for an overlap to be looked for, so the count of questions stays at
    // 3.
    EXPECT_EQ(ui.syncAsked.size(), 3u);
}

TEST_F(DocTest, SaveOpenRoundTripAndTitle)
{
    Download(1, 4);
    doc.SetName(1, u"pillar 2");
    ui.savePaths = {dir.File("site.zvl")};
    ASSERT_TRUE(doc.Save());
    EXPECT_FALSE(doc.IsModified());
    // The project name is the file name without its extension, and the title shows the full path.
    EXPECT_EQ(doc.GetName(true), u"site");
    EXPECT_EQ(doc.GetTitle(), u"Zelvar Sonarklink - " + dir.File("site.zvl"));

    ASSERT_TRUE(doc.Close());
    ASSERT_TRUE(doc.Open(dir.File("site.zvl")));
    EXPECT_EQ(doc.Objects().GetCount(), 4);
    EXPECT_EQ(doc.OriginalData().GetCount(), 4);
    EXPECT_EQ(doc.Objects().At(1).name, u"pillar 2");
    // The rename applies only to the objects. The downloaded list keeps the name as it came from
    // the instrument.
    EXPECT_EQ(doc.OriginalData().At(1).name, u"");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPath(), dir.File("site.zvl"));
}

// A project opened with its values alone (the command line's list and text
// export) holds the same objects as a whole open, without samples or the
// downloaded list; the samples come from the file object by object, going
// forward, the last one again, and never from a file that went away.
TEST_F(DocTest, OpenedWithValuesTheSamplesComeObjectByObject)
{
    std::vector<TSonarkObject> records;
    // Each object gets its own sample count, 10 to 14, and a constant sample value of 2000 + k. A
    // waveform taken for the wrong object then fails the comparison.
    for (std::uint16_t k = 0; k < 5; ++k) {
        const std::uint16_t n = 10 + k;
        records.push_back(RecordBuilder().Id(k + 1u).SampleCount(n).Wave(std::vector<std::uint16_t>(n, 2000 + k)).Build());
    }
    bool refresh = false;
    ASSERT_TRUE(doc.AddObjects(records, amReplace, false, false, refresh));
    doc.SetName(2, u"beam 3");
    const std::u16string path = SaveTo("values.zvl");

    // OpenValues reads the objects without their samples and without the downloaded list. The
    // sample counts, names, GUIDs and velocities still match the full document.
    CSonarkDoc values(curveFolder, ui);
    ASSERT_TRUE(values.OpenValues(path));
    ASSERT_EQ(values.Objects().GetCount(), 5);
    EXPECT_EQ(values.OriginalData().GetCount(), 0);
    for (int i = 0; i < 5; ++i) {
        const TObject& expected = doc.Objects().At(i);
        const TObject& got = values.Objects().At(i);
        EXPECT_TRUE(got.waveform.empty());
        EXPECT_EQ(got.sampleCount, expected.sampleCount);
        EXPECT_EQ(got.name, expected.name);
        EXPECT_EQ(got.guid, expected.guid);
        EXPECT_EQ(got.velocity, expected.velocity);
    }

    struct Step { int index; bool taken; };
    // Samples are taken going forward. The same index may be taken twice in a row, but going back
    // from 3 to 2 is refused.
    const Step steps[] = {{1, true}, {1, true}, {3, true}, {2, false}, {4, true}};
    for (const Step& step : steps) {
        EXPECT_EQ(values.TakeSamples(step.index), step.taken) << step.index;
        if (!step.taken) continue;
        EXPECT_EQ(values.Objects().At(step.index).waveform, doc.Objects().At(step.index).waveform) << step.index;
        // Released samples leave the object without a waveform again, so the document holds one
        // object's samples at a time.
        values.ReleaseSamples(step.index);
        EXPECT_TRUE(values.Objects().At(step.index).waveform.empty());
    }

    CSonarkDoc gone(curveFolder, ui);
    ASSERT_TRUE(gone.OpenValues(path));
    // A document opened with values alone refuses to write, because the samples it lacks would be
    // lost.
    EXPECT_FALSE(gone.WriteFile(dir.File("copy.zvl"))) << "a document without its samples is never written";

    // Saved over with other objects before the first samples were taken:
    // those samples belong to another version of the project.
    CSonarkDoc replaced(curveFolder, ui);
    ASSERT_TRUE(replaced.OpenValues(path));
    doc.SetName(0, u"beam 1");
    // The project is saved over with a changed name. The samples `replaced` would take now belong
    // to different content, so its first take is refused.
    ASSERT_EQ(SaveTo("values.zvl"), path);
    EXPECT_FALSE(replaced.TakeSamples(0)) << "a file saved over since it was opened";

    // The file is cut to 64 bytes. `gone` has taken no samples yet, and the cut file is refused.
    fs::resize_file(Text::ToUtf8(path), 64);
    EXPECT_FALSE(gone.TakeSamples(0)) << "a file cut short since it was opened";
}

// The report's title block is kept with the project: an edit marks it
// modified, a save and an open keep it, an added project leaves it alone,
// closing forgets it.
TEST_F(DocTest, ReportDetailsStayWithTheProject)
{
    Download(1, 2);
    ui.savePaths = {dir.File("site.zvl")};
    ASSERT_TRUE(doc.Save());
    SReportDetails details;
    details.client = u"City of Graz";
    details.testedBy = u"M. Berger";
    // New details mark the saved project modified.
    doc.SetReportDetails(details);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Save());
    // Setting equal details again leaves the flag clear after the save.
    doc.SetReportDetails(details);
    EXPECT_FALSE(doc.IsModified()) << "the same details change nothing";

    ASSERT_TRUE(doc.Close());
    // Closing forgets the details, and opening the file brings them back from it.
    EXPECT_TRUE(doc.ReportDetails().Empty());
    ASSERT_TRUE(doc.Open(dir.File("site.zvl")));
    EXPECT_EQ(doc.ReportDetails(), details);

    CSonarkDoc other(dir.Path() / "curves2", ui);
    SReportDetails mine;
    mine.client = u"Another client";
    other.SetReportDetails(mine);
    // Adding a project's objects keeps the receiving document's own details, not the file's.
    ASSERT_TRUE(other.AddProject(dir.File("site.zvl")));
    EXPECT_EQ(other.ReportDetails(), mine);
}

// Another program saved the project since it was read here: a save asks
// before it replaces that file (No keeps it), a save with nothing changed
// on disk asks nothing, and a save while another program holds the file's
// change lock waits for it, then says so and writes nothing.
TEST_F(DocTest, ASaveAsksBeforeReplacingAFileChangedOnDisk)
{
    Download(1, 4);
    const std::u16string path = dir.File("site.zvl");
    ui.savePaths = {path};
    ASSERT_TRUE(doc.Save());
    // Reads a name from the file with a fresh document and its own UI, so `doc` and its scripted
    // answers are untouched.
    const auto NameOnDisk = [&](int index) {
        testsupport::ScriptedUi otherUi;
        CSonarkDoc other(curveFolder, otherUi);
        EXPECT_TRUE(other.Open(path));
        return other.Objects().At(index).name;
    };
    {
        // Another document saves the file after `doc` read it, so the file on disk no longer
        // matches what `doc` last saw.
        testsupport::ScriptedUi otherUi;
        CSonarkDoc other(curveFolder, otherUi);
        ASSERT_TRUE(other.Open(path));
        other.SetName(0, u"theirs");
        ASSERT_TRUE(other.Save());
    }
    doc.SetName(1, u"mine");
    ui.yesNoCancel = {ynNo};
    // No refuses the save: the file keeps the other name, and `doc` stays modified.
    EXPECT_FALSE(doc.Save());
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], Text::Format(Strings::Load(StringId::projectChangedOnDisk), {path}));
    EXPECT_EQ(NameOnDisk(0), u"theirs");
    EXPECT_TRUE(doc.IsModified());

    ui.yesNoCancel = {ynYes};
    // Yes writes over the file. The next save finds the file as `doc` left it and asks nothing, so
    // the count stays at 2.
    EXPECT_TRUE(doc.Save());
    EXPECT_EQ(NameOnDisk(1), u"mine");
    doc.SetName(2, u"again");
    EXPECT_TRUE(doc.Save());
    EXPECT_EQ(ui.questions.size(), 2u) << "nothing changed on disk since the last save";

    // A zero wait takes the file's change lock at once and holds it for the rest of the test. The
    // save then fails with a message and writes nothing.
    StreamIO::CChangeLock held(path, std::chrono::milliseconds(0));
    ASSERT_TRUE(held.Granted());
    doc.SetName(3, u"later");
    EXPECT_FALSE(doc.Save());
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back(), Text::Format(Strings::Load(StringId::projectBeingChanged), {path}));
    EXPECT_EQ(NameOnDisk(3), u"");
}

TEST_F(DocTest, DamagedFileChangesNothing)
{
    Download(1, 3);
    const auto path = SaveTo("good.zvl");
    std::string bytes = ReadAll(dir.Path() / "good.zvl");
    // A copy of the good file cut to half its bytes.
    std::ofstream(dir.Path() / "cut.zvl", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    doc.SetName(0, u"edited");

    // The failed open shows notAProjectFile and keeps the current objects, the edited name and the
    // modified flag.
    EXPECT_FALSE(doc.Open(dir.File("cut.zvl")));
    EXPECT_EQ(ui.messages.back(), Strings::Load(StringId::notAProjectFile));
    EXPECT_EQ(doc.Objects().GetCount(), 3);
    EXPECT_EQ(doc.Objects().At(0).name, u"edited");
    EXPECT_TRUE(doc.IsModified());
    // Adding the cut file also fails without change, as does opening a path that does not exist.
    EXPECT_FALSE(doc.AddProject(dir.File("cut.zvl")));
    EXPECT_EQ(doc.Objects().GetCount(), 3);
    EXPECT_FALSE(doc.Open(dir.File("missing.zvl")));
}

TEST_F(DocTest, AddingAProjectTwiceGivesNewGuids)
{
    Download(1, 2);
    const auto path = SaveTo("two.zvl");
    // The file is added into the document that wrote it. The copies must not reuse the GUIDs
    // already present.
    ASSERT_TRUE(doc.AddProject(path));
    ASSERT_EQ(doc.Objects().GetCount(), 4);
    EXPECT_NE(doc.Objects().At(2).guid, doc.Objects().At(0).guid);
    EXPECT_NE(doc.Objects().At(3).guid, doc.Objects().At(1).guid);
    // The added objects are selected and the earlier ones are not, so the view shows what came in.
    EXPECT_EQ(doc.Objects().At(2).selected, 1) << "added objects are shown selected";
    EXPECT_EQ(doc.Objects().At(0).selected, 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.seen.back(), kAppended);
}

// Test points stay with their objects through a save and an open, an added
// project (its objects' GUIDs replaced) and copy and paste; a negative index
// is a programming error.
TEST_F(DocTest, TestPointsStayWithTheirObjects)
{
    Download(1, 3);
    // Points on objects 0 and 2; object 1 has none.
    doc.SetTestPoints(PointsOn({0, 2}, u"Wall W2 north"));
    const std::optional<STestPoint> first = TestPointOf(doc.Objects().At(0));
    const std::optional<STestPoint> third = TestPointOf(doc.Objects().At(2));
    ASSERT_TRUE(first && third);
    const auto path = SaveTo("points.zvl");
    ASSERT_TRUE(doc.Close());
    ASSERT_TRUE(doc.Open(path));
    EXPECT_EQ(TestPointOf(doc.Objects().At(0)), first);
    EXPECT_EQ(TestPointOf(doc.Objects().At(1)), std::nullopt);
    EXPECT_EQ(TestPointOf(doc.Objects().At(2)), third);

    // Objects 3 to 5 are copies of 0 to 2 with new GUIDs, and their points come with them.
    ASSERT_TRUE(doc.AddProject(path));
    ASSERT_EQ(doc.Objects().GetCount(), 6);
    EXPECT_NE(doc.Objects().At(3).guid, doc.Objects().At(0).guid);
    EXPECT_EQ(TestPointOf(doc.Objects().At(3)), first);
    EXPECT_EQ(TestPointOf(doc.Objects().At(5)), third);

    // The mask picks objects 2 and 4. Object 4 is the copy of object 1, so of the two pasted
    // objects only the first has a point.
    const auto block = doc.BuildClipboardBlock({false, false, true, false, true, false});
    ASSERT_TRUE(block.has_value());
    ASSERT_TRUE(doc.PasteClipboardBlock(*block));
    ASSERT_EQ(doc.Objects().GetCount(), 8);
    EXPECT_EQ(TestPointOf(doc.Objects().At(6)), third);
    EXPECT_EQ(TestPointOf(doc.Objects().At(7)), std::nullopt);

    // A negative index in the edits throws instead of being skipped.
    const std::vector<STestPointEdit> negative{{-1, std::nullopt}};
    EXPECT_THROW(doc.SetTestPoints(negative), std::invalid_argument);
}

TEST_F(DocTest, FailedSaveKeepsOldFileAndModifiedFlag)
{
    Download(1, 2);
    const auto path = SaveTo("keep.zvl");
    const std::string before = ReadAll(dir.Path() / "keep.zvl");
    doc.SetName(0, u"changed");

    // A folder stands at the target name, so the final rename of the written file fails.
    fs::create_directory(dir.Path() / "adir.zvl");  // rename over a folder fails
    EXPECT_FALSE(doc.WriteFile(dir.File("adir.zvl")));
    EXPECT_TRUE(doc.IsModified());
    // The message is the projectNotSaved text with the path, a newline, and the system's text for
    // EACCES.
    EXPECT_EQ(ui.messages.back(), Text::Format(Strings::Load(StringId::projectNotSaved), {dir.File("adir.zvl")}) +
                                      u"\n" + Text::FromUtf8(std::strerror(EACCES)));
    // A path whose folders do not exist fails as well.
    EXPECT_FALSE(doc.WriteFile(dir.File("no/such/folder/x.zvl")));
    EXPECT_EQ(ReadAll(dir.Path() / "keep.zvl"), before);
    // Neither failed save leaves a temporary file beside the project.
    for (const auto& e : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << "no temporary file left: " << e.path();
}

// The save writes a new file beside the project: a link already lying at its
// temporary name is not followed, and the project keeps its permissions.
TEST_F(DocTest, SaveFollowsNoLinkAndKeepsThePermissions)
{
    Download(1, 2);
    const auto path = SaveTo("private.zvl");
    const fs::path file = dir.Path() / "private.zvl";
    // The project is made readable and writable by its owner only, so the save must carry these
    // permissions over to the new file.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path victim = dir.Path() / "victim";
    std::ofstream(victim) << "untouched";
    // TemporaryName(path, 0) is the name the save writes first. A link placed there points at
    // another file.
    const fs::path link = Text::ToUtf8(StreamIO::CAtomicFile::TemporaryName(path, 0));
    fs::create_symlink(victim, link);

    doc.SetName(0, u"changed");
    EXPECT_TRUE(doc.WriteFile(path));
    EXPECT_FALSE(doc.IsModified());
    // The save succeeds without writing through the link: the file it points to keeps its text,
    // and the link itself stays.
    EXPECT_EQ(ReadAll(victim), "untouched");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(doc.Open(path));
    EXPECT_EQ(doc.Objects().At(0).name, u"changed");
}

TEST_F(DocTest, NameRules)
{
    // A document without objects has an empty name; with objects it is "Unnamed".
    EXPECT_EQ(doc.GetName(true), u"");
    Download(1, 1);
    EXPECT_EQ(doc.GetName(true), u"Unnamed");
    EXPECT_EQ(doc.GetTitle(), u"Zelvar Sonarklink - Unnamed");
    // A dot anywhere in the path drops the last four characters, extension or not.
    fs::create_directory(dir.Path() / "data.old");
    // The file "probe" has no extension, but a folder in its path contains a dot. "probe" minus
    // four characters leaves "p".
    const auto probe = SaveTo("data.old/probe");
    ASSERT_TRUE(doc.Open(probe));
    EXPECT_EQ(doc.GetName(true), u"p");
    EXPECT_EQ(doc.GetName(false), probe);
}

TEST_F(DocTest, RestoreAndExtendedMode)
{
    Download(1, 3);
    // Removal and rename are undone: RestoreOriginal rebuilds the objects from the downloaded list
    // and leaves a refresh pending.
    doc.RemoveObject(0);
    doc.SetName(0, u"x");
    doc.RestoreOriginal();
    EXPECT_EQ(doc.Objects().GetCount(), 3);
    EXPECT_EQ(doc.Objects().At(0).name, u"");
    EXPECT_TRUE(doc.IsRefreshPending());

    EXPECT_FALSE(doc.IsExtended());
    // Data version 2.0 makes the document extended when no instrument is connected.
    doc.SetDataVersion(CVersion(2, 0, 0, 0));
    EXPECT_TRUE(doc.IsExtended());
    // A connected instrument's name overrides the data version. The name is compared without
    // regard to case, as the lower-case name shows.
    doc.SetInstrumentNameProvider([] { return std::optional<std::u16string>(u"Sonark Lab"); });
    EXPECT_FALSE(doc.IsExtended()) << "a connected Lab decides";
    doc.SetInstrumentNameProvider([] { return std::optional<std::u16string>(u"sonark lab+"); });
    EXPECT_TRUE(doc.IsExtended());
}

TEST_F(DocTest, BothListsKeepAMeasurementsSamplesOnce)
{
    const auto withWaves = [](std::uint32_t first, std::uint32_t last) {
        std::vector<TSonarkObject> r;
        for (std::uint32_t id = first; id <= last; ++id)
            r.push_back(RecordBuilder().Id(id).Type(4).Stamp(1'600'000'000 + id * 60).SampleCount(4)
                            .Wave({2048, 2100, 1990, 2048}).Build());
        return r;
    };
    // Each object's waveform must share its storage with some object in the downloaded list and
    // still hold its 4 samples. One measurement's samples are then kept once, not copied into both
    // lists.
    const auto shared = [this] {
        for (int i = 0; i < doc.Objects().GetCount(); ++i) {
            const TSamples& w = doc.Objects().At(i).waveform;
            bool found = false;
            for (int j = 0; j < doc.OriginalData().GetCount() && !found; ++j)
                found = w.SharesWith(doc.OriginalData().At(j).waveform);
            if (!found || w.size() != 4) return testing::AssertionFailure() << "object " << i;
        }
        return testing::AssertionSuccess();
    };
    bool refresh = false;
    ASSERT_TRUE(doc.AddObjects(withWaves(1, 3), amReplace, false, false, refresh));
    EXPECT_TRUE(shared()) << "downloaded";
    ASSERT_TRUE(doc.AddObjects(withWaves(4, 6), amAppend, false, false, refresh));
    EXPECT_TRUE(shared()) << "appended";
    doc.RemoveObject(0);
    doc.RestoreOriginal();
    EXPECT_TRUE(shared()) << "restored";
    const auto path = SaveTo("twins.zvl");
    // Opening from a file must rebuild the same sharing between the two lists.
    ASSERT_TRUE(doc.Open(path));
    ASSERT_EQ(doc.Objects().GetCount(), 6);
    EXPECT_TRUE(shared()) << "opened";
}

TEST_F(DocTest, SummaryMembership)
{
    bool refresh = false;
    // Types 1, 1, 2 and 5 at indexes 0 to 3. The modified flag is cleared so only summary edits
    // can set it.
    auto records = Records(1, 2, 1);
    auto surface = Records(3, 3, 2);
    auto semi = Records(4, 4, 5);
    records.insert(records.end(), surface.begin(), surface.end());
    records.insert(records.end(), semi.begin(), semi.end());
    ASSERT_TRUE(doc.AddObjects(records, amReplace, false, false, refresh));
    doc.SetModified(false);

    doc.SetInSummary(0, true);
    // The type 2 object is refused with a message and stays out, while object 0 of type 1 is
    // already a member.
    doc.SetInSummary(2, true);
    EXPECT_EQ(ui.messages.back(), Strings::Load(StringId::sameTypeOnlyInSummary));
    EXPECT_EQ(doc.Objects().At(2).inSummary, 0);
    // Type 5 joins beside type 1, giving two members.
    doc.SetInSummary(3, true);
    EXPECT_EQ(doc.Summary().GetMemberCount(), 2);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.seen.back(), kSummary);

    const auto before = ui.messages.size();
    // Adding all brings in object 1 and refuses object 2 again. The message appears once, not once
    // per refused object.
    doc.SetAllInSummary(true);
    EXPECT_EQ(ui.messages.size(), before + 1) << "the message once per call";
    EXPECT_EQ(doc.Summary().GetMemberCount(), 3);
}

TEST_F(DocTest, Time2OffClearsBothLinks)
{
    Download(1, 3);
    const CSonarkData& list = doc.Objects();
    // The two objects are linked to each other, and the flag is cleared so the first notification
    // of the edit can be checked.
    doc.SetLinkedGuid(0, list.At(2).guid);
    doc.SetLinkedGuid(2, list.At(0).guid);
    doc.SetModified(false);
    view.seen.clear();
    doc.SetTime2Off(0, false);
    // The modified flag is announced first, then each cleared link, then the flag that was set.
    EXPECT_EQ(view.seen, (std::vector<SDocChange>{kModified, Object(0, V::linkedGuid), Object(2, V::linkedGuid),
                                                  Object(0, V::time2Off)}));
    EXPECT_TRUE(list.At(0).linkedGuid.IsZero());
    EXPECT_TRUE(list.At(2).linkedGuid.IsZero());
    EXPECT_EQ(list.At(0).time2Off, 0);
    EXPECT_EQ(doc.FindIndexByGuid(TGuid{}), -1);
    EXPECT_EQ(doc.GetIdByGuid(list.At(1).guid), list.At(1).objectId);
}

TEST_F(DocTest, ClipboardBlockCopyAndPaste)
{
    Download(1, 3);
    // The mask selects objects 0 and 2.
    const auto block = doc.BuildClipboardBlock({true, false, true});
    ASSERT_TRUE(block.has_value());
    // The block begins with a 32-bit length of the bytes that follow it.
    EXPECT_EQ(ByteOrder::Get32(block->data()), block->size() - 4);

    ASSERT_TRUE(doc.PasteClipboardBlock(*block));
    ASSERT_TRUE(doc.PasteClipboardBlock(*block));
    // Two pastes of two objects each: 3 + 2 + 2 = 7.
    ASSERT_EQ(doc.Objects().GetCount(), 7);
    EXPECT_EQ(doc.OriginalData().GetCount(), 3) << "a paste never touches the downloaded list";
    // The second paste gets new GUIDs instead of repeating the first paste's.
    EXPECT_NE(doc.Objects().At(3).guid, doc.Objects().At(5).guid);
    EXPECT_EQ(doc.Objects().At(3).selected, 0) << "the first pasted set is no longer selected";
    EXPECT_EQ(doc.Objects().At(5).selected, 1);
    EXPECT_EQ(view.seen.back(), kRows);

    // A block of no objects. Pasting it adds nothing but still clears the selection and marks the
    // document modified.
    const auto empty = doc.BuildClipboardBlock({false, false, false, false, false, false, false});
    doc.SetModified(false);
    ASSERT_TRUE(doc.PasteClipboardBlock(*empty));
    EXPECT_EQ(doc.Objects().GetCount(), 7);
    EXPECT_EQ(doc.Objects().At(5).selected, 0) << "an empty block clears the marks";
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocTest, DamagedClipboardBlockChangesNothing)
{
    Download(1, 2);
    auto block = *doc.BuildClipboardBlock({true, true});
    // Empty, two bytes, half a block, a length far beyond the data, and a changed header byte.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {},
        {1, 2},
        std::vector<std::uint8_t>(block.begin(), block.begin() + static_cast<long>(block.size() / 2)),
        [&] { auto b = block; ByteOrder::Put32(b.data(), 0xFFFFFFF0u); return b; }(),
        [&] { auto b = block; b[10] ^= 0x20; return b; }(),  // header text changed
    };
    for (const auto& b : damaged) {
        // Each damaged block is refused with clipboardNotReadable and the count stays at 2.
        EXPECT_FALSE(doc.PasteClipboardBlock(b));
        EXPECT_EQ(doc.Objects().GetCount(), 2);
        EXPECT_EQ(ui.messages.back(), Strings::Load(StringId::clipboardNotReadable));
    }
}

TEST_F(DocTest, HostileCurveNameNeverLeavesTheFolder)
{
    // A block from another program whose curve is named with a path.
    const TConvCurve evil = MakeCurve(u"../../evil", ctPolynomial, {0, 0, 0.01, 0});
    CSonarkData objects;
    ObjectsWithCurves(objects, {evil});
    WriteProjectFile(dir.Path() / "evil.zvl", objects, {evil});
    const std::string bytes = ReadAll(dir.Path() / "evil.zvl");
    // A block is a 32-bit length followed by the project file's bytes, the same layout
    // BuildClipboardBlock produces.
    std::vector<std::uint8_t> block(4 + bytes.size());
    ByteOrder::Put32(block.data(), static_cast<std::uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), block.begin() + 4);
    bool refresh = false;
    ASSERT_TRUE(doc.AddObjects(Records(9, 9), amReplace, false, false, refresh));

    ASSERT_TRUE(doc.PasteClipboardBlock(block));
    // The curve's name climbs out of the folder, yet no curve file appears beside the project or
    // one folder above it.
    EXPECT_FALSE(fs::exists(dir.Path() / "evil.zvc"));
    EXPECT_FALSE(fs::exists(dir.Path().parent_path() / "evil.zvc"));
    ASSERT_EQ(doc.Curves().GetCurves().size(), 1u);
    // The curve is stored under the download name dwnld_1 instead, and the pasted object, index 1
    // after the one record, takes that name.
    EXPECT_EQ(doc.Curves().GetCurves()[0].name, u"dwnld_1");
    EXPECT_EQ(doc.Objects().At(1).curve.name, u"dwnld_1") << "the pasted object follows its curve";
}

// ------------------------------------------------------------- notifications

// A project of three Lab+ objects, object 0 measured with the library curve
// C1, saved; each case starts from it unmodified (or modified, as it says).
class DocChangeTest : public DocTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the streams are ready before anything is saved.
        DocTest::SetUp();
        StoreCurve(c1);
        bool refresh = false;
        // Extended data version, so strengths follow curves. C1 on object 0 gives 0.01 × 4000 =
        // 40.0.
        doc.SetDataVersion(ExtendedDataVersion());
        ASSERT_TRUE(doc.AddObjects(ExtendedRecords(1, 3), amReplace, false, false, refresh));
        doc.SetCurve(0, c1);
        project = SaveTo("edits.zvl");
    }

    const TConvCurve c1 = MakeCurve(u"C1", ctPolynomial, {0, 0, 0.01, 0});
    std::u16string project;
};

TEST_F(DocChangeTest, EveryEditTellsTheViewsWhatChanged)
{
    struct SCase {
        const char* what;
        std::function<void(CSonarkDoc&)> prepare;
        bool modifiedBefore;
        std::function<void(CSonarkDoc&)> edit;
        std::vector<SDocChange> expected;
    };
    // Used where a case needs no preparation.
    const auto none = [](CSonarkDoc&) {};
    // kModified appears only when the flag changes value. Renaming an already modified project
    // therefore reports just the object, and unmodified saves report nothing.
    const SCase cases[] = {
        {"rename", none, false, [](CSonarkDoc& d) { d.SetName(1, u"pillar"); }, {kModified, Object(1, V::name)}},
        {"rename again", none, true, [](CSonarkDoc& d) { d.SetName(1, u"pillar"); }, {Object(1, V::name)}},
        {"the same name", [](CSonarkDoc& d) { d.SetName(1, u"pillar"); }, false,
         [](CSonarkDoc& d) { d.SetName(1, u"pillar"); }, {kModified, Object(1, {})}},
        // Without a distance the new Time 1 gives no velocity (the records hold 4000 m/s and no path).
        {"Time 1", none, false, [](CSonarkDoc& d) { d.SetTime1(1, 2000); },
         {kModified, Object(1, V::time1 | V::velocity)}},
        {"Time 1 reset", none, false, [](CSonarkDoc& d) { d.ResetTime1(2); }, {kModified, Object(2, V::velocity)}},
        {"curve", none, false, [this](CSonarkDoc& d) { d.SetCurve(2, c1); },
         {kModified, Object(2, V::curve | V::compressiveStrength)}},
        {"rebound value", none, false, [](CSonarkDoc& d) { d.SetReboundValue(0, 30); },
         {kModified, Object(0, V::reboundValue)}},
        {"selection", none, false, [](CSonarkDoc& d) { d.SetSelected(1, true); }, {Object(1, NObjectMark::selected)}},
        {"test points", none, false, [](CSonarkDoc& d) { d.SetTestPoints(PointsOn({0, 2}, u"C3")); },
         {kModified, Objects(kPoint)}},
        {"a test point moved in y", [](CSonarkDoc& d) { d.SetTestPoints(PointsOn({0, 2}, u"C3")); }, false,
         [](CSonarkDoc& d) {
             // Only y differs from the prepared point, so only pointY is reported.
             const std::vector<STestPointEdit> edit{{2, STestPoint{u"C3", 100000, 0}}};
             d.SetTestPoints(edit);
         },
         {kModified, Objects(V::pointY)}},
        {"test points cleared", [](CSonarkDoc& d) { d.SetTestPoints(PointsOn({1}, u"W2")); }, false,
         [](CSonarkDoc& d) {
             // Index 9 is past the end and is skipped. Clearing objects 1 and 2, where only 1 had
             // a point, still reports every point field.
             const std::vector<STestPointEdit> edits{{1, std::nullopt}, {2, std::nullopt}, {9, std::nullopt}};
             d.SetTestPoints(edits);
         },
         {kModified, Objects(kPoint)}},
        {"the same test points", [](CSonarkDoc& d) { d.SetTestPoints(PointsOn({0}, u"C3")); }, false,
         [](CSonarkDoc& d) { d.SetTestPoints(PointsOn({0, 7}, u"C3")); }, {}},
        {"beyond the end", none, false, [](CSonarkDoc& d) { d.SetName(3, u"x"); }, {}},
        {"summary add", none, false, [](CSonarkDoc& d) { d.SetInSummary(0, true); }, {kModified, kSummary}},
        {"summary remove", [](CSonarkDoc& d) { d.SetInSummary(0, true); }, false,
         [](CSonarkDoc& d) { d.SetInSummary(0, false); }, {kModified, kSummary}},
        {"a member's Time 1", [](CSonarkDoc& d) { d.SetInSummary(1, true); }, false,
         [](CSonarkDoc& d) { d.SetTime1(1, 2000); }, {kModified, Object(1, V::time1 | V::velocity), kSummary}},
        {"a member's comment", [](CSonarkDoc& d) { d.SetInSummary(1, true); }, false,
         [](CSonarkDoc& d) { d.SetComment(1, u"north"); }, {kModified, Object(1, V::comment)}},
        {"summary comment", none, false, [](CSonarkDoc& d) { d.SetSummaryComment(u"north side"); }, {kSummary}},
        {"delete", none, false, [](CSonarkDoc& d) { d.RemoveObject(2); }, {kModified, kRows}},
        {"sort", none, false, [](CSonarkDoc& d) { d.SortObjects(smIdDescending); }, {kModified, kRows}},
        {"download appended", none, false,
         [](CSonarkDoc& d) {
             bool refresh = false;
             d.AddObjects(ExtendedRecords(7, 8), amAppend, false, false, refresh);
         },
         {kModified, kAppended}},
        {"restore", none, false, [](CSonarkDoc& d) { d.RestoreOriginal(); }, {kModified, kRows}},
        {"save", none, true, [this](CSonarkDoc& d) { d.WriteFile(project); }, {kModified}},
        {"save unmodified", none, false, [this](CSonarkDoc& d) { d.WriteFile(project); }, {}},
        {"failed save", none, false, [this](CSonarkDoc& d) { d.WriteFile(dir.File("no/such/x.zvl")); }, {kModified}},
        {"close", none, true, [this](CSonarkDoc& d) { ui.yesNoCancel = {ynNo}; d.Close(); }, {kModified, kRows}},
        {"open", none, false, [this](CSonarkDoc& d) { d.Open(project); }, {kRows, kRows, kCurves}},
        {"library curve deleted", none, false, [this](CSonarkDoc& d) { d.DeleteCurve(CurveIndex(u"C1")); }, {kCurves}},
    };
    // Each case starts from the saved project. No answers the save question, and C1 is stored
    // again because a case may have deleted it.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        ui.yesNoCancel = {ynNo};
        ASSERT_TRUE(doc.Open(project));
        StoreCurve(c1);
        c.prepare(doc);
        // Set after prepare, so any flag prepare changed is overwritten by the case's own.
        doc.SetModified(c.modifiedBefore);
        view.seen.clear();
        c.edit(doc);
        EXPECT_EQ(view.seen, c.expected);
    }
}

TEST_F(DocChangeTest, ALiveReadingCollapsesAndReplacesObjectZero)
{
    bool refresh = false;
    view.seen.clear();
    // The last true adds the record as a live reading. The views are told to collapse first and to
    // append last.
    ASSERT_TRUE(doc.AddObjects(ExtendedRecords(9, 9), amAppend, false, true, refresh));
    EXPECT_EQ(view.seen.front(), SDocChange{NDocChange::collapse});
    EXPECT_EQ(view.seen.back(), kAppended);
    view.seen.clear();
    ASSERT_TRUE(doc.AddObjects(ExtendedRecords(10, 10), amUpdateLive, false, true, refresh));
    // An update of the live reading replaces object 0 and reports every value of it.
    EXPECT_EQ(view.seen, std::vector<SDocChange>{Object(0, SObjectValues::All())})
        << "the live object, newest, is object 0";
    EXPECT_EQ(doc.Objects().At(0).objectId, 10u);
}

// ------------------------------------------------------------- curves and strengths

// The strength shown follows the library: a changed curve gives a new
// strength, a deleted one leaves the object without a curve.
TEST_F(DocChangeTest, StrengthsFollowTheLibrary)
{
    ASSERT_EQ(doc.Objects().At(0).compressiveStrength, 400u);
    EXPECT_EQ(StrengthText(doc.Objects(), 0, true, true), u"40.0 MPa");

    // C1 is rewritten with 0.005 in the library. The object follows it: 0.005 × 4000 = 20.0, and
    // following the library does not mark the project modified.
    StoreCurve(MakeCurve(u"C1", ctPolynomial, {0, 0, 0.005, 0}));
    EXPECT_EQ(doc.Objects().At(0).curve.coef[2], 0.005);
    EXPECT_EQ(StrengthText(doc.Objects(), 0, true, true), u"20.0 MPa");
    EXPECT_FALSE(doc.IsModified()) << "following the library is no edit";

    view.seen.clear();
    // Deleting the curve reports only the curve list. The object loses its curve, and both texts
    // show "--".
    ASSERT_TRUE(doc.DeleteCurve(CurveIndex(u"C1")));
    EXPECT_EQ(view.seen, std::vector<SDocChange>{kCurves});
    EXPECT_EQ(doc.Objects().At(0).curve.type, ctNone);
    EXPECT_EQ(StrengthText(doc.Objects(), 0, true, true), u"--");
    EXPECT_EQ(CurveText(doc.Objects(), 0, true, true), u"--");
    // The stored strength keeps the last value, 200, even though no curve remains to recompute it.
    EXPECT_EQ(doc.Objects().At(0).compressiveStrength, 200u) << "the last strength stays stored";
}

TEST_F(DocChangeTest, CurvesFromTheInstrumentAreKeptOnce)
{
    const TConvCurve other = MakeCurve(u"C1", ctPolynomial, {0, 0, 0.02, 0});
    view.seen.clear();
    // C1 equal to the library copy is kept once. The empty curve yields no file, and the C1 with
    // other coefficients goes under dwnld_1. One notification covers all of it.
    doc.KeepInstrumentCurves({c1, TConvCurve{}, other, MakeCurve(u"New", ctExponential, {1, 0.0005, 0, 0})});
    EXPECT_EQ(view.seen, std::vector<SDocChange>{kCurves});
    const std::map<std::string, std::string> files = Contents(curveFolder);
    EXPECT_EQ(files.size(), 3u);
    EXPECT_TRUE(files.count("C1.zvc") && files.count("dwnld_1.zvc") && files.count("New.zvc"));
    EXPECT_EQ(FindCurve(doc.Curves().GetCurves(), u"dwnld_1").coef[2], 0.02);
    // The library's own C1 keeps its 0.01.
    EXPECT_EQ(FindCurve(doc.Curves().GetCurves(), u"C1").coef[2], 0.01);
}

// A project whose curves hold an unsafe name and also the download name the
// unsafe one would get: each keeps its own coefficients under its own name.
TEST_F(DocTest, UnsafeCurveNameNeverTakesTheNameOfAnotherIncomingCurve)
{
    const TConvCurve unsafe = MakeCurve(u"../x", ctPolynomial, {0, 0, 0.01, 0});
    const TConvCurve named = MakeCurve(u"dwnld_1", ctPolynomial, {0, 0, 0.02, 0});
    // Both orders are tried, so the name chosen cannot depend on which curve comes first.
    const std::vector<std::vector<TConvCurve>> orders = {{unsafe, named}, {named, unsafe}};
    for (const auto& curves : orders) {
        SCOPED_TRACE(Text::ToUtf8(curves[0].name) + " first");
        testsupport::TempDir scratch;
        CSonarkData objects;
        ObjectsWithCurves(objects, curves);
        WriteProjectFile(scratch.Path() / "p.zvl", objects, curves);
        CSonarkDoc reader(scratch.Path() / "curves", ui);
        ASSERT_TRUE(reader.Open(Text::FromUtf8((scratch.Path() / "p.zvl").string())));

        for (int i = 0; i < 2; ++i) {
            const TObject& o = reader.Objects().At(i);
            const bool wasUnsafe = curves[static_cast<std::size_t>(i)].name == unsafe.name;
            // dwnld_1 belongs to the incoming curve of that name, so the unsafe one gets dwnld_2
            // in either order.
            EXPECT_EQ(o.curve.name, wasUnsafe ? u"dwnld_2" : u"dwnld_1") << i;
            EXPECT_EQ(o.curve.coef[2], wasUnsafe ? 0.01 : 0.02) << i;
            // 0.01 × 4000 = 40.0 and 0.02 × 4000 = 80.0, stored in tenths.
            EXPECT_EQ(o.compressiveStrength, wasUnsafe ? 400u : 800u) << i;
        }
        const auto& library = reader.Curves().GetCurves();
        EXPECT_EQ(library.size(), 2u);
        EXPECT_EQ(FindCurve(library, u"dwnld_1").coef[2], 0.02);
        EXPECT_EQ(FindCurve(library, u"dwnld_2").coef[2], 0.01);
        const auto files = Contents(scratch.Path() / "curves");
        EXPECT_EQ(files.size(), 2u);
        EXPECT_TRUE(files.count("dwnld_1.zvc") && files.count("dwnld_2.zvc"));
    }
}

// Opening for reading only: the project's curve is used over a local curve of
// the same name, and the curve folder keeps every byte, also the older curve
// file and the temporary a killed save left. A normal open writes as before.
TEST_F(DocTest, ReadOnlyOpenUsesTheProjectsCurvesAndChangesNothingOnDisk)
{
    // The library's C1 (0.02) differs from the project's (0.01), so the test shows which one the
    // read-only document uses.
    StoreCurve(MakeCurve(u"C1", ctPolynomial, {0, 0, 0.02, 0}));
    fs::copy_file(fs::path(SONARK_TEST_DATA) / "golden" / "curve_v2000.zvc", curveFolder / "Old.zvc");
    // A temporary named with the id of a process no longer running, as left by a save that never
    // finished.
    const std::string stale = "Old.zvc.~" + std::to_string(testsupport::GonePid()) + "-0.tmp";
    std::ofstream(curveFolder / stale) << "cut off";
    const TConvCurve projectC1 = MakeCurve(u"C1", ctPolynomial, {0, 0, 0.01, 0});
    CSonarkData objects;
    ObjectsWithCurves(objects, {projectC1});
    const fs::path project = dir.Path() / "site.zvl";
    WriteProjectFile(project, objects, {projectC1});
    // A snapshot of every byte in the curve folder before any document touches it.
    const auto before = Contents(curveFolder);

    testsupport::ScriptedUi readerUi;
    CSonarkDoc reader(curveFolder, readerUi);
    ASSERT_TRUE(reader.OpenReadOnly(Text::FromUtf8(project.string())));
    EXPECT_EQ(FindCurve(reader.Curves().GetCurves(), u"C1").coef[2], 0.01);
    EXPECT_EQ(reader.Objects().At(0).compressiveStrength, 400u);
    EXPECT_EQ(StrengthText(reader.Objects(), 0, true, true), u"40.0 MPa");
    EXPECT_EQ(CurveText(reader.Objects(), 0, true, true), u"C1");
    // Reloading the curves and keeping an instrument curve add to what the read-only document
    // holds, but the project's C1 stays in use and the folder stays unchanged.
    reader.ReloadCurves();
    reader.KeepInstrumentCurves({MakeCurve(u"Slot", ctPolynomial, {0, 0, 0.03, 0})});
    EXPECT_EQ(FindCurve(reader.Curves().GetCurves(), u"C1").coef[2], 0.01) << "held over reloads";
    EXPECT_TRUE(HasCurveName(reader.Curves().GetCurves(), u"Slot"));
    EXPECT_EQ(Contents(curveFolder), before);
    EXPECT_TRUE(readerUi.messages.empty());

    // Constructing a document leaves the folder as it was; only its first write changes it.
    CSonarkDoc writer(curveFolder, readerUi);
    EXPECT_EQ(Contents(curveFolder), before) << "creating a document only reads";
    ASSERT_TRUE(writer.Open(Text::FromUtf8(project.string())));
    const auto after = Contents(curveFolder);
    // The normal open removes the stale temporary, rewrites the older curve file, and stores the
    // project's C1 over the local one.
    EXPECT_EQ(after.count(stale), 0u) << "the first write clears the folder";
    EXPECT_NE(after.at("Old.zvc"), before.at("Old.zvc")) << "and rewrites older curve files";
    EXPECT_EQ(FindCurve(writer.Curves().GetCurves(), u"C1").coef[2], 0.01) << "the project's curve is stored";
    EXPECT_NE(after.at("C1.zvc"), before.at("C1.zvc"));
}

// Opening the project that is open replaces it: the file's GUIDs and links
// are read as they are, not checked against the objects being replaced.
TEST_F(DocTest, ReopeningKeepsGuidsAndLinks)
{
    Download(1, 3);
    // The two objects are linked both ways before the save, so the reopen must bring back both
    // links.
    doc.SetLinkedGuid(0, doc.Objects().At(2).guid);
    doc.SetLinkedGuid(2, doc.Objects().At(0).guid);
    const auto path = SaveTo("linked.zvl");
    std::vector<TGuid> guids;
    for (int i = 0; i < 3; ++i) guids.push_back(doc.Objects().At(i).guid);

    // The same file is opened over itself. Each GUID and link comes back unchanged, and no object
    // is selected.
    ASSERT_TRUE(doc.Open(path));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doc.Objects().At(i).guid, guids[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(doc.Objects().At(i).selected, 0) << i;
    }
    EXPECT_EQ(doc.Objects().At(0).linkedGuid, guids[2]);
    EXPECT_EQ(doc.Objects().At(2).linkedGuid, guids[0]);
}

}  // namespace

namespace {

// Objects that come from no file (the measurement archive's) open as a new
// project: the open project's save question first, the curves placed, the
// objects' strengths from the library, no file, and changes to save.
TEST_F(DocTest, AnImageOpensAsANewUnsavedProject)
{
    Download(1, 3);
    doc.SetName(0, u"edited");
    const TConvCurve curve = MakeCurve(u"Archived", ctPolynomial, {0, 0, 0.01, -5});
    // A fresh image for every call, each with two extended objects at 4000 m/s on one curve.
    const auto image = [&] {
        auto made = std::make_unique<SProjectImage>();
        made->kind = pkExtended;
        made->hasObjects = true;
        ObjectsWithCurves(made->objects, {curve, curve});
        made->curves = {curve};
        return made;
    };

    // The save question cancelled: nothing changes.
    ui.yesNoCancel = {ynCancel};
    // Cancelling the save question leaves the three objects and the edited name.
    auto first = image();
    EXPECT_FALSE(doc.OpenImage(*first));
    EXPECT_EQ(doc.Objects().GetCount(), 3);
    EXPECT_EQ(doc.Objects().At(0).name, u"edited");

    ui.yesNoCancel = {ynNo};
    view.seen.clear();
    auto second = image();
    ASSERT_TRUE(doc.OpenImage(*second));
    // Each OpenImage asks the save question once, so two calls give two questions.
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(doc.Objects().GetCount(), 2);
    // The image has no downloaded list and no path, so the project starts modified and needs
    // saving.
    EXPECT_EQ(doc.OriginalData().GetCount(), 0);
    EXPECT_EQ(doc.GetPath(), u"");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.IsExtended());
    // The image's curve is placed in the library, and strengths come from it: 0.01 × 4000 − 5 =
    // 35.0, stored as 350.
    EXPECT_GE(CurveIndex(u"Archived"), 0);
    // 4000 m/s on 0.01 v - 5: 35 MPa, from the library's curve.
    EXPECT_EQ(doc.Objects().At(1).compressiveStrength, 350u);
    EXPECT_NE(std::find(view.seen.begin(), view.seen.end(), kRows), view.seen.end());
}

}  // namespace
