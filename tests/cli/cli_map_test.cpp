// sonarklink-cli map: the survey map of a saved project's test points as
// SVG (read back by Python's XML parser) and PNG (read by ImageMagick),
// one file per element unless one is chosen, and the exit statuses of
// wrong options, projects without points and files that cannot be written.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "data/SonarkDoc.h"
#include "support/ImageTools.h"
#include "support/ScriptedUi.h"
#include "support/ShellOutput.h"
#include "support/SurveyObjects.h"

namespace {

using clitest::CliTest;
namespace fs = std::filesystem;

class CliMapTest : public CliTest {
protected:
    /// A downloaded project of 9 objects: 1-6 on "Wall W2" (3 x 2, 0.5 m
    /// apart), 7 and 8 on "Column C3", 9 on none; saved.
    std::string SurveyProject()
    {
        // The project is first downloaded from the virtual instrument, then opened through the
        // document so that test points can be placed on it and written back into the same file.
        const std::string project = Download({"--model", "labplus", "--objects", "9", "--samples", "32"}, "p.zvl");
        CSonarkDoc doc(CurveFolder(), ui_);
        EXPECT_TRUE(doc.Open(Text::FromUtf8(project)));
        // The six points form a grid of three columns and two rows: x is (k % 3) * 0.5 and y is (k
        // / 3) * 0.5, so k = 4 lands at x 0.5, y 0.5. Index 8 (the ninth object) gets no point.
        for (int k = 0; k < 6; ++k) testsupport::PlaceTestPoint(doc, k, u"Wall W2", (k % 3) * 0.5, (k / 3) * 0.5);
        testsupport::PlaceTestPoint(doc, 6, u"Column C3", 0, 0);
        testsupport::PlaceTestPoint(doc, 7, u"Column C3", 0, 1.5);
        EXPECT_TRUE(doc.WriteFile(Text::FromUtf8(project)));
        // Only indexes 0 to 7 are recorded, the objects that carry a point. Entries are appended,
        // so a second call in one test would double the list.
        for (int k = 0; k < 8; ++k) ids_.push_back(std::to_string(doc.Objects().At(k).objectId));
        return project;
    }

    /// The labels and contour levels Python's XML parser finds, one a line.
    std::string ReadSvg(const std::string& file)
    {
        const std::string script = File("read.py");
        // The script prints the size line first, then every label, then every title, each on its
        // own line; callers therefore search for an entry followed by "\n".
        std::ofstream(script) << "import sys, xml.etree.ElementTree as E\n"
                                 "n = '{http://www.w3.org/2000/svg}'\n"
                                 "root = E.parse(sys.argv[1]).getroot()\n"
                                 "print('size', root.get('width'), root.get('height'))\n"
                                 "for t in root.iter(n + 'text'):\n"
                                 "    if t.get('class') == 'label': print('label', t.text)\n"
                                 "for t in root.iter(n + 'text'):\n"
                                 "    if t.get('class') == 'title': print('title', t.text)\n";
        // Whatever the Python script prints becomes the returned text.
        return testsupport::ShellOutput("/usr/bin/python3 '" + script + "' '" + file + "'");
    }

    // Passed to every document this fixture opens.
    testsupport::ScriptedUi ui_;
    // Filled by SurveyProject, so a test can only index it after that call.
    std::vector<std::string> ids_;
};

TEST_F(CliMapTest, EveryElementGetsItsOwnDrawingNamedAfterIt)
{
    const std::string project = SurveyProject();
    // With no --element and two elements holding points, the -o name serves as a stem: "site.svg"
    // yields "site-Wall W2.svg" and "site-Column C3.svg", and "site.svg" itself is never written.
    const auto r = Cli({"map", project, "-o", File("site.svg"), "--quantity", "grade", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json["maps"].size(), 2u);
    EXPECT_EQ(json["maps"][0]["element"], "Wall W2");
    EXPECT_EQ(json["maps"][0]["file"], File("site-Wall W2.svg"));
    EXPECT_EQ(json["maps"][0]["points"], 6);
    EXPECT_EQ(json["maps"][1]["file"], File("site-Column C3.svg"));
    EXPECT_FALSE(fs::exists(File("site.svg")));

    const std::string wall = ReadSvg(File("site-Wall W2.svg"));
    EXPECT_NE(wall.find("size 1200 900\n"), std::string::npos) << wall;
    // The title joins the element and the quantity with an en dash.
    EXPECT_NE(wall.find("title Wall W2 \u2013 Grade\n"), std::string::npos) << wall;
    for (int k = 0; k < 6; ++k) EXPECT_NE(wall.find("label " + ids_[k] + "\n"), std::string::npos) << wall;
    // ids_[6] sits on "Column C3", so it must not appear as a label on the wall's map.
    EXPECT_EQ(wall.find("label " + ids_[6] + "\n"), std::string::npos) << wall;
    const std::string column = ReadSvg(File("site-Column C3.svg"));
    EXPECT_NE(column.find("label " + ids_[7] + "\n"), std::string::npos) << column;
}

TEST_F(CliMapTest, OneElementAsAPictureOfTheChosenSize)
{
    const std::string project = SurveyProject();
    const std::string out = File("wall.png");
    const auto r = Cli({"map", project, "-o", out, "--element", "Wall W2", "--size", "640x400"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The format asks for the image format, width and height, so a match proves a PNG of exactly
    // the requested size.
    EXPECT_EQ(testsupport::Identify(out, "%m %w %h"), "PNG 640 400");
    const testsupport::SDecodedPicture picture = testsupport::DecodePicture(out);
    ASSERT_EQ(picture.width, 640);
    // Not a blank picture: the face, its points and the legend are there.
    int dark = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) dark += picture.At(x, y)[0] < 100 ? 1 : 0;
    EXPECT_GT(dark, 500);
}

TEST_F(CliMapTest, WrongOptionsProjectsWithoutPointsAndUnwritableFilesAreRefused)
{
    const std::string project = SurveyProject();
    const std::string plain = Download({"--model", "lab", "--objects", "2", "--samples", "32"}, "plain.zvl");
    const std::string broken = (fs::path(SONARK_TEST_DATA) / "golden" / "truncated.zvl").string();
    // Status 2 is used for rejected options and file types; status 1 is used for projects without
    // points, damaged projects and outputs that cannot be written.
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"no output", {"map", project}, 2},
        {"a PDF", {"map", project, "-o", File("m.pdf")}, 2},
        {"an unknown quantity", {"map", project, "-o", File("m.svg"), "--quantity", "density"}, 2},
        {"a size without height", {"map", project, "-o", File("m.svg"), "--size", "800"}, 2},
        {"a size too small", {"map", project, "-o", File("m.svg"), "--size", "100x100"}, 2},
        {"an element not there", {"map", project, "-o", File("m.svg"), "--element", "Slab"}, 2},
        {"no test points", {"map", plain, "-o", File("m.svg")}, 1},
        {"a damaged project", {"map", broken, "-o", File("m.svg")}, 1},
        {"a folder that is not there", {"map", project, "-o", File("none/m.png"), "--element", "Wall W2"}, 1},
    };
    for (const auto& c : cases) {
        const auto r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.status) << c.what << ": " << r.err;
        // Every refused run must also explain itself on standard error.
        EXPECT_FALSE(r.err.empty()) << c.what;
    }
    // None of the refused runs may leave behind the plain output name or a per-element file
    // derived from it.
    EXPECT_FALSE(fs::exists(File("m.svg")));
    EXPECT_FALSE(fs::exists(File("m-Wall W2.svg")));
}

}  // namespace
