// The map as drawn: colours against the scale, the layout's arithmetic,
// the weak corner's contours, labels, the hit test, and the SVG file read
// back by an outside XML parser.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/Text.h"
#include "data/Grading.h"
#include "data/SonarkData.h"
#include "map/ColourScale.h"
#include "map/MapLayout.h"
#include "map/MapScene.h"
#include "map/MapSvg.h"
#include "streamio/ErrorCodes.h"
#include "streamio/StreamRegistry.h"
#include "support/SurveyObjects.h"
#include "support/TempDir.h"

using namespace Map;
using namespace testsupport;

namespace {

// Viridis clamps t below 0 and above 1 to the two end colours, and a NaN t gives the low end
// colour, as the cases -3, 7 and NAN show. TextColourOn picks white on the dark low end and black
// on the bright high end, and GradeLetter turns band index 0 into "A" and 5 into "F".
TEST(ColourScale, ViridisEndsAndMiddleAndTheTextOnIt)
{
    const struct {
        double t;
        SRgb colour;
    } cases[] = {
        {0.0, {0x44, 0x01, 0x54}}, {1.0, {0xfd, 0xe7, 0x25}}, {0.5, {0x21, 0x91, 0x8c}},
        {-3.0, {0x44, 0x01, 0x54}}, {7.0, {0xfd, 0xe7, 0x25}}, {NAN, {0x44, 0x01, 0x54}},
        {0.05, {0x46, 0x13, 0x65}},  // halfway between the first two stops
    };
    for (const auto& c : cases) EXPECT_EQ(Viridis(c.t), c.colour) << c.t;
    EXPECT_EQ(HexColour({0x44, 0x01, 0x54}), "#440154");
    EXPECT_EQ(TextColourOn(Viridis(0.0)), (SRgb{255, 255, 255}));
    EXPECT_EQ(TextColourOn(Viridis(1.0)), (SRgb{0, 0, 0}));
    EXPECT_EQ(GradeLetter(0), u"A");
    EXPECT_EQ(GradeLetter(5), u"F");
}

// Each case pins the exact ticks MakeValueScale picks: round values inside [low, high], never more
// than maxTicks. For 3100 to 4700, five ticks allow steps of 500 (3500, 4000, 4500), while ten
// allow steps of 200, eight ticks from 3200 to 4600.
TEST(ColourScale, TicksAtRoundNumbersWithinTheRange)
{
    const struct {
        double low, high;
        int maxTicks;
        std::vector<double> ticks;
    } cases[] = {
        {3100, 4700, 5, {3500, 4000, 4500}},
        {3100, 4700, 10, {3200, 3400, 3600, 3800, 4000, 4200, 4400, 4600}},
        {22.4, 38.1, 4, {30}},
        {0.13, 0.58, 6, {0.2, 0.3, 0.4, 0.5}},
        {4000, 4000, 3, {4000}},  // one value: widened by 1 % (3960 to 4040)
    };
    for (const auto& c : cases) {
        const SValueScale s = MakeValueScale(c.low, c.high, c.maxTicks);
        ASSERT_EQ(s.ticks.size(), c.ticks.size()) << c.low << " to " << c.high;
        for (std::size_t k = 0; k < c.ticks.size(); ++k) EXPECT_NEAR(s.ticks[k], c.ticks[k], 1e-9);
        EXPECT_LE(static_cast<int>(s.ticks.size()), c.maxTicks);
    }
    const SValueScale s = MakeValueScale(3100, 4700, 5);
    // Position is linear from low to high: 3900 lies 800 of 1600 m/s above 3100, hence 0.5, and
    // 9000, beyond the top, is held at 1.0.
    EXPECT_DOUBLE_EQ(s.Position(3100), 0.0);
    EXPECT_DOUBLE_EQ(s.Position(3900), 0.5);
    EXPECT_DOUBLE_EQ(s.Position(9000), 1.0);
}

// The face box is laid out in three picture shapes, wide, tall and very flat. In each, the drawn
// face keeps the box's 2:1 shape inside faceRoom, faceRoom ends where the legend starts, and the
// legend and the scale bar stay inside the picture.
TEST(MapLayout, TheFaceToScaleBesideTheLegendAndRoundScaleBars)
{
    const SFaceBox face{-0.1, -0.1, 1.9, 0.9};  // 2 m × 1 m
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{400, 900}, std::pair{1600, 300}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const SMapFrame f = LayoutMapFrame(w, h, MapFontPx(w, h), 120, face);
        EXPECT_NEAR(f.face.width / f.face.height, 2.0, 1e-9);  // one scale both ways
        EXPECT_GE(f.face.left, f.faceRoom.left - 1e-9);
        EXPECT_LE(f.face.Right(), f.faceRoom.Right() + 1e-9);
        EXPECT_GE(f.face.top, f.faceRoom.top - 1e-9);
        EXPECT_LE(f.face.Bottom(), f.faceRoom.Bottom() + 1e-9);
        EXPECT_LE(f.faceRoom.Right(), f.legend.left);
        EXPECT_LE(f.legend.Right(), w);
        EXPECT_LE(f.scaleBar.Bottom(), h + 1e-9);
        // The face's corners land on the face's rectangle.
        const SPoint lowerLeft = f.transform.ToPixel({face.x0, face.y0});
        const SPoint upperRight = f.transform.ToPixel({face.x1, face.y1});
        // Pixel y grows downward, so the face's lowest corner meets the rectangle's bottom edge
        // and its highest corner the top edge.
        EXPECT_NEAR(lowerLeft.x, f.face.left, 1e-9);
        EXPECT_NEAR(lowerLeft.y, f.face.Bottom(), 1e-9);
        EXPECT_NEAR(upperRight.x, f.face.Right(), 1e-9);
        EXPECT_NEAR(upperRight.y, f.face.top, 1e-9);
        // ToFace undoes ToPixel to within 1e-12 m at an inner point of the face.
        const SPoint back = f.transform.ToFace(f.transform.ToPixel({0.7, 0.3}));
        EXPECT_NEAR(back.x, 0.7, 1e-12);
        EXPECT_NEAR(back.y, 0.3, 1e-12);
    }
    // In every case the expected length is the largest of 1, 2 or 5 times a power of ten whose
    // bar, perUnit × length pixels, fits maxPixels. At 300 px per metre and 250 px, 1 m would need
    // 300 px, so 0.5 m (150 px) is taken. At 1000 px and 90 px, 0.1 would need 100 px, so 0.05 is
    // taken. Zero pixels per unit gives 0.
    const struct {
        double perUnit, maxPixels, length;
    } bars[] = {{300, 250, 0.5}, {300, 300, 1.0}, {100, 250, 2.0}, {10, 250, 20.0}, {1000, 90, 0.05}, {0, 100, 0.0}};
    for (const auto& b : bars) EXPECT_DOUBLE_EQ(ScaleBarLength(b.perUnit, b.maxPixels), b.length) << b.perUnit;
}

// In the wall case the margin is 0.105 m on both axes, 6 % of the longer 1.75 m side, even though
// the wall is only 1.25 m tall. A flat line still gets a height, and a single point gets a width
// of its own.
TEST(MapLayout, FaceBoxesHaveRoomAroundThePoints)
{
    const std::vector<SPoint> wall{{0, 0}, {1.75, 0}, {0, 1.25}, {1.75, 1.25}};
    const SFaceBox box = FaceBoxOf(wall);
    EXPECT_NEAR(box.x0, -0.105, 1e-9);
    EXPECT_NEAR(box.x1, 1.855, 1e-9);
    EXPECT_NEAR(box.y1, 1.355, 1e-9);
    const SFaceBox line = FaceBoxOf(std::vector<SPoint>{{0, 0}, {2, 0}});
    EXPECT_NEAR(line.Height(), 0.5 + 0.24, 1e-9);  // a quarter of 2 m, and the margins
    const SFaceBox one = FaceBoxOf(std::vector<SPoint>{{1, 1}});
    EXPECT_NEAR(one.Width(), 0.3, 1e-9);  // 20 cm and 5 cm each side
}

TEST(MapLayout, LabelsKeepClearOfEachOtherAndTheHitTestTakesTheNearest)
{
    // Three markers in a tight row: no two labels may share pixels.
    const std::vector<SPoint> markers{{100, 100}, {118, 100}, {136, 100}, {100, 118}};
    // Every label is 14 × 11 px and the markers sit 18 px apart, so labels on the same side of
    // neighbouring markers would collide unless moved.
    const std::vector<SPoint> sizes(markers.size(), SPoint{14, 11});
    const std::vector<SRect> boxes = PlaceLabels(markers, 5, sizes, {0, 0, 400, 400});
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_EQ(boxes[i].OverlapArea(boxes[j]), 0.0) << i << j;
    // A marker at the picture's right edge puts its label on the left.
    const std::vector<SRect> edge = PlaceLabels(std::vector<SPoint>{{395, 200}}, 5, sizes, {0, 0, 400, 400});
    // A 14 px label placed to the right of x 395 would run past the 400 px edge.
    EXPECT_LT(edge[0].Right(), 395.0);

    // A point 7.9 px from marker 0 and 10.1 px from marker 1 hits 0, and one 10 px from 0 and 8 px
    // from 1 hits 1, so the nearest marker wins rather than the first in the list. At (127, 110),
    // about 13.5 px from markers 1 and 2, nothing is hit.
    const struct {
        SPoint at;
        std::optional<std::size_t> hit;
    } hits[] = {{{100, 100}, 0}, {{107.9, 100}, 0}, {{110, 100}, 1}, {{100, 112}, 3}, {{127, 110}, std::nullopt},
                {{300, 300}, std::nullopt}};
    for (const auto& h : hits) EXPECT_EQ(HitMarker(markers, 5, h.at), h.hit) << h.at.x << ", " << h.at.y;
}

// Each test gets a fresh list with the weak-corner survey filed as "Wall W2 north". Scene rebuilds
// the map from the list at call time, so changes made to objects before calling it show up in the
// scene.
class WeakCornerMap : public ::testing::Test {
protected:
    WeakCornerMap() { AddWeakCornerSurvey(list, u"Wall W2 north"); }

    SMapScene Scene(NMapQuantity q, int width = 800, int height = 600)
    {
        return BuildMapScene(CollectSurveyPoints(list, u"Wall W2 north", q, grading), grading, width, height);
    }

    CSonarkData list;
    // The default grading table serves both point collection and scene building, and tests read
    // its bands back to check grade colours.
    TGradingTable grading = Grading::DefaultTable();
};

TEST_F(WeakCornerMap, TheContoursAtTheGradingLimitsRingTheWeakCorner)
{
    const SMapScene s = Scene(NMapQuantity::velocity);
    // With every point valued, the field interpolates bilinearly. The next test shows that one
    // point without a value switches it to triangles.
    EXPECT_EQ(s.field->Kind(), NInterpolation::bilinear);
    // 3100 to 4700 m/s crosses the limits 3500 and 4500, not 3000.
    ASSERT_EQ(s.contours.size(), 2u);
    EXPECT_EQ(s.contours[0].level, 3500.0);
    EXPECT_EQ(s.contours[1].level, 4500.0);
    // transform.scale is pixels per metre, so its inverse is one pixel measured in metres. The
    // checks below allow 3 px of slack for the drawn line.
    const double pixel = 1.0 / s.transform.scale;  // a pixel in metres
    for (const SMapContour& c : s.contours) {
        SCOPED_TRACE(c.level);
        ASSERT_EQ(c.lines.size(), 1u);
        // Between the weak points (x and y up to 0.25 m) and the sound ones
        // (0.5 m): where a cell's edge crosses the level, bilinear.
        const double crossing = 0.25 + 0.25 * (c.level - kWeakVelocity) / (kSoundVelocity - kWeakVelocity);
        for (const SPoint& p : c.lines[0]) {
            const SPoint f = s.transform.ToFace(p);
            // Each contour point lies outside the square of weak points and no farther out than
            // the crossing, so the line rings the corner. It never runs below or left of the
            // survey by more than 3 px.
            EXPECT_GT(std::max(f.x, f.y), 0.25);
            EXPECT_LT(std::max(f.x, f.y), crossing + 3 * pixel) << f.x << ", " << f.y;
            EXPECT_GT(f.x, -3 * pixel);
            EXPECT_GT(f.y, -3 * pixel);
        }
        // From the bottom edge of the survey to its left edge.
        const SPoint a = s.transform.ToFace(c.lines[0].front());
        const SPoint b = s.transform.ToFace(c.lines[0].back());
        EXPECT_LT(std::min(a.x, b.x), 3 * pixel);
        EXPECT_LT(std::min(a.y, b.y), 3 * pixel);
    }
}

TEST_F(WeakCornerMap, PointColoursFollowTheScaleAndPointsWithoutValueAreMarked)
{
    // Clearing both Time 1 and the velocity of the 21st object leaves it with nothing to show.
    list.GetObject(20)->time1 = 0;  // id 21: no Time 1 any more
    list.GetObject(20)->velocity = 0;
    // Only marker 30 is expected to carry the selected flag.
    list.GetObject(30)->selected = 1;
    const SMapScene s = Scene(NMapQuantity::velocity);
    // The valueless point still gets a marker, so all 48 are drawn.
    ASSERT_EQ(s.markers.size(), 48u);
    // A scattered survey now (a crossing without a value): triangles.
    EXPECT_EQ(s.field->Kind(), NInterpolation::triangles);
    for (const SMapMarker& m : s.markers) {
        const double v = list.GetVelocity(m.index, true);
        SCOPED_TRACE(m.index);
        if (m.index == 20) {
            // A point without a value is drawn white and marked noValue instead of taking a scale
            // colour.
            EXPECT_EQ(m.state, NPointState::noValue);
            EXPECT_EQ(m.fill, (SRgb{255, 255, 255}));
            continue;
        }
        // The scale runs from the lowest to the highest velocity.
        const double t = (v - kWeakVelocity) / (kSoundVelocity - kWeakVelocity);
        EXPECT_EQ(m.fill, Viridis(t));
        EXPECT_EQ(m.selected, m.index == 30);
        // Labels here are the 1-based position, e.g. index 20 gives "21". The SVG test shows that
        // they follow objectId, which in this survey matches index + 1.
        EXPECT_EQ(m.label, Text::Format(u"%d", {m.index + 1}));
    }
    const auto& entries = s.legend.entries;
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const SLegendEntry& e) { return e.kind == SLegendEntry::noValue; }));
    // Labels of neighbouring points do not cover each other.
    for (std::size_t i = 0; i < s.markers.size(); ++i)
        for (std::size_t j = i + 1; j < s.markers.size(); ++j)
            EXPECT_EQ(s.markers[i].labelBox.OverlapArea(s.markers[j].labelBox), 0.0) << i << " and " << j;
}

// On the grade map, points below 4000 m/s take band 2, letter C, and the rest take band 0, letter
// A. Each is filled with its band's colour from the grading table, not a Viridis colour. The first
// four legend entries carry GradeLetter 0 to 3 and the band names in table order.
TEST_F(WeakCornerMap, GradeMapsLetterEveryBandAndStrengthMapsHaveNoContours)
{
    const SMapScene grade = Scene(NMapQuantity::grade);
    for (const SMapMarker& m : grade.markers) {
        const bool weak = list.GetVelocity(m.index, true) < 4000;
        EXPECT_EQ(m.letter, weak ? u"C" : u"A");  // Medium, Excellent
        const TGradeBand& band = grading.bands[weak ? 2 : 0];
        EXPECT_EQ(m.fill, (SRgb{band.red, band.green, band.blue}));
    }
    ASSERT_GE(grade.legend.entries.size(), 4u);
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(grade.legend.entries[static_cast<std::size_t>(b)].letter, GradeLetter(b));
        EXPECT_EQ(grade.legend.entries[static_cast<std::size_t>(b)].text, grading.bands[static_cast<std::size_t>(b)].name);
    }
    // The grade map keeps the two contours that the velocity map draws at 3500 and 4500.
    EXPECT_EQ(grade.contours.size(), 2u);

    const SMapScene strength = Scene(NMapQuantity::strength);
    EXPECT_TRUE(strength.contours.empty());
    EXPECT_EQ(strength.field->Kind(), NInterpolation::none);  // no curve: no strength anywhere
    // The note is what explains the empty strength map; every marker is still drawn, marked
    // noValue.
    EXPECT_FALSE(strength.note.empty());
    for (const SMapMarker& m : strength.markers) EXPECT_EQ(m.state, NPointState::noValue);
}

// A click 1 px right of and 1 px above a marker's centre still names that marker, and HitTest
// returns the same number as the marker's position in s.markers. The face point (0.125, 0.125),
// inside the weak corner between markers, hits nothing, and neither does pixel (1, 1) in the
// picture's corner.
TEST_F(WeakCornerMap, AClickOnAMarkerNamesItsObject)
{
    const SMapScene s = Scene(NMapQuantity::velocity, 640, 480);
    for (const int index : {0, 9, 47}) {
        const SPoint at = s.markers[static_cast<std::size_t>(index)].at;
        EXPECT_EQ(HitTest(s, {at.x + 1, at.y - 1}), index);
    }
    const SPoint between = s.transform.ToPixel({0.125, 0.125});
    EXPECT_EQ(HitTest(s, between), std::nullopt);
    EXPECT_EQ(HitTest(s, {1, 1}), std::nullopt);
}

// What Python's own XML parser finds in a file: contour paths and labels.
std::string ReadSvgWithPython(const std::filesystem::path& file)
{
    // The script prints one line per contour path, with its data-level and the number of M
    // commands in its d attribute. It also prints one line per label text, one per point circle
    // with its data-id and fill, and one with the root's width and height. The test then looks for
    // exact lines in that output.
    const std::string script =
        "import sys, xml.etree.ElementTree as E\n"
        "n = '{http://www.w3.org/2000/svg}'\n"
        "root = E.parse(sys.argv[1]).getroot()\n"
        "for p in root.iter(n + 'path'):\n"
        "    if p.get('class') == 'contour': print('contour', p.get('data-level'), len(p.get('d').split('M')) - 1)\n"
        "for t in root.iter(n + 'text'):\n"
        "    if t.get('class') == 'label': print('label', t.text)\n"
        "for c in root.iter(n + 'circle'):\n"
        "    if c.get('class') == 'point': print('point', c.get('data-id'), c.get('fill'))\n"
        "print('size', root.get('width'), root.get('height'))\n";
    // The script is written beside the SVG, into the test's temporary folder.
    const std::filesystem::path py = file.parent_path() / "read_svg.py";
    std::ofstream(py) << script;
    // Both paths go in single quotes for the shell, which is why the file name may hold <, > and &
    // but no quote. Stderr is merged, so a Python error shows up in the failure message.
    const std::string command = "/usr/bin/python3 '" + py.string() + "' '" + file.string() + "' 2>&1";
    std::string out;
    // If popen fails, out stays empty and every find in the test fails.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        // fread returns 0 at the end of the output, which ends the reading loop.
        std::array<char, 4096> buffer{};
        while (const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
        // A non-zero status from pclose means Python failed, for instance on a file it cannot
        // parse.
        EXPECT_EQ(pclose(pipe), 0) << out;
    }
    return out;
}

TEST_F(WeakCornerMap, TheSvgFileHoldsContourPathsPointsAndLabels)
{
    StreamIO::InitStreams();
    TempDir dir;
    // With this id the file shows labels 777 and 2 to 48, so labels and data-id follow objectId
    // rather than position.
    list.GetObject(0)->objectId = 777;  // an id that shows as "777"
    const SMapScene s = Scene(NMapQuantity::velocity, 900, 640);
    const std::u16string path = dir.File("wall <north> & more.svg");  // no quote: the shell's quotes hold
    ASSERT_EQ(WriteMapSvg(s, path), StreamIO::errNone);
    const std::string found = ReadSvgWithPython(Text::ToUtf8(path));
    // "contour 3500 1" means one path at level 3500 with a single M, one unbroken line, as in the
    // scene.
    EXPECT_NE(found.find("contour 3500 1\n"), std::string::npos) << found;
    EXPECT_NE(found.find("contour 4500 1\n"), std::string::npos) << found;
    EXPECT_NE(found.find("size 900 640\n"), std::string::npos) << found;
    EXPECT_NE(found.find("label 777\n"), std::string::npos) << found;
    for (int id = 2; id <= 48; ++id) EXPECT_NE(found.find("label " + std::to_string(id) + "\n"), std::string::npos) << id;
    // Point colours in the file are the scale's.
    EXPECT_NE(found.find("point 777 " + HexColour(Viridis(0.0)) + "\n"), std::string::npos) << found;
    EXPECT_NE(found.find("point 48 " + HexColour(Viridis(1.0)) + "\n"), std::string::npos) << found;

    // A folder that is not there: an error code, nothing written.
    EXPECT_NE(WriteMapSvg(s, dir.File("missing/map.svg")), StreamIO::errNone);
}

}  // namespace
