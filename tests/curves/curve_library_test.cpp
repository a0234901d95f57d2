// The local curve library on a real folder: loading with the exact ".zvc"
// rule and the upgrade of old files, saving and deleting with their failure
// messages, download names, foreign (possibly hostile) curve names, read-only
// use that leaves the folder as it is, and the checks of the curve editor in
// their order.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/CurveBuilder.h"

#include "base/Text.h"
#include "curves/CurveArchive.h"
#include "curves/CurveLibrary.h"
#include "data/ProjectFile.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/AtomicFile.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"
#include "support/GoneProcess.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Golden curve and project files; tests copy them into the library folder or read them in place.
const fs::path kGoldenDir = fs::path(SONARK_TEST_DATA) / "golden";

// Records every message the library shows, in order, so tests can compare exact texts and counts.
class RecordingMessages : public ICurveMessages {
public:
    void ShowCurveMessage(const std::u16string& text) override { texts.push_back(text); }
    std::vector<std::u16string> texts;
};

std::u16string Message(int id) { return Strings::Load(id); }
// Builds an expected message: the resource string with the path formatted into it. The whole text
// is compared, so the path must be spelled exactly as the library spells it.
std::u16string Message(int id, const fs::path& path)
{
    return Text::Format(Strings::Load(id), {Text::FromUtf8(path.string())});
}

// Reads the whole file. A file that cannot be opened yields an empty vector, because the stream
// iterator starts at its end.
std::vector<char> Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under `root` with its bytes.
std::map<std::string, std::vector<char>> Contents(const fs::path& root)
{
    // Directories map to empty byte vectors, so a before/after comparison also catches folders
    // that were added or removed.
    std::map<std::string, std::vector<char>> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        files[fs::relative(e.path(), root).string()] = e.is_regular_file() ? Bytes(e.path()) : std::vector<char>{};
    return files;
}

// Every path under `root`, relative to it.
std::set<std::string> Tree(const fs::path& root)
{
    std::set<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(root)) paths.insert(fs::relative(e.path(), root).string());
    return paths;
}

using testsupport::MakeCurve;

// Names are sorted so comparisons do not depend on the order in which files were loaded.
std::vector<std::u16string> Names(const std::vector<TConvCurve>& curves)
{
    std::vector<std::u16string> names;
    for (const auto& c : curves) names.push_back(c.name);
    std::sort(names.begin(), names.end());
    return names;
}

// The curve folder sits two levels below the scratch root, so that a name
// like "../../x" would land inside the root where the test can see it.
class CurveLibraryTest : public ::testing::Test {
protected:
    // Each test starts with the stream registry opened and closes it again afterwards.
    void SetUp() override { StreamIO::InitStreams(); }
    void TearDown() override { StreamIO::CloseAllStreams(); }

    // Creates the curve folder, which no test finds in place at the start, and overwrites so a
    // golden file can be copied over an earlier copy.
    void CopyGolden(const char* golden, const std::string& as)
    {
        fs::create_directories(folder_);
        fs::copy_file(kGoldenDir / golden, folder_ / as, fs::copy_options::overwrite_existing);
    }

    // Members initialise in declaration order: root_ must exist before folder_ reads its path, and
    // folder_ and messages_ before library_ is built from them.
    testsupport::TempDir root_;
    const fs::path folder_ = root_.Path() / "data" / "ConvCurves";
    RecordingMessages messages_;
    CCurveLibrary library_{folder_, &messages_};
};

// ------------------------------------------------------------- loading

TEST_F(CurveLibraryTest, LoadsOnlyExactZvcFilesAndReportsUnreadableOnes)
{
    // Only A.zvc has the exact lower-case extension. B.ZVC, x.zvcx and y.zvc.bak must be skipped
    // silently. X.zvc (bad header), empty.zvc, short.zvc (the first 40 bytes of a good file) and
    // the directory dir.zvc must each give one "not loaded" message.
    CopyGolden("curve_current.zvc", "A.zvc");
    CopyGolden("curve_current.zvc", "B.ZVC");
    CopyGolden("curve_current.zvc", "x.zvcx");
    CopyGolden("curve_current.zvc", "y.zvc.bak");
    CopyGolden("curve_bad_header.zvc", "X.zvc");
    {
        // The temporary stream creates a zero-byte file and closes at the end of the statement.
        std::ofstream(folder_ / "empty.zvc");
        const auto whole = Bytes(kGoldenDir / "curve_current.zvc");
        std::ofstream(folder_ / "short.zvc", std::ios::binary).write(whole.data(), 40);
    }
    fs::create_directory(folder_ / "dir.zvc");

    // LoadLocalCurves returns true only when it found a file of an older version; here there is
    // none, so it returns false even though a curve loaded.
    EXPECT_FALSE(library_.LoadLocalCurves()) << "no older file";
    ASSERT_EQ(library_.GetCurves().size(), 1u);
    const TConvCurve& a = library_.GetCurves()[0];
    // The curve takes its name from inside the file, "Exp-1", even though the file is named A.zvc.
    EXPECT_EQ(a.name, u"Exp-1");  // the name inside the file, not the file name
    EXPECT_EQ(a.type, ctExponential);
    EXPECT_EQ(a.coef[0], 1.25);
    EXPECT_EQ(a.coef[1], 0.0008);
    EXPECT_EQ(a.vMin, 3000u);
    EXPECT_EQ(a.vMax, 5000u);
    EXPECT_EQ(a.version, CVersion(2, 1, 0, 0));

    const std::set<std::u16string> shown(messages_.texts.begin(), messages_.texts.end());
    // Exactly four messages: one per unreadable file, and none for the files with wrong
    // extensions.
    EXPECT_EQ(messages_.texts.size(), 4u);
    for (const char* bad : {"X.zvc", "empty.zvc", "short.zvc", "dir.zvc"})
        EXPECT_TRUE(shown.count(Message(StringId::curveFileNotLoaded, folder_ / bad))) << bad;
}

TEST_F(CurveLibraryTest, OlderCurveFileLoadsAsCurrentVersionAndIsRewrittenOnRequest)
{
    CopyGolden("curve_v2000.zvc", "Old.zvc");
    CopyGolden("curve_current.zvc", "Exp-1.zvc");
    EXPECT_TRUE(library_.LoadLocalCurves());
    ASSERT_EQ(library_.GetCurves().size(), 2u);
    for (const auto& c : library_.GetCurves()) EXPECT_EQ(c.version, CVersion(2, 1, 0, 0));
    const TConvCurve old = FindCurve(library_.GetCurves(), u"Old");
    EXPECT_EQ(old.coef[1], 1e-6);
    EXPECT_EQ(old.coef[2], 0.002);
    EXPECT_EQ(old.coef[3], 3.0);

    // ResaveAllCurves writes every curve back in the current format, so the next load finds no
    // older file and returns false without any message.
    library_.ResaveAllCurves();
    EXPECT_FALSE(library_.LoadLocalCurves()) << "every file now has the current version";
    EXPECT_EQ(Names(library_.GetCurves()), (std::vector<std::u16string>{u"Exp-1", u"Old"}));
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(CurveLibraryTest, FolderThatCannotBeCreated)
{
    fs::create_directories(folder_.parent_path());
    // A regular file at the folder's path makes creating the folder impossible.
    std::ofstream(folder_) << "a file where the folder should be";
    // A stale entry is added first to show that a failed load empties the list rather than keeping
    // old curves.
    library_.GetCurves().push_back(MakeCurve(u"stale", ctPolynomial, {0, 0, 0.01, 0}));

    EXPECT_FALSE(library_.LoadLocalCurves());
    EXPECT_TRUE(library_.GetCurves().empty());
    ASSERT_FALSE(messages_.texts.empty());
    EXPECT_EQ(messages_.texts[0], Message(StringId::curveFolderNotCreated, folder_));

    messages_.texts.clear();
    // Saving fails as well, and the file standing where the folder belongs is left as it was.
    EXPECT_FALSE(library_.SaveCurveFile(MakeCurve(u"Std", ctPolynomial, {0, 0, 0.01, 0}), false));
    EXPECT_TRUE(fs::is_regular_file(folder_));
}

// ------------------------------------------------------------- saving and deleting

// Our curve writer must produce exactly the bytes of the independent writer.
TEST_F(CurveLibraryTest, SavedFileMatchesTheIndependentlyWrittenOne)
{
    const TConvCurve exp = MakeCurve(u"Exp-1", ctExponential, {1.25, 0.0008, 0.0, 0.0}, 3000, 5000);
    // With the reload flag set, the save writes "<name>.zvc" and refreshes the list from the
    // folder.
    EXPECT_TRUE(library_.SaveCurveFile(exp, true));
    EXPECT_EQ(Bytes(folder_ / "Exp-1.zvc"), Bytes(kGoldenDir / "curve_current.zvc"));
    ASSERT_EQ(library_.GetCurves().size(), 1u) << "saving with reload refreshes the list";
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(CurveLibraryTest, SaveFollowsNoLinkAtTheTemporaryName)
{
    ASSERT_TRUE(library_.SaveCurveFile(MakeCurve(u"Std", ctPolynomial, {0, 0, 0.01, 0}), true));
    const fs::path victim = root_.Path() / "victim";
    std::ofstream(victim) << "untouched";
    const fs::path path = folder_ / "Std.zvc";
    // TemporaryName gives the temporary name of the target file. A symlink placed there, pointing
    // at victim, tests whether the save writes through it.
    const fs::path link = Text::ToUtf8(StreamIO::CAtomicFile::TemporaryName(Text::FromUtf8(path.string()), 0));
    fs::create_symlink(victim, link);

    EXPECT_TRUE(library_.SaveCurveFile(MakeCurve(u"Std", ctPolynomial, {0, 0, 0.02, 0}), true));
    std::ifstream in(victim);
    // The victim keeps its text, the link is still there, and no message is shown, yet the save
    // still succeeded.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(CurveLibraryTest, SaveFailureShowsMessageAndReturnsFalse)
{
    // A non-empty directory holds the target name, so the finished file cannot be put in place.
    fs::create_directories(folder_ / "Std.zvc" / "inside");  // a folder where the file should go
    EXPECT_FALSE(library_.SaveCurveFile(MakeCurve(u"Std", ctPolynomial, {0, 0, 0.01, 0}), true));
    ASSERT_FALSE(messages_.texts.empty());
    EXPECT_EQ(messages_.texts[0], Message(StringId::curveFileNotSaved, folder_ / "Std.zvc"));
}

TEST_F(CurveLibraryTest, SaveRefusesEmptyAndUnsafeNames)
{
    fs::create_directories(folder_);
    const auto before = Tree(root_.Path());
    // Empty, path-like, line-break and non-ASCII names are all refused. The scratch tree above the
    // folder is compared, so nothing may be written anywhere, not only inside the folder.
    for (const char16_t* name : {u"", u"../../x", u"a/b", u"..", u"x\ny", u"\u00fc"}) {
        EXPECT_FALSE(library_.SaveCurveFile(MakeCurve(name, ctPolynomial, {0, 0, 0.01, 0}), false))
            << Text::ToUtf8(name);
    }
    EXPECT_EQ(Tree(root_.Path()), before);
}

TEST_F(CurveLibraryTest, DeleteRemovesTheFileAndReloads)
{
    ASSERT_TRUE(library_.SaveCurveFile(MakeCurve(u"One", ctPolynomial, {0, 0, 0.01, 0}), false));
    ASSERT_TRUE(library_.SaveCurveFile(MakeCurve(u"Two", ctPolynomial, {0, 0, 0.02, 0}), true));
    ASSERT_EQ(library_.GetCurves().size(), 2u);
    // Which index holds "One" depends on load order, so it is looked up rather than assumed.
    const int one = library_.GetCurves()[0].name == u"One" ? 0 : 1;

    // With two entries, 2 is past the end and -1 before the start; both return false and show
    // nothing.
    EXPECT_FALSE(library_.DeleteCurveFile(2));
    EXPECT_FALSE(library_.DeleteCurveFile(-1));
    EXPECT_TRUE(messages_.texts.empty()) << "an index past the end is no failure to report";

    EXPECT_TRUE(library_.DeleteCurveFile(one));
    EXPECT_FALSE(fs::exists(folder_ / "One.zvc"));
    EXPECT_EQ(Names(library_.GetCurves()), std::vector<std::u16string>{u"Two"});
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(CurveLibraryTest, DeleteFailureShowsMessageReloadsAndReturnsFalse)
{
    ASSERT_TRUE(library_.SaveCurveFile(MakeCurve(u"Keep", ctPolynomial, {0, 0, 0.01, 0}), true));
    // Entries of the list whose files cannot be deleted: one has no file, one
    // is a folder that is not empty.
    fs::create_directories(folder_ / "Busy.zvc" / "inside");
    // "Gone" has no file, and "Busy" is a non-empty directory that cannot be deleted. Each pass
    // reloads first, and the reload reports Busy.zvc as unreadable, hence the second clear.
    for (const char16_t* name : {u"Gone", u"Busy"}) {
        SCOPED_TRACE(Text::ToUtf8(name));
        messages_.texts.clear();
        library_.LoadLocalCurves();
        messages_.texts.clear();
        library_.GetCurves().push_back(MakeCurve(name, ctPolynomial, {0, 0, 0.03, 0}));
        const int index = static_cast<int>(library_.GetCurves().size()) - 1;
        EXPECT_FALSE(library_.DeleteCurveFile(index));
        ASSERT_FALSE(messages_.texts.empty());
        EXPECT_EQ(messages_.texts[0], Message(StringId::curveFileNotDeleted, folder_ / (Text::ToUtf8(name) + ".zvc")));
        // After the failed delete the list is reloaded from disk, so the pushed entry is gone and
        // only Keep remains.
        EXPECT_EQ(Names(library_.GetCurves()), std::vector<std::u16string>{u"Keep"}) << "reloaded from the folder";
    }
    EXPECT_TRUE(fs::exists(folder_ / "Keep.zvc"));
}

// ------------------------------------------------------------- download names

TEST_F(CurveLibraryTest, DownloadNameIsTheFirstFreeNumber)
{
    auto& curves = library_.GetCurves();
    TConvCurve c = MakeCurve(u"Std", ctPolynomial, {0, 0, 0.01, 0});
    // With an empty list, the first free number is 1.
    EXPECT_TRUE(library_.MakeDownloadName(c));
    EXPECT_EQ(c.name, u"dwnld_1");

    // 1, 2 and 4 are taken. DWNLD_3 differs only in case, so 3 is still free.
    for (const char16_t* taken : {u"dwnld_1", u"dwnld_2", u"dwnld_4", u"DWNLD_3"})
        curves.push_back(MakeCurve(taken, ctPolynomial, {0, 0, 0.01, 0}));
    EXPECT_TRUE(library_.MakeDownloadName(c));
    EXPECT_EQ(c.name, u"dwnld_3") << "names compare case-sensitively";
}

TEST_F(CurveLibraryTest, DownloadNamesEndAfterTheFirstTenCharacterName)
{
    auto& curves = library_.GetCurves();
    // dwnld_1 to dwnld_999 are taken, so the search reaches 1000, which is formed and tried.
    for (int i = 1; i <= 999; ++i)
        curves.push_back(MakeCurve(u"dwnld_" + Text::FromUtf8(std::to_string(i)), ctPolynomial, {0, 0, 0.01, 0}));
    TConvCurve c = MakeCurve(u"Std", ctPolynomial, {0, 0, 0.01, 0});
    EXPECT_TRUE(library_.MakeDownloadName(c));
    EXPECT_EQ(c.name, u"dwnld_1000") << "the name for 1000 is still formed and tried";

    curves.push_back(MakeCurve(u"dwnld_1000", ctPolynomial, {0, 0, 0.01, 0}));
    c.name = u"Std";
    // Once dwnld_1000 is also taken, no further number is tried: the call returns false and leaves
    // the name as it was.
    EXPECT_FALSE(library_.MakeDownloadName(c));
    EXPECT_EQ(c.name, u"Std") << "unchanged when no name is free";
}

TEST_F(CurveLibraryTest, DownloadedCurveIsStoredUnlessAnEqualOneExists)
{
    ASSERT_TRUE(library_.SaveCurveFile(MakeCurve(u"Std", ctPolynomial, {0, 0, 0.01, 0}), true));

    // Equal (name not compared, coefficients within 1e-6): nothing is stored.
    EXPECT_TRUE(library_.AddDownloadedCurve(MakeCurve(u"Other", ctPolynomial, {0, 0, 0.01 * (1 + 1e-7), 0})));
    // The equal curve was not written, so the folder still holds only Std.zvc.
    EXPECT_EQ(Tree(folder_), std::set<std::string>{"Std.zvc"});
    EXPECT_EQ(library_.GetCurves().size(), 1u);

    // Same name, different curve: stored under the first free download name.
    EXPECT_TRUE(library_.AddDownloadedCurve(MakeCurve(u"Std", ctPolynomial, {0, 0, 0.02, 0})));
    // The name Std is held by a different curve, so the new one becomes dwnld_1.
    EXPECT_EQ(Tree(folder_), (std::set<std::string>{"Std.zvc", "dwnld_1.zvc"}));
    EXPECT_EQ(FindCurve(library_.GetCurves(), u"dwnld_1").coef[2], 0.02);
    EXPECT_EQ(FindCurve(library_.GetCurves(), u"Std").coef[2], 0.01) << "the stored Std is untouched";

    // A new name: stored under it.
    EXPECT_TRUE(library_.AddDownloadedCurve(MakeCurve(u"Fresh", ctPolynomial, {0, 0, 0.03, 0})));
    EXPECT_TRUE(fs::exists(folder_ / "Fresh.zvc"));
    EXPECT_EQ(library_.GetCurves().size(), 3u);
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(CurveLibraryTest, DownloadedCurveWithoutAFreeNameIsNotStored)
{
    auto& curves = library_.GetCurves();
    for (int i = 1; i <= 1000; ++i)
        curves.push_back(MakeCurve(u"dwnld_" + Text::FromUtf8(std::to_string(i)), ctPolynomial, {0, 0, 0.001 * i, 0}));
    curves.push_back(MakeCurve(u"Std", ctPolynomial, {0, 0, 5, 0}));
    // Every download name up to dwnld_1000 is taken, and Std belongs to a different curve, so the
    // curve cannot be stored and false is returned.
    EXPECT_FALSE(library_.AddDownloadedCurve(MakeCurve(u"Std", ctPolynomial, {0, 0, 7, 0})));
    // The folder may not exist at all; if it does, it must be empty.
    EXPECT_FALSE(fs::exists(folder_) && !fs::is_empty(folder_));
    // The list keeps its 1001 entries; nothing was added.
    EXPECT_EQ(curves.size(), 1001u);
}

// Names from the instrument, a project file or the clipboard are never paths.
TEST_F(CurveLibraryTest, UnsafeNamesAreStoredUnderDownloadNamesInsideTheFolder)
{
    fs::create_directories(folder_);
    const auto outside = Tree(root_.Path());
    // Eight unsafe names: parent references, slashes both ways, an absolute path, a line break, a
    // non-ASCII character, and dots only. Each gets different coefficients so none counts as equal
    // to an earlier one, and they take dwnld_1 to dwnld_8 in order.
    const char16_t* names[] = {u"../../x", u"a/b", u"..", u"/tmp/abs", u"x\ny", u"con\u00fc", u"...", u"a\\b"};
    int n = 0;
    for (const char16_t* name : names) {
        SCOPED_TRACE(Text::ToUtf8(name));
        ++n;
        EXPECT_TRUE(library_.AddDownloadedCurve(MakeCurve(name, ctPolynomial, {0, 0, 0.01 * n, 0})));
        EXPECT_TRUE(HasCurveName(library_.GetCurves(), u"dwnld_" + Text::FromUtf8(std::to_string(n))));
    }
    std::set<std::string> expected = outside;
    for (int i = 1; i <= n; ++i) expected.insert("data/ConvCurves/dwnld_" + std::to_string(i) + ".zvc");
    EXPECT_EQ(Tree(root_.Path()), expected);
    // The absolute name must not have produced a file at that absolute location.
    EXPECT_FALSE(fs::exists("/tmp/abs.zvc"));
}

// A curve file from anywhere (the desktop's double click): the curve joins
// by the rules of foreign curves, and what cannot join says why and changes
// nothing.
TEST_F(CurveLibraryTest, ACurveFileFromOutsideJoinsTheLibrary)
{
    const fs::path outside = root_.Path() / "outside";
    fs::create_directories(outside);
    // Writes a curve file in the library's format (header string, then the record) outside the
    // folder, without using the library's save.
    const auto write = [&](const char* file, const TConvCurve& curve) {
        StreamIO::CZVArchive ar(Text::FromUtf8((outside / file).string()), StreamIO::CZVArchive::modeStore);
        ar.WriteString(u"Zelvar Sonarklink curve file");
        WriteCurveRecord(ar, curve);
        ar.Close();
        return outside / file;
    };
    ASSERT_TRUE(library_.SaveCurveFile(MakeCurve(u"Std", ctPolynomial, {0, 0, 0.01, 0}), true));
    const fs::path exp = kGoldenDir / "curve_current.zvc";
    const fs::path sameStd = write("same.zvc", MakeCurve(u"Std", ctPolynomial, {0, 0, 0.01, 0}));
    const fs::path otherStd = write("other.zvc", MakeCurve(u"Std", ctPolynomial, {0, 0, 0.05, 0}));
    const fs::path hostile = write("hostile.zvc", MakeCurve(u"../../x", ctPolynomial, {0, 0, 0.07, 0}));
    const fs::path bad = kGoldenDir / "curve_bad_header.zvc";
    const fs::path missing = outside / "missing.zvc";

    struct Case {
        fs::path file;
        NCurveImport result;
        std::u16string name;
        std::vector<std::u16string> said;
    };
    // The cases run in order and share state. The first import of exp stores Exp-1, so the second
    // finds it already there. otherStd collides with the library's different Std and is refused.
    // hostile is stored under dwnld_1. Unreadable or missing files change nothing.
    const Case cases[] = {
        {exp, NCurveImport::stored, u"Exp-1", {}},
        {exp, NCurveImport::alreadyThere, u"Exp-1", {}},
        {sameStd, NCurveImport::alreadyThere, u"Std", {}},
        {otherStd, NCurveImport::nameTaken, u"", {Message(StringId::curveNameTaken)}},
        {hostile, NCurveImport::stored, u"dwnld_1", {}},
        {bad, NCurveImport::unreadable, u"", {Message(StringId::curveFileNotLoaded, bad)}},
        {missing, NCurveImport::unreadable, u"", {Message(StringId::curveFileNotLoaded, missing)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        messages_.texts.clear();
        const SCurveImport imported = library_.ImportCurveFile(c.file);
        EXPECT_EQ(imported.result, c.result);
        EXPECT_EQ(imported.name, c.name);
        EXPECT_EQ(messages_.texts, c.said);
    }
    EXPECT_EQ(Tree(folder_), (std::set<std::string>{"Std.zvc", "Exp-1.zvc", "dwnld_1.zvc"}));
    EXPECT_EQ(Names(library_.GetCurves()), (std::vector<std::u16string>{u"Exp-1", u"Std", u"dwnld_1"}));
    // The refused import left the library's Std coefficients as they were.
    EXPECT_EQ(FindCurve(library_.GetCurves(), u"Std").coef[2], 0.01) << "the library's Std is untouched";
}

// The hostile golden projects: their curves go through the path that stores
// the curves of a project that is read.
TEST_F(CurveLibraryTest, CurvesOfHostileProjectsStayInsideTheFolder)
{
    fs::create_directories(folder_);
    const auto before = Tree(root_.Path());
    std::vector<std::u16string> stored;
    for (const char* file : {"hostile_dotdot.zvl", "hostile_slash.zvl"}) {
        SCOPED_TRACE(file);
        SProjectImage image;
        const CSonarkData none;
        StreamIO::CZVArchive ar(Text::FromUtf8((kGoldenDir / file).string()), StreamIO::CZVArchive::modeLoad, 1024);
        // Empty CSonarkData is passed for both data arguments; only the curves read into the image
        // are used.
        ReadProject(ar, none, none, image);
        ASSERT_EQ(image.curves.size(), 1u);
        EXPECT_TRUE(image.curves[0].name == u"../../x" || image.curves[0].name == u"a/b");
        // StoreForeignCurve returns the name the curve is held under. Both projects carry an equal
        // curve, so the second call finds dwnld_1 and writes nothing new.
        stored.push_back(library_.StoreForeignCurve(image.curves[0]));
        EXPECT_EQ(stored.back(), u"dwnld_1") << "both files carry the same curve, stored once";
    }
    // A safe name is kept as it is.
    EXPECT_EQ(library_.StoreForeignCurve(MakeCurve(u"Safe 1", ctPolynomial, {0, 0, 0.5, 0})), u"Safe 1");

    std::set<std::string> expected = before;
    expected.insert("data/ConvCurves/dwnld_1.zvc");
    expected.insert("data/ConvCurves/Safe 1.zvc");
    EXPECT_EQ(Tree(root_.Path()), expected);
    // No x.zvc was created above the folder, and no subfolder "a" was created from the name "a/b".
    EXPECT_FALSE(fs::exists(root_.Path() / "x.zvc"));
    EXPECT_FALSE(fs::exists(folder_ / "a"));
    library_.LoadLocalCurves();
    EXPECT_EQ(Names(library_.GetCurves()), (std::vector<std::u16string>{u"Safe 1", u"dwnld_1"}));
}

// A project brings its curves along: safe names stay, unsafe ones take the
// name of an equal curve or a download name that no curve of the library or
// of the project itself uses.
TEST_F(CurveLibraryTest, ForeignCurvesGetNamesNoOtherCurveUses)
{
    const TConvCurve a = MakeCurve(u"../x", ctPolynomial, {0, 0, 0.01, 0});
    const TConvCurve b = MakeCurve(u"a/b", ctPolynomial, {0, 0, 0.02, 0});
    // Returns a copy of the curve under another name, leaving the original untouched.
    const auto named = [](TConvCurve c, const char16_t* name) { c.name = name; return c; };
    struct SCase {
        const char* what;
        std::vector<TConvCurve> library;
        std::vector<TConvCurve> incoming;
        // For each incoming curve, in order: the name it receives and whether it must be written.
        std::vector<std::pair<std::u16string, bool>> expected;  // name, stored
    };
    // In the first case, a is unsafe, but dwnld_1 belongs to the project's second curve, so a gets
    // dwnld_2; names of later incoming curves also count as taken. In "replaced by the project's",
    // a equals the library's Std, but the project's own Std (b) claims that name, so a gets
    // dwnld_1.
    const SCase cases[] = {
        {"unsafe before a curve named like the download name", {}, {a, named(b, u"dwnld_1")},
         {{u"dwnld_2", true}, {u"dwnld_1", true}}},
        {"unsafe after it", {}, {named(b, u"dwnld_1"), a}, {{u"dwnld_1", true}, {u"dwnld_2", true}}},
        {"library name taken", {named(b, u"dwnld_1")}, {a}, {{u"dwnld_2", true}}},
        {"equal library curve", {named(a, u"Std")}, {a}, {{u"Std", false}}},
        {"equal library curve replaced by the project's", {named(a, u"Std")}, {a, named(b, u"Std")},
         {{u"dwnld_1", true}, {u"Std", true}}},
        {"two different unsafe curves", {}, {a, b}, {{u"dwnld_1", true}, {u"dwnld_2", true}}},
        {"two equal unsafe curves", {}, {a, named(a, u"..")}, {{u"dwnld_1", true}, {u"dwnld_1", false}}},
        {"safe names stay", {named(b, u"Std")}, {named(a, u"Std"), named(a, u"Safe 1")},
         {{u"Std", true}, {u"Safe 1", true}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        library_.GetCurves() = c.library;
        // A curve equal to one already placed reuses its name without storing, as in "two equal
        // unsafe curves".
        const auto placements = library_.PlaceForeignCurves(c.incoming);
        ASSERT_EQ(placements.size(), c.expected.size());
        for (std::size_t i = 0; i < placements.size(); ++i) {
            EXPECT_EQ(Text::ToUtf8(placements[i].name), Text::ToUtf8(c.expected[i].first)) << i;
            EXPECT_EQ(placements[i].store, c.expected[i].second) << i;
        }
    }
}

TEST_F(CurveLibraryTest, LoadRemovesTemporariesOfInterruptedSaves)
{
    CopyGolden("curve_current.zvc", "Exp-1.zvc");
    const std::string gone = "Exp-1.zvc.~" + std::to_string(testsupport::GonePid()) + "-0.tmp";
    const std::string live = "Exp-1.zvc.~" + std::to_string(::getppid()) + "-0.tmp";
    for (const std::string& name : {gone, live}) std::ofstream(folder_ / name) << "cut off";
    // Neither temporary loads as a curve, and no older file was seen, so the load returns false.
    EXPECT_FALSE(library_.LoadLocalCurves());
    EXPECT_EQ(Tree(folder_), (std::set<std::string>{"Exp-1.zvc", live}));
    EXPECT_EQ(Names(library_.GetCurves()), std::vector<std::u16string>{u"Exp-1"});
}

// Read-only use reads the folder and changes nothing in it: no upgrade of
// older files, no removal of temporaries; saved curves live in memory only.
TEST_F(CurveLibraryTest, ReadOnlyUseHoldsCurvesInMemoryAndWritesNothing)
{
    CopyGolden("curve_v2000.zvc", "Old.zvc");
    CopyGolden("curve_current.zvc", "Exp-1.zvc");
    // A leftover temporary that a normal load would delete; here it must stay.
    std::ofstream(folder_ / ("Old.zvc.~" + std::to_string(testsupport::GonePid()) + "-0.tmp")) << "cut off";
    // The bytes of every file are recorded to prove at the end that nothing on disk changed.
    const auto before = Contents(root_.Path());
    library_.SetReadOnly(true);

    EXPECT_TRUE(library_.LoadLocalCurves()) << "the older file is still seen";
    library_.ResaveAllCurves();
    TConvCurve exp = FindCurve(library_.GetCurves(), u"Exp-1");
    exp.coef[0] = 9.5;
    // In read-only mode, saves succeed but only replace or add the curve in memory; the unsafe
    // name is still refused.
    EXPECT_TRUE(library_.SaveCurveFile(exp, true));
    EXPECT_TRUE(library_.SaveCurveFile(MakeCurve(u"New", ctPolynomial, {0, 0, 0.01, 0}), false));
    EXPECT_FALSE(library_.SaveCurveFile(MakeCurve(u"../y", ctPolynomial, {0, 0, 0.01, 0}), false));
    // The held Exp-1 differs from this curve, so it is kept in memory as dwnld_1.
    EXPECT_TRUE(library_.AddDownloadedCurve(MakeCurve(u"Exp-1", ctPolynomial, {0, 0, 0.03, 0})));
    EXPECT_EQ(Names(library_.GetCurves()), (std::vector<std::u16string>{u"Exp-1", u"New", u"Old", u"dwnld_1"}));
    EXPECT_EQ(FindCurve(library_.GetCurves(), u"Exp-1").coef[0], 9.5) << "the held curve takes the file's place";

    // Index of the first curve with that name, or the list size when there is none.
    const auto indexOf = [&](const char16_t* name) {
        const auto& list = library_.GetCurves();
        return static_cast<int>(std::find_if(list.begin(), list.end(), [&](const TConvCurve& c) { return c.name == name; }) -
                                list.begin());
    };
    // A curve that exists only as a file cannot be deleted and shows the not-deleted message.
    EXPECT_FALSE(library_.DeleteCurveFile(indexOf(u"Old"))) << "a file is never deleted";
    EXPECT_EQ(messages_.texts,
              std::vector<std::u16string>{Message(StringId::curveFileNotDeleted, folder_ / "Old.zvc")});
    // Deleting the held Exp-1 drops only the in-memory version, so the file's own curve appears
    // again.
    EXPECT_TRUE(library_.DeleteCurveFile(indexOf(u"Exp-1")));
    EXPECT_EQ(FindCurve(library_.GetCurves(), u"Exp-1").coef[0], 1.25) << "the file's curve shows again";
    EXPECT_EQ(Contents(root_.Path()), before);

    // A missing folder is not created either.
    testsupport::TempDir other;
    // No message recorder is given here; the folder does not exist and must not be created.
    CCurveLibrary elsewhere(other.Path() / "none", nullptr);
    elsewhere.SetReadOnly(true);
    EXPECT_FALSE(elsewhere.LoadLocalCurves());
    EXPECT_TRUE(elsewhere.SaveCurveFile(MakeCurve(u"Only", ctPolynomial, {0, 0, 0.01, 0}), true));
    EXPECT_EQ(Names(elsewhere.GetCurves()), std::vector<std::u16string>{u"Only"});
    EXPECT_FALSE(fs::exists(other.Path() / "none"));
}

// ------------------------------------------------------------- creating curves

struct SCreateCase {
    // what labels the case, input is the editor form, and message is the string ID of the one
    // message CreateCurve must show.
    const char* what;
    SCurveInput input;
    int message;  // the one message shown: 1334-1339, or 1340 on success
};

// Builds a polynomial form as editor text, with only the last two coefficients set. The range
// defaults to 3000 to 4000.
SCurveInput Poly(std::u16string name, std::u16string c, std::u16string d, std::u16string vMin = u"3000",
                 std::u16string vMax = u"4000")
{
    SCurveInput in;
    in.name = std::move(name);
    in.kind = ctPolynomial;
    in.coef = {u"0", u"0", std::move(c), std::move(d)};
    in.vMin = std::move(vMin);
    in.vMax = std::move(vMax);
    return in;
}

SCurveInput With(SCurveInput in, int unit, bool edit = false)
{
    in.displayUnit = unit;
    in.editMode = edit;
    return in;
}

// Starts from a polynomial form named "K", then swaps in the kind, the coefficients and the
// display unit.
SCurveInput Kind(std::uint8_t kind, std::array<std::u16string, 4> coef, int unit = suMPa)
{
    SCurveInput in = Poly(u"K", u"0", u"0");
    in.kind = kind;
    in.coef = std::move(coef);
    in.displayUnit = unit;
    return in;
}

// Worked edges. "negative at vMin": 0.01*3000 - 30.0001 = -0.0001 < 0 fails, while -30 gives
// exactly 0 and passes. "above 400 at vMax": 0.1*4000 + 0.0001 = 400.0001 fails, while 0.1*4000 =
// 400 passes. "psi scales the check": 1*4000 psi is about 27.6 in MPa, well under 400.
std::vector<SCreateCase> CreateCases()
{
    // Range: 3000 to 3099 is 99, below 100, so it fails; 3000.9 to 3100 truncates to 3000 to 3100,
    // exactly 100, and passes. A bound above 65535, a negative bound or 1e30 is refused. 65000 to
    // 65535 spans 535 and passes.
    return {
        // The checks run in order: the first failing one speaks.
        {"blank name", Poly(u"  \t ", u"-1", u"25", u"3000", u"3010"), StringId::curveNameInvalid},
        {"unsafe name", Poly(u"a/b", u"0.01", u"0"), StringId::curveNameInvalid},
        {"name taken", Poly(u"Std", u"-1", u"25", u"3000", u"3010"), StringId::curveNameTaken},
        {"name taken, trimmed", Poly(u" Std ", u"0.01", u"0"), StringId::curveNameTaken},
        {"range 99", Poly(u"R", u"-1", u"-1", u"3000", u"3099"), StringId::curveRangeTooSmall},
        {"range 99 after dropping fractions", Poly(u"R", u"0.01", u"0", u"3000.9", u"3099.9"),
         StringId::curveRangeTooSmall},
        {"range reversed", Poly(u"R", u"0.01", u"0", u"4000", u"3000"), StringId::curveRangeTooSmall},
        {"negative at vMin", Poly(u"N", u"0.01", u"-30.0001"), StringId::curveNegativeValues},
        {"constant", Poly(u"C", u"0", u"25"), StringId::curveNotRising},
        {"falling", Poly(u"F", u"-0.01", u"100"), StringId::curveNotRising},
        {"exponential without growth", Kind(ctExponential, {u"2", u"0", u"0", u"0"}), StringId::curveNotRising},
        {"above 400 at vMax", Poly(u"H", u"0.1", u"0.0001"), StringId::curveValuesOutOfRange},
        {"MPa 1 per m/s is too much", Poly(u"P", u"1", u"0"), StringId::curveValuesOutOfRange},
        // SONREB values are compared in the display unit: 10 v in psi is far above 400.
        {"SONREB in psi unscaled", Kind(ctSonReb, {u"10", u"1", u"0", u"0"}, suPsi), StringId::curveValuesOutOfRange},
        // Passing edges.
        {"range exactly 100", Poly(u"E100", u"0.01", u"0", u"3000", u"3100"), StringId::curveCreated},
        {"fractions dropped", Poly(u"Frac", u"0.01", u"0", u"3000.9", u"3100"), StringId::curveCreated},
        {"zero at vMin", Poly(u"Z", u"0.01", u"-30"), StringId::curveCreated},
        {"exactly 400 at vMax", Poly(u"Top", u"0.1", u"0"), StringId::curveCreated},
        {"psi scales the check", With(Poly(u"Psi", u"1", u"0"), suPsi), StringId::curveCreated},
        {"edit keeps the name", With(Poly(u"Std", u"0.02", u"0"), suMPa, true), StringId::curveCreated},
        {"text that is no number reads as 0", Poly(u"Txt", u"0.01", u"abc"), StringId::curveCreated},
        {"negative lower bound would wrap", Poly(u"Neg", u"0.01", u"0", u"-100", u"3000"),
         StringId::curveRangeTooSmall},
        {"upper bound beyond 16 bits", Poly(u"Big", u"0.01", u"0", u"3000", u"100000000"),
         StringId::curveRangeTooSmall},
        {"nan bound reads as 0", Poly(u"NaN", u"0.01", u"0", u"nan", u"3000"), StringId::curveCreated},
        {"huge lower bound", Poly(u"Huge", u"0.01", u"0", u"1e30", u"3000"), StringId::curveRangeTooSmall},
        {"huge upper bound", Poly(u"Huge", u"0.01", u"0", u"3000", u"1e30"), StringId::curveRangeTooSmall},
        {"nan coefficient reads as 0: a constant curve", Poly(u"NaNc", u"nan", u"25"), StringId::curveNotRising},
        {"upper bound 65535 is kept", Poly(u"Top", u"0.0001", u"0", u"65000", u"65535"), StringId::curveCreated},
    };
}

TEST_F(CurveLibraryTest, CreateCurveReportsAFailedSave)
{
    library_.GetCurveFolder();
    fs::create_directories(folder_ / "Fail.zvc" / "inside");  // a folder where the file should go
    messages_.texts.clear();
    // The save fails at the directory named Fail.zvc, so CreateCurve returns false and shows the
    // not-saved message.
    EXPECT_FALSE(library_.CreateCurve(Poly(u"Fail", u"0.01", u"0")));
    ASSERT_FALSE(messages_.texts.empty());
    EXPECT_EQ(messages_.texts[0], Message(StringId::curveFileNotSaved, folder_ / "Fail.zvc"));
    EXPECT_EQ(std::count(messages_.texts.begin(), messages_.texts.end(), Message(StringId::curveCreated)), 0)
        << "no success message after a failed save";
}

TEST_F(CurveLibraryTest, CreateCurveChecksInOrder)
{
    // Each case starts from a fresh folder holding only Std, so the "name taken" cases collide
    // with it and edit mode replaces it.
    for (const auto& cc : CreateCases()) {
        SCOPED_TRACE(cc.what);
        fs::remove_all(folder_);
        ASSERT_TRUE(library_.SaveCurveFile(MakeCurve(u"Std", ctPolynomial, {0, 0, 0.01, 0}), true));
        messages_.texts.clear();
        const auto before = Bytes(folder_ / "Std.zvc");

        // CreateCurve must return true exactly for the success message, and every case shows
        // exactly one message, so checking stops at the first failing one.
        EXPECT_EQ(library_.CreateCurve(cc.input), cc.message == StringId::curveCreated);
        ASSERT_EQ(messages_.texts.size(), 1u);
        EXPECT_EQ(messages_.texts[0], Message(cc.message)) << "expected message " << cc.message;
        if (cc.message != StringId::curveCreated) {
            EXPECT_EQ(Tree(folder_), std::set<std::string>{"Std.zvc"}) << "a refused curve is not stored";
            EXPECT_EQ(Bytes(folder_ / "Std.zvc"), before);
        } else {
            // Editing Std replaces it and leaves one curve; a new curve makes two.
            EXPECT_EQ(library_.GetCurves().size(), cc.input.editMode ? 1u : 2u) << "the list is reloaded";
        }
    }
}

TEST_F(CurveLibraryTest, CreatedCurveIsStoredInNewtonsPerSquareMillimetre)
{
    // Created curves are stored in N/mm2. A polynomial in psi scales both of its set coefficients
    // by this factor. An exponential scales only a and keeps b. SONREB scales a, keeps b and c,
    // and stores unused coefficients as 0.
    const double psi = ConvertStrength(suPsi, suNmm2);
    const double kg = ConvertStrength(suKgcm2, suNmm2);
    struct SCase {
        SCurveInput input;
        std::array<double, 4> stored;
    };
    SCase cases[] = {
        {With(Poly(u" Poly psi ", u"1", u"-2000", u"3000", u"4000"), suPsi), {0, 0, 1 * psi, -2000 * psi}},
        {With(Poly(u"Poly MPa", u"0.01", u"-5.5", u"2500", u"5500"), suMPa), {0, 0, 0.01, -5.5}},
        {Kind(ctExponential, {u"2", u"0.0005", u"7", u"9"}, suKgcm2), {2 * kg, 0.0005, 0, 0}},
        {Kind(ctSonReb, {u"0.5", u"0.5", u"0.1", u"9"}, suPsi), {0.5 * psi, 0.5, 0.1, 0}},
    };
    // Kind names every form "K", so these two cases get distinct names before creation.
    cases[2].input.name = u"Exp kg";
    cases[3].input.name = u"Sonreb psi";
    for (const auto& c : cases) {
        SCOPED_TRACE(Text::ToUtf8(c.input.name));
        messages_.texts.clear();
        ASSERT_TRUE(library_.CreateCurve(c.input));
        ASSERT_EQ(messages_.texts, std::vector<std::u16string>{Message(StringId::curveCreated)});
    }
    // The stored names are trimmed: " Poly psi " is held as "Poly psi".
    const std::u16string names[] = {u"Poly psi", u"Poly MPa", u"Exp kg", u"Sonreb psi"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(Text::ToUtf8(names[i]));
        ASSERT_TRUE(HasCurveName(library_.GetCurves(), names[i]));
        const TConvCurve got = FindCurve(library_.GetCurves(), names[i]);
        EXPECT_EQ(got.type, cases[i].input.kind);
        EXPECT_EQ(got.version, CVersion(2, 1, 0, 0));
        // The range is stored as whole numbers taken from the form's text.
        EXPECT_EQ(got.vMin, static_cast<std::uint32_t>(Text::ToNumber(cases[i].input.vMin)));
        EXPECT_EQ(got.vMax, static_cast<std::uint32_t>(Text::ToNumber(cases[i].input.vMax)));
        for (std::size_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(got.coef[k], cases[i].stored[k]) << "coef " << k;
    }
}

}  // namespace
