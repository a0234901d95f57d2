// sonarklink-cli and conversion curves: the local curve folder and the five
// slots of a Lab+ (numbered 1 to 5 on the command line).
#include "CliFixture.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

using clitest::CliTest;
using clitest::Contains;
using clitest::Utf8;
using testsupport::SimProcess;

// Every test here that needs a curve in the local folder imports this one golden file, found under
// the SONARK_TEST_DATA directory.
const std::string kGoldenCurve = std::string(SONARK_TEST_DATA) + "/golden/curve_current.zvc";

// Each test runs the CLI against its own fixture curve folder, so a curve exists there only after
// ImportGolden has run in that test.
class CliCurvesTest : public CliTest {
protected:
    /// Imports the golden curve file; returns the name it is stored under.
    std::string ImportGolden()
    {
        // A failed import is only an EXPECT here, so the test goes on; the empty name returned
        // below is what the callers' ASSERT_FALSE stops on.
        const auto r = Cli({"curve-lib", "import", kGoldenCurve});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string prefix = "Curve ";
        const auto end = r.out.find(" imported");
        // rfind with position 0 checks that the output starts with "Curve ", so the name is cut
        // from a known place.
        EXPECT_EQ(r.out.rfind(prefix, 0), 0u) << r.out;
        // The name lies between the prefix and " imported": for "Curve ABC imported" the prefix
        // size is 6 and end is 9, so substr(6, 3) gives "ABC".
        return end == std::string::npos ? "" : r.out.substr(prefix.size(), end - prefix.size());
    }
};

TEST_F(CliCurvesTest, TheCurveLibraryImportsShowsAndDeletes)
{
    const std::string name = ImportGolden();
    ASSERT_FALSE(name.empty());
    // The import stores the curve as <name>.zvc in the curve folder.
    EXPECT_TRUE(std::filesystem::exists(CurveFolder() / (name + ".zvc")));
    // The list output has one line per curve: the name, a tab, then its type.
    EXPECT_TRUE(Contains(Cli({"curve-lib", "list"}).out, name + "\ttype "));
    const auto shown = Cli({"curve-lib", "show", name, "--json"});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_TRUE(Contains(shown.out, "\"name\": \"" + name + "\""));
    EXPECT_EQ(Cli({"curve-lib", "import", kGoldenCurve}).exitCode, 0);  // the same curve again: nothing to do

    EXPECT_EQ(Cli({"curve-lib", "delete", name}).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(CurveFolder() / (name + ".zvc")));
    const auto missing = Cli({"curve-lib", "show", name});
    // An unknown curve name gives status 1, with the message on standard error.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(Contains(missing.err, "There is no conversion curve named " + name));
    // none.zvc is never created, so loading it fails with status 1.
    const auto bad = Cli({"curve-lib", "import", File("none.zvc")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(Contains(bad.err, "Failed to load conversion curve from file"));
}

TEST_F(CliCurvesTest, SlotsAreReadUploadedAndDeleted)
{
    SimProcess sim({"--serial", "77"});
    const std::string name = ImportGolden();
    ASSERT_FALSE(name.empty());

    // Slot 5 appearing before any upload shows that the read lists all five slots, empty or not.
    const auto before = Cli({"--device", sim.PtyPath(), "curves", "read", "--json"});
    ASSERT_EQ(before.exitCode, 0) << before.err;
    EXPECT_TRUE(Contains(before.out, "\"slot\": 5"));

    const auto upload = Cli({"--device", sim.PtyPath(), "curves", "upload", "2", name});
    ASSERT_EQ(upload.exitCode, 0) << upload.err;
    const auto after = Cli({"--device", sim.PtyPath(), "curves", "read", "--json"});
    // The text for slot 2 runs up to the slot 3 entry; if slot 3 is missing, slot3 is npos and
    // substr clamps to the end of the output.
    const auto slot2 = after.out.find("\"slot\": 2");
    const auto slot3 = after.out.find("\"slot\": 3");
    ASSERT_NE(slot2, std::string::npos);
    // Slot names hold at most 10 characters.
    EXPECT_TRUE(Contains(after.out.substr(slot2, slot3 - slot2), "\"name\": \"" + name.substr(0, 10) + "\""));

    ASSERT_EQ(Cli({"--device", sim.PtyPath(), "curves", "delete", "2"}).exitCode, 0);
    const auto text = Cli({"--device", sim.PtyPath(), "curves", "read"});
    // The text form uses the localized empty-slot string and ends the line with a newline.
    EXPECT_TRUE(Contains(text.out, "Slot 2: " + Utf8(Strings::Load(StringId::emptySlot)) + "\n"));
    ASSERT_EQ(Cli({"--device", sim.PtyPath(), "curves", "delete", "all"}).exitCode, 0);
    const auto none = Cli({"--device", sim.PtyPath(), "curves", "read"});
    // After delete all, every slot from 1 to 5 must show the literal "[Empty]".
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_TRUE(Contains(none.out, "Slot " + std::to_string(slot) + ": [Empty]\n")) << none.out;
}

TEST_F(CliCurvesTest, UploadingAnUnknownCurveSendsNothing)
{
    SimProcess sim({"--serial", "77"});
    // No curve is imported in this test, so the name is unknown and the run fails with the same
    // message that curve-lib show gives.
    const auto r = Cli({"--device", sim.PtyPath(), "curves", "upload", "1", "NoSuchCurve"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, "There is no conversion curve named NoSuchCurve"));
}

TEST_F(CliCurvesTest, ALabHasNoSlots)
{
    // A plain Lab model has no slots, so even a read fails with status 1 and the labPlusOnly text.
    SimProcess sim({"--model", "lab"});
    const auto r = Cli({"--device", sim.PtyPath(), "curves", "read"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, Utf8(Strings::Load(StringId::labPlusOnly))));
}

}  // namespace
