// Test point files of "id,element,x,y": what a spreadsheet may write (a
// header or none, quotes, CR LF, a byte order mark, ';' with decimal
// commas, Latin-1), each fault with its line, the match of ids to objects
// (unknown, shared, repeated), and the file this program writes, read back
// to the same points.
#include "data/TestPointCsv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Text.h"
#include "data/SonarkData.h"

namespace {

using Lines = std::vector<SPointLine>;

TEST(TestPointCsvTest, FilesAsSpreadsheetsWriteThem)
{
    const struct {
        const char* what;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"with a header", "id,element,x,y\n5,Wall W2,1.5,0.25\n6,Wall W2,2,0\n",
         {{2, 5, u"Wall W2", 1.5, 0.25}, {3, 6, u"Wall W2", 2.0, 0.0}}},
        {"without a header, CR LF, no last line end", "5,C3,1,2\r\n\r\n7, C3 ,-0.5, 3e-1",
         {{1, 5, u"C3", 1.0, 2.0}, {3, 7, u"C3", -0.5, 0.3}}},
        {"a header in other letters, a byte order mark", "\xEF\xBB\xBFID, Element , X,Y\n9,Säule,0,0\n",
         {{2, 9, u"Säule", 0, 0}}},
        {"quotes", "1,\"Wall, \"\"north\"\"\",1,2\n2,\"two\nlines\",3,4\n3,\"\",5,6\n",
         {{1, 1, u"Wall, \"north\"", 1, 2}, {2, 2, u"two\nlines", 3, 4}, {4, 3, u"", 5, 6}}},
        {"semicolons with decimal commas", "id;element;x;y\n5;W2;1,5;2.25\n", {{2, 5, u"W2", 1.5, 2.25}}},
        {"Latin-1", "1,S\xE4ule,0,0\n", {{1, 1, u"Säule", 0, 0}}},
    };
    // Fields are trimmed (" C3 " gives "C3"), and the header is recognised whatever its case and
    // spacing. With ';' as the separator a comma is a decimal point, and '.' still works. A byte
    // that is not UTF-8 is read as Latin-1, giving the same Säule as the UTF-8 case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SPointFile file = ReadPointFile(c.bytes);
        EXPECT_EQ(Text::ToUtf8(file.error), "");
        EXPECT_EQ(file.lines, c.lines);
    }
}

// The id must fit 32 unsigned bits, so 4294967296 is one too many. A trailing comma adds a fifth,
// empty field. An unclosed quote is blamed on the line where it opens, even though it swallows the
// rest of the file. A header with only blank lines after it counts as an empty file.
TEST(TestPointCsvTest, EachFaultNamesItsLineAndNothingIsTaken)
{
    const std::string longName(256, 'e');
    const struct {
        std::string bytes;
        const char* error;
    } cases[] = {
        {"id,element,x,y\n5,W2,1.5\n", "Line 2: expected 4 fields (id, element, x, y), found 3."},
        {"5,W2,1,2\n6,W2,1,2,3\n", "Line 2: expected 4 fields (id, element, x, y), found 5."},
        {"5,W2,1,2\nabc,W2,1,2\n", "Line 2: the id \"abc\" is not a whole number from 0 to 4294967295."},
        {"-1,W2,1,2\n", "Line 1: the id \"-1\" is not a whole number from 0 to 4294967295."},
        {"4294967296,W2,1,2\n", "Line 1: the id \"4294967296\" is not a whole number from 0 to 4294967295."},
        {"5,W2,one,2\n", "Line 1: x \"one\" is not a number."},
        {"5,W2,1,2 m\n", "Line 1: y \"2 m\" is not a number."},
        {"5,W2,1,2,\n", "Line 1: expected 4 fields (id, element, x, y), found 5."},
        {"5,W2,1,2\n5,\"W2,1,2\n6,W3,1,2\n", "Line 2: a field in quotes does not end."},
        {"5," + longName + ",1,2\n", "Line 1: the element name is longer than 255 characters."},
        {"", "The file holds no test points (lines of id, element, x, y)."},
        {"id,element,x,y\n\n", "The file holds no test points (lines of id, element, x, y)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const SPointFile file = ReadPointFile(c.bytes);
        EXPECT_EQ(Text::ToUtf8(file.error), c.error);
        // A fault on any line empties the whole result, even when the lines before it were good,
        // as in the first and ninth cases.
        EXPECT_TRUE(file.lines.empty());
    }
}

class TestPointImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ids 1, 2, 2, 3 (with a point), 5 (imperial).
        for (const auto& [id, feet] : std::vector<std::pair<std::uint32_t, bool>>{{1, false}, {2, false}, {2, false},
                                                                                  {3, false}, {5, true}}) {
            auto o = std::make_unique<TObject>();
            o->objectId = id;
            o->unitSystem = feet ? 1 : 0;
            list.Append(std::move(o));
        }
        // Object 3 (id 3) starts with a point so the import can tell an unchanged point from a
        // replaced one.
        StoreTestPoint(*list.GetObject(3), STestPoint{u"old", 0, 0});
    }
    CSonarkData list;
};

TEST_F(TestPointImport, IdsFindTheirObjectsAndTheRestIsTold)
{
    const Lines lines = {
        {1, 2, u"W", 1, 0},   {2, 9, u"W", 0, 0},  {3, 2, u"W", 2, 0}, {4, 2, u"W", 3, 0},
        {5, 3, u"old", 0, 0}, {6, 5, u"W", 1, 1},  {7, 9, u"W", 0, 0}, {8, 1, u"W", 0.5, 0},
    };
    const SPointImport import = PlanPointImport(list, lines);
    EXPECT_EQ(Text::ToUtf8(import.error), "");
    // The edits follow the order of the lines, not of the object indices. Lengths are hundredths
    // of a millimetre, so 1 m is 100000, and 1 ft on imperial object 4 is 30480.
    const std::vector<STestPointEdit> edits = {
        {1, STestPoint{u"W", 100000, 0}},  {2, STestPoint{u"W", 200000, 0}}, {3, STestPoint{u"old", 0, 0}},
        {4, STestPoint{u"W", 30480, 30480}}, {0, STestPoint{u"W", 50000, 0}},
    };
    EXPECT_EQ(import.edits, edits);
    EXPECT_EQ(import.unknownIds, (std::vector<std::uint32_t>{9}));
    EXPECT_EQ(import.sharedIds, (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(import.surplusIds, (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(import.replaced, 0) << "object 3's point stays as it is";
    EXPECT_EQ(Text::ToUtf8(ImportNotes(import)),
              "No object has these ids; their lines were left out: 9.\n"
              "Several objects carry these ids; their lines went to them in the project's order: 2.\n"
              "More lines name these ids than objects carry them; the extra lines were left out: 2.");

    // Moving object 3's point counts as one replacement, and a replacement adds no note.
    const SPointImport moved = PlanPointImport(list, {{1, 3, u"new", 1, 1}});
    EXPECT_EQ(moved.replaced, 1);
    EXPECT_TRUE(ImportNotes(moved).empty());
}

TEST_F(TestPointImport, ACoordinateOutOfReachImportsNothing)
{
    const SPointImport import = PlanPointImport(list, {{1, 1, u"W", 1, 0}, {2, 5, u"W", 70000, 0}});
    EXPECT_EQ(Text::ToUtf8(import.error), "Line 2: x 70000 lies beyond 65617 ft.");
    EXPECT_TRUE(import.edits.empty());
}

TEST_F(TestPointImport, ManyUnknownIdsAreNamedUpToTwenty)
{
    Lines lines;
    // Twenty-five unknown ids, 100 to 124, each line numbered by its id; the note names the first
    // twenty and counts the other five.
    for (std::uint32_t id = 100; id < 125; ++id) lines.push_back({static_cast<int>(id), id, u"", 0, 0});
    EXPECT_EQ(Text::ToUtf8(ImportNotes(PlanPointImport(list, lines))),
              "No object has these ids; their lines were left out: 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, "
              "110, 111, 112, 113, 114, 115, 116, 117, 118, 119 and 5 more.");
}

// What this program writes: a header, the objects with points in the
// project's order, names quoted where a spreadsheet needs it, lengths in each
// object's unit; read back, the same points.
TEST_F(TestPointImport, TheWrittenFileReadsBackToTheSamePoints)
{
    StoreTestPoint(*list.GetObject(0), STestPoint{u"Wall, \"north\"", 150000, -2500});
    StoreTestPoint(*list.GetObject(4), STestPoint{u"Säule C3", 12345, 67891});
    // Objects 1 and 2 have no point and are skipped. Object 4 is imperial, so 12345 and 67891
    // units (0.12345 m and 0.67891 m) are written in feet with at most five decimals.
    const std::string text = TestPointCsv(list, {0, 1, 2, 3, 4});
    EXPECT_EQ(text, "id,element,x,y\n"
                    "1,\"Wall, \"\"north\"\"\",1.5,-0.025\n"
                    "3,old,0,0\n"
                    "5,Säule C3,0.40502,2.2274\n");

    const SPointFile file = ReadPointFile(text);
    ASSERT_TRUE(file.error.empty()) << Text::ToUtf8(file.error);
    const SPointImport import = PlanPointImport(list, file.lines);
    ASSERT_EQ(import.edits.size(), 3u);
    // Each point read back equals the stored one, so the written decimals lose nothing at these
    // values, and replaced stays 0.
    for (const STestPointEdit& e : import.edits) EXPECT_EQ(e.point, TestPointOf(list.At(e.index))) << e.index;
    EXPECT_EQ(import.replaced, 0);
    // With no objects chosen only the header remains.
    EXPECT_EQ(TestPointCsv(list, {}), "id,element,x,y\n");
}

}  // namespace
