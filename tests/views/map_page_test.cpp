// The survey map on the screen and in pictures: pixel colours at the
// points against the scale (in the painter's picture and in the PNG file
// as ImageMagick decodes it), the Map page's choosers, the way a click
// selects an object on the objects page and back, a moved Time 1
// recolouring its point at once, the exports and their failures, the page
// without test points; and screenshots.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <fstream>

#include "gui/kit/CommandIds.h"
#include "gui/pages/MapView.h"
#include "gui/pages/TabMap.h"
#include "gui/paint/MapPainter.h"
#include "gui/paint/QtText.h"
#include "map/ColourScale.h"
#include "resources/StringIds.h"
#include "support/ImageTools.h"
#include "support/Screenshot.h"
#include "support/SurveyObjects.h"
#include "views/GridPageFixture.h"

namespace {

using namespace testsupport;
using viewtest::GridPageFixture;

const std::u16string kWall = u"Wall W2 north";
const std::u16string kColumn = u"Column C3";

// The weak-corner survey of SurveyObjects.h as instrument records, then
// placed on the wall; four scattered points on a column after them.
class MapPageTest : public GridPageFixture {
protected:
    void Survey()
    {
        std::vector<TSonarkObject> records;
        std::uint32_t id = 1;
        for (int row = 0; row < kSurveyRows; ++row)
            for (int column = 0; column < kSurveyColumns; ++column)
                records.push_back(Record(id++, InWeakCorner(column, row) ? kWeakVelocity : kSoundVelocity));
        for (const double v : {3900.0, 4200.0, 3400.0, 4400.0}) records.push_back(Record(id++, v));
        Add(records);
        int k = 0;
        for (int row = 0; row < kSurveyRows; ++row)
            for (int column = 0; column < kSurveyColumns; ++column)
                PlaceTestPoint(doc, k++, kWall, column * kSurveySpacing, row * kSurveySpacing);
        const double column[][2] = {{0.1, 0.2}, {0.35, 0.9}, {0.15, 1.8}, {0.4, 2.6}};
        for (const auto& at : column) PlaceTestPoint(doc, k++, kColumn, at[0], at[1]);
    }

    static TSonarkObject Record(std::uint32_t id, double velocity)
    {
        return RecordBuilder()
            .Id(id)
            .Type(4)
            .Distance(30000)
            .Time1(static_cast<std::uint32_t>(std::lround(30000 * 1000.0 / velocity)))
            .Velocity(static_cast<std::uint32_t>(std::lround(velocity * 100.0)))
            .Stamp(1'600'000'000 + id * 60)
            .Build();
    }

    std::unique_ptr<CTabMap> MakeMap(QSize size = {1000, 640})
    {
        auto map = std::make_unique<CTabMap>(doc, ui);
        map->resize(size);
        map->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(map.get()));
        return map;
    }

    // The scale's colour of object k's velocity on a map whose values run from low to high.
    Map::SRgb ScaleColour(int k, double low, double high) const
    {
        return Map::Viridis((doc.Objects().GetVelocity(k, true) - low) / (high - low));
    }

    static Map::SRgb Pixel(const QImage& image, Map::SPoint at)
    {
        const QRgb c = image.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        return {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                static_cast<std::uint8_t>(qBlue(c))};
    }
};

TEST_F(MapPageTest, PixelsAtThePointsAndBetweenThemHaveTheScalesColours)
{
    Survey();
    const TGradingTable grading = Grading::DefaultTable();
    const Map::SMapScene scene = Map::BuildMapScene(
        Map::CollectSurveyPoints(doc.Objects(), kWall, Map::NMapQuantity::velocity, grading), grading, 900, 600,
        QtMapStyle());
    const QImage image = RenderMapImage(scene);
    ASSERT_EQ(scene.markers.size(), 48u);
    for (const Map::SMapMarker& m : scene.markers)
        EXPECT_EQ(Pixel(image, m.at), ScaleColour(m.index, kWeakVelocity, kSoundVelocity)) << m.index;
    // Inside the weak corner's cell all four corners are weak; far from it all are sound.
    EXPECT_EQ(Pixel(image, scene.transform.ToPixel({0.125, 0.125})), Map::Viridis(0.0));
    EXPECT_EQ(Pixel(image, scene.transform.ToPixel({1.125, 0.875})), Map::Viridis(1.0));
    // Halfway between a weak and a sound point along a row of weak ones: the middle of the scale.
    const Map::SPoint halfway = scene.transform.ToPixel({0.375, 0.0});
    const Map::SRgb middle = Pixel(image, {halfway.x, halfway.y - 1});
    const Map::SRgb expected = Map::Viridis(0.5);
    EXPECT_NEAR(middle.g, expected.g, 6);
    EXPECT_NEAR(middle.b, expected.b, 6);
}

TEST_F(MapPageTest, ThePageChoosesElementsAndQuantitiesAndExportsWhatItShows)
{
    Survey();
    auto map = MakeMap();
    ASSERT_TRUE(map->HasMap());
    auto* elements = map->findChild<QComboBox*>(QStringLiteral("mapElement"));
    auto* quantities = map->findChild<QComboBox*>(QStringLiteral("mapQuantity"));
    ASSERT_EQ(elements->count(), 2);
    EXPECT_EQ(elements->itemText(0), ToQString(kWall));
    EXPECT_EQ(elements->itemText(1), ToQString(kColumn));
    EXPECT_EQ(quantities->count(), 3);
    EXPECT_EQ(map->View().Scene().markers.size(), 48u);
    SaveScreenshot(*map, QStringLiteral("map_page_velocity"));

    quantities->setCurrentIndex(2);
    EXPECT_EQ(map->CurrentQuantity(), Map::NMapQuantity::grade);
    EXPECT_EQ(map->View().Scene().markers[0].letter, u"C");
    SaveScreenshot(*map, QStringLiteral("map_page_grade"));

    elements->setCurrentIndex(1);
    EXPECT_EQ(map->CurrentElement(), kColumn);
    EXPECT_EQ(map->View().Scene().field->Kind(), Map::NInterpolation::triangles);
    quantities->setCurrentIndex(0);
    SaveScreenshot(*map, QStringLiteral("map_page_scattered"));

    // Export as shown: PNG decoded by ImageMagick, SVG as text.
    map->ShowElement(kWall, Map::NMapQuantity::velocity);
    const std::string png = (dir.Path() / "wall.png").string();
    const std::string svg = (dir.Path() / "wall.svg").string();
    map->SetSavePathChooser([&](CTabMap::NFormat f) {
        return QString::fromStdString(f == CTabMap::NFormat::png ? png : svg);
    });
    map->findChild<QPushButton*>(QStringLiteral("mapExportPng"))->click();
    map->findChild<QPushButton*>(QStringLiteral("mapExportSvg"))->click();
    const SDecodedPicture decoded = DecodePicture(png);
    const Map::SMapScene& scene = map->View().Scene();
    ASSERT_EQ(decoded.width, scene.width);
    ASSERT_EQ(decoded.height, scene.height);
    for (const Map::SMapMarker& m : scene.markers) {
        const std::uint8_t* px = decoded.At(static_cast<int>(m.at.x), static_cast<int>(m.at.y));
        EXPECT_EQ((Map::SRgb{px[0], px[1], px[2]}), ScaleColour(m.index, kWeakVelocity, kSoundVelocity)) << m.index;
    }
    std::ifstream file(svg);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("class=\"contour\" data-level=\"3500\""), std::string::npos);
    EXPECT_TRUE(ui.messages.empty());

    // A folder that is not there: a message, no file.
    EXPECT_FALSE(map->Export(ToQString(dir.File("missing/wall.png")), CTabMap::NFormat::png));
    EXPECT_FALSE(map->Export(ToQString(dir.File("missing/wall.svg")), CTabMap::NFormat::svg));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[0].find(dir.File("missing/wall.png")), std::u16string::npos);
}

TEST_F(MapPageTest, AClickOnAPointSelectsItsObjectAndTheGridsSelectionShowsOnTheMap)
{
    Survey();
    CTabGrid& grid = MakePage();
    auto map = MakeMap();
    map->SetObjectSelector([&grid](int k) { grid.SelectObject(k); });
    QObject::connect(&grid, &CTabGrid::statusTextChanged, map.get(), &CTabMap::RefreshSelection);

    const Map::SMapMarker& tenth = map->View().Scene().markers[9];
    QTest::mouseClick(&map->View(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(static_cast<int>(tenth.at.x), static_cast<int>(tenth.at.y)));
    for (int k = 0; k < doc.Objects().GetCount(); ++k) EXPECT_EQ(doc.Objects().At(k).selected != 0, k == 9) << k;
    EXPECT_TRUE(grid.Grid().IsRowSelected(2 * 9 + 1));
    for (const Map::SMapMarker& m : map->View().Scene().markers) EXPECT_EQ(m.selected, m.index == 9) << m.index;

    // A click between points selects nothing new.
    const Map::SPoint between = map->View().Scene().transform.ToPixel({0.875, 0.625});
    QTest::mouseClick(&map->View(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(static_cast<int>(between.x), static_cast<int>(between.y)));
    EXPECT_TRUE(doc.Objects().At(9).selected);

    // The objects page's selection shows on the map.
    Click(2 * 30 + 1, colName);
    for (const Map::SMapMarker& m : map->View().Scene().markers) EXPECT_EQ(m.selected, m.index == 30) << m.index;
    SaveScreenshot(*map, QStringLiteral("map_page_selected"));
}

TEST_F(MapPageTest, AMovedTime1RecoloursItsPointAtOnce)
{
    Survey();
    auto map = MakeMap();
    const int k = 20;  // a sound point in the middle of the wall
    const Map::SMapMarker before = map->View().Scene().markers[static_cast<std::size_t>(k)];
    EXPECT_EQ(before.fill, Map::Viridis(1.0));
    // Time 1 one and a half times as long: 4700 / 1.5 = 3133 m/s, within the scale.
    doc.SetTime1(k, doc.Objects().At(k).time1 * 3 / 2);
    const double v = doc.Objects().GetVelocity(k, true);
    ASSERT_LT(v, 3200.0);
    const Map::SMapMarker& after = map->View().Scene().markers[static_cast<std::size_t>(k)];
    EXPECT_EQ(after.fill, ScaleColour(k, kWeakVelocity, kSoundVelocity));
    EXPECT_NE(after.fill, before.fill);
    // And on the screen.
    const QImage shown = map->View().grab().toImage();
    EXPECT_EQ(Pixel(shown, after.at), after.fill);
    // A new weak spot gets its own ring of contours.
    EXPECT_GE(map->View().Scene().contours[0].lines.size(), 2u);
}

TEST_F(MapPageTest, AProjectWithoutTestPointsSaysHowToGetAMap)
{
    Download(1, 5);
    auto map = MakeMap({800, 500});
    EXPECT_FALSE(map->HasMap());
    EXPECT_FALSE(map->IsCommandEnabled(cmdExportGraphic));
    auto* note = map->findChild<QLabel*>(QStringLiteral("mapNoPoints"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), LoadString(StringId::mapNoPoints));
    EXPECT_FALSE(map->View().isVisible());
    SaveScreenshot(*map, QStringLiteral("map_page_empty"));

    // Points arrive (laid out, imported): the map shows at once.
    PlaceTestPoint(doc, 0, kWall, 0, 0);
    EXPECT_TRUE(map->HasMap());
    EXPECT_TRUE(map->View().isVisible());
    EXPECT_TRUE(map->IsCommandEnabled(cmdExportGraphic));
}

}  // namespace
