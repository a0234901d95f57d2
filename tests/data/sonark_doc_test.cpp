#include "data/SonarkDoc.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "base/ByteOrder.h"
#include "base/Text.h"
#include "resources/StringTable.h"
#include "streamio/AtomicFile.h"
#include "streamio/StreamRegistry.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace {

using testsupport::RecordBuilder;
namespace fs = std::filesystem;

class Hints : public IDocumentView {
public:
    void OnDocumentUpdate(int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};

std::vector<TSonarkObject> Records(std::uint32_t firstId, std::uint32_t lastId, std::uint8_t type = 4)
{
    std::vector<TSonarkObject> r;
    for (std::uint32_t id = firstId; id <= lastId; ++id)
        r.push_back(RecordBuilder().Id(id).Type(type).Stamp(1'600'000'000 + id * 60).Build());
    return r;
}

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DocTest : public ::testing::Test {
protected:
    DocTest() : doc(dir.Path() / "curves", ui) { doc.RegisterView(&view); }
    void SetUp() override { StreamIO::InitStreams(); }

    void Download(std::uint32_t first, std::uint32_t last, int mode = amReplace, bool sync = false)
    {
        bool refresh = false;
        ASSERT_TRUE(doc.AddObjects(Records(first, last), mode, sync, false, refresh));
    }
    std::u16string SaveTo(const std::string& name)
    {
        const auto path = dir.File(name);
        EXPECT_TRUE(doc.WriteFile(path));
        return path;
    }

    testsupport::TempDir dir;
    testsupport::ScriptedUi ui;
    Hints view;
    CSonarkDoc doc;
};

TEST_F(DocTest, CloseAsksOnlyForModifiedProjectsWithObjects)
{
    EXPECT_TRUE(doc.Close());
    doc.SetModified(true);
    EXPECT_TRUE(doc.Close()) << "modified but empty: no question";
    EXPECT_TRUE(ui.questions.empty());

    Download(1, 3);
    ui.yesNoCancel = {ynCancel};
    EXPECT_FALSE(doc.Close());
    EXPECT_EQ(doc.Objects().GetCount(), 3);
    EXPECT_EQ(ui.questions.back(), Strings::Load(1142));

    ui.yesNoCancel = {ynYes};
    ui.savePaths = {std::nullopt};  // the save dialog is cancelled
    EXPECT_FALSE(doc.Close());
    EXPECT_EQ(doc.Objects().GetCount(), 3);

    ui.yesNoCancel = {ynNo};
    EXPECT_TRUE(doc.Close());
    EXPECT_EQ(doc.Objects().GetCount(), 0);
    EXPECT_EQ(doc.OriginalData().GetCount(), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.hints.back(), hintRebuild);
}

TEST_F(DocTest, SynchronizeCountsAndNewOnly)
{
    Download(1, 10);
    ui.synchronize = {answerNewOnly};
    Download(6, 17, amAppend, true);
    ASSERT_EQ(ui.syncAsked.size(), 1u);
    EXPECT_EQ(ui.syncAsked[0], std::make_pair(12, 7));  // "5 objects of 12", buttons 12 and 7
    EXPECT_EQ(doc.Objects().GetCount(), 17);
    EXPECT_EQ(doc.OriginalData().GetCount(), 17);
    EXPECT_EQ(doc.Objects().At(10).objectId, 11u);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.hints.back(), hintAppended);

    ui.synchronize = {answerCancel};
    bool refresh = false;
    EXPECT_FALSE(doc.AddObjects(Records(10, 30), amAppend, true, false, refresh));
    EXPECT_EQ(doc.Objects().GetCount(), 17) << "cancel changes nothing";
    EXPECT_EQ(ui.syncAsked.back(), std::make_pair(21, 13));

    ui.synchronize = {answerAll};
    Download(10, 30, amAppend, true);
    EXPECT_EQ(doc.Objects().GetCount(), 38);

    Download(1, 2, amAppend, true);  // too few to overlap: no question
    EXPECT_EQ(ui.syncAsked.size(), 3u);
}

TEST_F(DocTest, SaveOpenRoundTripAndTitle)
{
    Download(1, 4);
    doc.Objects().SetName(1, u"pillar 2");
    ui.savePaths = {dir.File("site.zvl")};
    ASSERT_TRUE(doc.Save());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetName(true), u"site");
    EXPECT_EQ(doc.GetTitle(), u"Zelvar Sonarklink - " + dir.File("site.zvl"));

    ASSERT_TRUE(doc.Close());
    ASSERT_TRUE(doc.Open(dir.File("site.zvl")));
    EXPECT_EQ(doc.Objects().GetCount(), 4);
    EXPECT_EQ(doc.OriginalData().GetCount(), 4);
    EXPECT_EQ(doc.Objects().At(1).name, u"pillar 2");
    EXPECT_EQ(doc.OriginalData().At(1).name, u"");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPath(), dir.File("site.zvl"));
}

TEST_F(DocTest, DamagedFileChangesNothing)
{
    Download(1, 3);
    const auto path = SaveTo("good.zvl");
    std::string bytes = ReadAll(dir.Path() / "good.zvl");
    std::ofstream(dir.Path() / "cut.zvl", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    doc.Objects().SetName(0, u"edited");

    EXPECT_FALSE(doc.Open(dir.File("cut.zvl")));
    EXPECT_EQ(ui.messages.back(), Strings::Load(1140));
    EXPECT_EQ(doc.Objects().GetCount(), 3);
    EXPECT_EQ(doc.Objects().At(0).name, u"edited");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.AddProject(dir.File("cut.zvl")));
    EXPECT_EQ(doc.Objects().GetCount(), 3);
    EXPECT_FALSE(doc.Open(dir.File("missing.zvl")));
}

TEST_F(DocTest, AddingAProjectTwiceGivesNewGuids)
{
    Download(1, 2);
    const auto path = SaveTo("two.zvl");
    ASSERT_TRUE(doc.AddProject(path));
    ASSERT_EQ(doc.Objects().GetCount(), 4);
    EXPECT_NE(doc.Objects().At(2).guid, doc.Objects().At(0).guid);
    EXPECT_NE(doc.Objects().At(3).guid, doc.Objects().At(1).guid);
    EXPECT_EQ(doc.Objects().At(2).selected, 1) << "added objects are shown selected";
    EXPECT_EQ(doc.Objects().At(0).selected, 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.hints.back(), hintAppended);
}

TEST_F(DocTest, FailedSaveKeepsOldFileAndModifiedFlag)
{
    Download(1, 2);
    const auto path = SaveTo("keep.zvl");
    const std::string before = ReadAll(dir.Path() / "keep.zvl");
    doc.Objects().SetName(0, u"changed");

    fs::create_directory(dir.Path() / "adir.zvl");  // rename over a folder fails
    EXPECT_FALSE(doc.WriteFile(dir.File("adir.zvl")));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ui.messages.back(), Text::Format(Strings::Load(60001), {dir.File("adir.zvl")}));
    EXPECT_FALSE(doc.WriteFile(dir.File("no/such/folder/x.zvl")));
    EXPECT_EQ(ReadAll(dir.Path() / "keep.zvl"), before);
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
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path victim = dir.Path() / "victim";
    std::ofstream(victim) << "untouched";
    const fs::path link = Text::ToUtf8(StreamIO::CAtomicFile::TemporaryName(path, 0));
    fs::create_symlink(victim, link);

    doc.Objects().SetName(0, u"changed");
    EXPECT_TRUE(doc.WriteFile(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ReadAll(victim), "untouched");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(doc.Open(path));
    EXPECT_EQ(doc.Objects().At(0).name, u"changed");
}

TEST_F(DocTest, NameRules)
{
    EXPECT_EQ(doc.GetName(true), u"");
    Download(1, 1);
    EXPECT_EQ(doc.GetName(true), u"Unnamed");
    EXPECT_EQ(doc.GetTitle(), u"Zelvar Sonarklink - Unnamed");
    // A dot anywhere in the path drops the last four characters, extension or not.
    fs::create_directory(dir.Path() / "data.old");
    const auto probe = SaveTo("data.old/probe");
    ASSERT_TRUE(doc.Open(probe));
    EXPECT_EQ(doc.GetName(true), u"p");
    EXPECT_EQ(doc.GetName(false), probe);
}

TEST_F(DocTest, RestoreAndExtendedMode)
{
    Download(1, 3);
    doc.Objects().RemoveAt(0);
    doc.Objects().SetName(0, u"x");
    doc.RestoreOriginal();
    EXPECT_EQ(doc.Objects().GetCount(), 3);
    EXPECT_EQ(doc.Objects().At(0).name, u"");
    EXPECT_TRUE(doc.refreshPending);

    EXPECT_FALSE(doc.IsExtended());
    doc.SetDataVersion(CVersion(2, 0, 0, 0));
    EXPECT_TRUE(doc.IsExtended());
    doc.SetInstrumentNameProvider([] { return std::optional<std::u16string>(u"Sonark Lab"); });
    EXPECT_FALSE(doc.IsExtended()) << "a connected Lab decides";
    doc.SetInstrumentNameProvider([] { return std::optional<std::u16string>(u"sonark lab+"); });
    EXPECT_TRUE(doc.IsExtended());
}

TEST_F(DocTest, SummaryMembership)
{
    bool refresh = false;
    auto records = Records(1, 2, 1);
    auto surface = Records(3, 3, 2);
    auto semi = Records(4, 4, 5);
    records.insert(records.end(), surface.begin(), surface.end());
    records.insert(records.end(), semi.begin(), semi.end());
    ASSERT_TRUE(doc.AddObjects(records, amReplace, false, false, refresh));
    doc.SetModified(false);

    doc.SetInSummary(0, true);
    doc.SetInSummary(2, true);
    EXPECT_EQ(ui.messages.back(), Strings::Load(40152));
    EXPECT_EQ(doc.Objects().At(2).inSummary, 0);
    doc.SetInSummary(3, true);
    EXPECT_EQ(doc.Summary().GetMemberCount(), 2);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.hints.back(), hintSummary);

    const auto before = ui.messages.size();
    doc.SetAllInSummary(true);
    EXPECT_EQ(ui.messages.size(), before + 1) << "the message once per call";
    EXPECT_EQ(doc.Summary().GetMemberCount(), 3);
}

TEST_F(DocTest, Time2OffClearsBothLinks)
{
    Download(1, 3);
    CSonarkData& list = doc.Objects();
    list.SetLinkedGuid(0, list.At(2).guid);
    list.SetLinkedGuid(2, list.At(0).guid);
    doc.SetTime2Off(0, false);
    EXPECT_TRUE(list.At(0).linkedGuid.IsZero());
    EXPECT_TRUE(list.At(2).linkedGuid.IsZero());
    EXPECT_EQ(list.At(0).time2Off, 0);
    EXPECT_EQ(doc.FindIndexByGuid(TGuid{}), -1);
    EXPECT_EQ(doc.GetIdByGuid(list.At(1).guid), list.At(1).objectId);
}

TEST_F(DocTest, ClipboardBlockCopyAndPaste)
{
    Download(1, 3);
    const auto block = doc.BuildClipboardBlock({true, false, true});
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(ByteOrder::Get32(block->data()), block->size() - 4);

    ASSERT_TRUE(doc.PasteClipboardBlock(*block));
    ASSERT_TRUE(doc.PasteClipboardBlock(*block));
    ASSERT_EQ(doc.Objects().GetCount(), 7);
    EXPECT_EQ(doc.OriginalData().GetCount(), 3) << "a paste never touches the downloaded list";
    EXPECT_NE(doc.Objects().At(3).guid, doc.Objects().At(5).guid);
    EXPECT_EQ(doc.Objects().At(3).selected, 0) << "the first pasted set is no longer selected";
    EXPECT_EQ(doc.Objects().At(5).selected, 1);
    EXPECT_EQ(view.hints.back(), hintRebuild);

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
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {},
        {1, 2},
        std::vector<std::uint8_t>(block.begin(), block.begin() + static_cast<long>(block.size() / 2)),
        [&] { auto b = block; ByteOrder::Put32(b.data(), 0xFFFFFFF0u); return b; }(),
        [&] { auto b = block; b[10] ^= 0x20; return b; }(),  // header text changed
    };
    for (const auto& b : damaged) {
        EXPECT_FALSE(doc.PasteClipboardBlock(b));
        EXPECT_EQ(doc.Objects().GetCount(), 2);
        EXPECT_EQ(ui.messages.back(), Strings::Load(60002));
    }
}

TEST_F(DocTest, HostileCurveNameNeverLeavesTheFolder)
{
    // A project whose curve is named with a path goes through the paste path.
    TConvCurve evil;
    evil.type = ctPolynomial;
    evil.coef = {0, 0, 0.01, 0};
    evil.name = u"../../evil";
    auto record = RecordBuilder().Version(0x21).Id(9).Build();
    bool refresh = false;
    ASSERT_TRUE(doc.AddObjects(std::vector{record}, amReplace, false, false, refresh));
    doc.SetDataVersion(CVersion(2, 0, 0, 0));
    doc.Objects().GetObject(0)->curve = evil;
    doc.Curves().GetCurves().push_back(evil);  // in memory only, as if it came from elsewhere
    const auto block = *doc.BuildClipboardBlock({true});
    doc.Curves().LoadLocalCurves();

    ASSERT_TRUE(doc.PasteClipboardBlock(block));
    EXPECT_FALSE(fs::exists(dir.Path() / "evil.zvc"));
    EXPECT_FALSE(fs::exists(dir.Path().parent_path() / "evil.zvc"));
    ASSERT_EQ(doc.Curves().GetCurves().size(), 1u);
    EXPECT_EQ(doc.Curves().GetCurves()[0].name, u"dwnld_1");
    EXPECT_EQ(doc.Objects().At(1).curve.name, u"dwnld_1") << "the pasted object follows its curve";
}

}  // namespace
