// The waveform cell in the object page: markers dragged with the mouse and
// their effect on the objects (and a linked object), clicks on the hit
// areas, the zoom and the scroll bar; and screenshots of expanded rows.
#include <QBuffer>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QSignalSpy>
#include <cmath>
#include <filesystem>

#include "curves/CurveLibrary.h"
#include "export/CsvExport.h"
#include "streamio/ZVArchive.h"
#include "support/CurveBuilder.h"

#include "gui/paint/SeriesPickMarker.h"
#include "gui/waveform/GridCellSeries.h"
#include "resources/StringIds.h"
#include "support/Screenshot.h"
#include "views/BurstSamples.h"
#include "views/GridPageFixture.h"

namespace {

using viewtest::GridPageFixture;
using viewtest::PopupAnswer;

using viewtest::Burst;
namespace fs = std::filesystem;

TSonarkObject Record(std::uint32_t id, std::uint32_t time1)
{
    return testsupport::RecordBuilder()
        .Id(id)
        .Type(4)
        .Time1(time1)
        .Distance(50000)  // 0.5 m
        .SampleCount(1000)
        .SamplingRate(2000)
        .Wave(Burst())
        .Stamp(1'600'000'000 + id * 60)
        .Build();
}

class SeriesCell : public GridPageFixture {
protected:
    /// Two objects, the first expanded; hooks of the test's own where set.
    void Open(std::function<void(SSeriesHooks&)> adjust = {})
    {
        Add({Record(1, 10000), Record(2, 12000)});
        MakePage({1250, 520});
        if (adjust) {
            page->SetDetailCellFactory([this, adjust] {
                SSeriesHooks hooks = page->SeriesHooks();
                adjust(hooks);
                return std::make_unique<CGridCellSeries>(doc, hooks);
            });
        }
        doc.SetExpanded(0, true);
        Paint();
    }
    CGridCellSeries& Cell(int k = 0) const { return dynamic_cast<CGridCellSeries&>(*page->DetailCell(k)); }
    /// A paint as the screen makes it (the offscreen platform paints on a grab).
    void Paint() { (void)Grid().viewport()->grab(); }
    /// The viewport point of hit area `id` of object k's cell.
    QPoint At(int id, int k = 0, QPoint shift = {}) const
    {
        const auto centre = Cell(k).AreaCentre(id);
        EXPECT_TRUE(centre.has_value()) << "no area " << id;
        return Grid().CellRect(2 * k + 2, 1).topLeft() + centre.value_or(QPoint()) + shift;
    }
    QPoint CellPoint(QPoint viewportPoint, int k = 0) const
    {
        return viewportPoint - Grid().CellRect(2 * k + 2, 1).topLeft();
    }
    void ClickArea(int id, int k = 0) { QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, At(id, k)); }
    /// Drags hit area `id` by `dx` pixels, painting in between as the screen does.
    void Drag(int id, int dx, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* vp = Grid().viewport();
        const QPoint from = At(id);
        QTest::mousePress(vp, Qt::LeftButton, modifiers, from);
        QTest::mouseMove(vp, from + QPoint(dx / 2, 0));
        Paint();
        QTest::mouseMove(vp, from + QPoint(dx, 0));
        Paint();
        QTest::mouseRelease(vp, Qt::LeftButton, modifiers, from + QPoint(dx, 0));
        Paint();
    }
    /// Time (0.01 µs) a marker dragged to viewport x gets.
    std::uint32_t TimeAt(QPoint viewportPoint) const
    {
        const double t = Cell().Mapping().Time(CellPoint(viewportPoint).x());
        return static_cast<std::uint32_t>(std::lround(std::round(t * 10) / 10 * 100));
    }
    const TObject& Object(int k) const { return doc.Objects().At(k); }
    /// The texts the object page draws, as a vector paint (print, picture export) has them.
    QString ShownTexts() const
    {
        QBuffer svg;
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setSize(Grid().viewport()->size());
        Grid().viewport()->render(&generator);
        return QString::fromUtf8(svg.data());
    }
    /// Object 0's waveform cell as the screen paints it.
    QImage CellPicture() const { return Grid().viewport()->grab(Grid().CellRect(2, 1)).toImage(); }
};

TEST_F(SeriesCell, ExpandedRowShowsCurveMarkersAndPanels)
{
    Open();
    EXPECT_GE(Grid().RowHeight(2), 300);
    const CGridCellSeries& cell = Cell();
    for (const int id : {saMarker1, saMarker2, saComment, saZoomX, saZoomY, saDensity, saEModulusUnit})
        EXPECT_TRUE(cell.AreaCentre(id).has_value()) << id;
    EXPECT_FALSE(cell.ScrollBar().has_value());  // 100 %: the whole signal, no scroll bar
    EXPECT_EQ(cell.View().start, 0);
    EXPECT_EQ(cell.View().end, 500);
    EXPECT_FALSE(cell.AreaCentre(saResetTime1).has_value());
    // The t1 marker stands at 100 µs.
    EXPECT_NEAR(cell.Mapping().Time(cell.AreaCentre(saMarker1)->x()), 100, 1.0);
}

TEST_F(SeriesCell, DraggingTime1MovesTheObjectAndItsLinkedObject)
{
    Open();
    doc.SetLinkedGuid(0, Object(1).guid);
    Paint();
    const QPoint to = At(saMarker1, 0, {60, 0});
    const std::uint32_t expected = TimeAt(to);
    Drag(saMarker1, 60);
    EXPECT_EQ(Object(0).time1, expected);
    EXPECT_NE(Object(0).time1, Object(0).measuredTime1);
    EXPECT_EQ(Object(1).time2, expected);  // the linked object's Time 2 follows
    // Velocity follows the new Time 1 (distance 0.5 m).
    EXPECT_NEAR(Object(0).velocity / 100.0, 0.5 / (expected * 1e-8), 1.0);
    // "[Reset Time1]" shows now and takes Time 1 back.
    ClickArea(saResetTime1);
    EXPECT_EQ(Object(0).time1, Object(0).measuredTime1);
    Paint();
    EXPECT_FALSE(Cell().AreaCentre(saResetTime1).has_value());
}

// The user's way to a new strength: the t1 marker dragged in a Lab+
// project whose object carries a library curve (strength = 0.01 · v). The
// grid, the summary, the saved file and the text export hold the strength
// of the new velocity, the one a reader computes from that file.
TEST_F(SeriesCell, DraggingTime1CarriesTheStrengthIntoTheFileAndTheExport)
{
    const fs::path curves = dir.Path() / "curves";
    fs::create_directories(curves);
    const TConvCurve curve = testsupport::MakeCurve(u"C", ctPolynomial, {0, 0, 0.01, 0});
    ASSERT_TRUE(CCurveLibrary(curves, nullptr).SaveCurveFile(curve, false));
    doc.ReloadCurves();
    doc.SetDataVersion(ExtendedDataVersion());
    // 0.5 m in 100 µs: 5000 m/s, strength 50.0 N/mm².
    Add({testsupport::RecordBuilder().Version(0x21).Id(1).Type(4).Time1(10000).Distance(50000).Velocity(500000)
             .SampleCount(1000).SamplingRate(2000).Wave(Burst()).Stamp(1'600'000'060)
             .CurveByte(1, ctPolynomial).CurveName("C").Build(),
         Record(2, 12000)});
    doc.ReloadCurves();
    ASSERT_EQ(Object(0).compressiveStrength, 500u);
    MakePage({1250, 520});
    doc.SetExpanded(0, true);
    doc.SetInSummary(0, true);
    Paint();

    const std::uint32_t t1 = TimeAt(At(saMarker1, 0, {60, 0}));
    Drag(saMarker1, 60);
    ASSERT_EQ(Object(0).time1, t1);
    const double velocity = 0.5 / (t1 * 1e-8);  // m/s over the new Time 1
    const auto strength = static_cast<std::uint32_t>(0.01 * velocity * 10 + 0.5);
    ASSERT_NE(strength, 500u);
    EXPECT_EQ(Object(0).compressiveStrength, strength);
    const QString shown = QString::number(strength / 10.0, 'f', 1);
    EXPECT_EQ(Text(0, colStrength), shown + QStringLiteral(" MPa"));
    EXPECT_NEAR(doc.Summary().GetStatistics(sqStrength).mean, strength / 10.0, 1e-9);

    SCsvExport job;
    job.extended = true;
    job.curveData = false;
    job.indexes = {0};
    // The value stands under its heading, below the rule of dashes.
    const QRegularExpression heading(QStringLiteral(".*Compressive Strength.*"));
    const QStringList lines = QString::fromStdU16String(OneFileText(doc.Objects(), job)).split(QStringLiteral("\r\n"));
    const qsizetype headings = lines.indexOf(heading);
    ASSERT_GE(headings, 0);
    ASSERT_LT(headings + 2, lines.size());
    const qsizetype column = lines[headings].split(u'\t').indexOf(heading);
    EXPECT_EQ(lines[headings + 2].split(u'\t').value(column).trimmed(), shown);

    const std::u16string path = dir.File("dragged.zvl");
    ASSERT_TRUE(doc.WriteFile(path));
    testsupport::ScriptedUi readerUi;
    CSonarkDoc reader(curves, readerUi);
    ASSERT_TRUE(reader.OpenReadOnly(path));
    EXPECT_EQ(reader.Objects().At(0).time1, t1);
    EXPECT_EQ(reader.Objects().At(0).compressiveStrength, strength);
    {
        StreamIO::CZVArchive ar(path, StreamIO::CZVArchive::modeLoad, 1024);
        static const CSonarkData none;
        SProjectImage image;
        ReadProject(ar, none, none, image);
        EXPECT_EQ(image.objects.At(0).compressiveStrength, strength) << "the file itself holds the new strength";
    }
}

// A new density (as the density dialog stores it) moves the E-modulus the
// expanded object's cell shows: the page paints the new one, in vector
// form as in print and through the kept picture on the screen.
TEST_F(SeriesCell, ANewDensityShowsItsEModulusInTheCell)
{
    Open();
    // 0.5 m in 100 µs: 5000 m/s; in 250 µs: velocity 2 = 2000 m/s;
    // ν = (25e6 − 2·4e6) / (2·(25e6 − 4e6)) = 17/42
    // E = 2 · ρ · 2000² · (1 + 17/42) / 10⁶ = ρ · 8 · 59/42 MPa
    doc.SetTime1(0, 10000);
    doc.SetTime2(0, 25000);
    doc.SetDensity(0, 2400);  // 2400 · 8 · 59/42 = 26971.428...
    Paint();
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral(">26971.43<")));
    const QImage before = CellPicture();

    doc.SetDensity(0, 2000);  // 2000 · 8 · 59/42 = 22476.190...
    const QString shown = ShownTexts();
    EXPECT_TRUE(shown.contains(QStringLiteral(">22476.19<")));
    EXPECT_FALSE(shown.contains(QStringLiteral(">26971.43<")));
    EXPECT_NE(CellPicture(), before) << "the screen kept the picture of the old values";
}

TEST_F(SeriesCell, Time2NeedsCtrlToSwitchOnAndThenUnlinks)
{
    Open();
    doc.SetLinkedGuid(0, Object(1).guid);
    doc.SetLinkedGuid(1, Object(0).guid);
    Paint();
    ASSERT_EQ(Object(0).time2Off, 1);
    Drag(saMarker2, 120);
    EXPECT_EQ(Object(0).time2Off, 1);  // without Ctrl the marker stays off
    EXPECT_EQ(Object(0).time2, 0u);

    const QPoint to = At(saMarker2, 0, {120, 0});
    const std::uint32_t expected = TimeAt(to);
    Drag(saMarker2, 120, Qt::ControlModifier);
    EXPECT_EQ(Object(0).time2Off, 0);
    EXPECT_EQ(Object(0).time2, expected);
    EXPECT_TRUE(Object(0).linkedGuid.IsZero());
    EXPECT_TRUE(Object(1).linkedGuid.IsZero());
    EXPECT_NEAR(Object(0).velocity2, 0.5 / (expected * 1e-8), 1e-6);
}

TEST_F(SeriesCell, ZoomCentresOnTime1AndTheScrollBarMovesTheWindow)
{
    Open();
    ClickArea(saZoomX);
    Paint();
    const CGridCellSeries& cell = Cell();
    EXPECT_EQ(cell.ZoomX(), 1);
    ASSERT_TRUE(cell.ScrollBar().has_value());
    EXPECT_DOUBLE_EQ(cell.View().start, 100 - 125 / 2);  // t1 = 100 µs, window 125 µs
    EXPECT_DOUBLE_EQ(cell.View().end, cell.View().start + 125);

    const int thumb = cell.View().thumb;
    ClickArea(saArrowRight);
    Paint();
    EXPECT_EQ(cell.View().thumb, thumb + 1);
    QTest::mousePress(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, At(saTrackRight));
    QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, At(saTrackRight));
    Paint();
    EXPECT_EQ(cell.View().thumb, thumb + 11);
    // Dragging the thumb to the right end shows the end of the signal.
    Drag(saThumb, 2000);
    EXPECT_DOUBLE_EQ(cell.View().end, 500);

    for (const int expected : {2, 3, 0}) {
        ClickArea(saZoomX);
        EXPECT_EQ(cell.ZoomX(), expected);
        Paint();
    }
    EXPECT_FALSE(cell.ScrollBar().has_value());
    ClickArea(saZoomY);
    EXPECT_EQ(cell.ZoomY(), 1);
}

TEST_F(SeriesCell, ShortRecordKeepsItsMarkersInThePlotAtEveryZoom)
{
    // 9 samples, 4.5 µs, Time 1 beyond them: zoomed in, the window was empty
    // and every time mapped to one point far outside the plot.
    Add({testsupport::RecordBuilder().Id(1).Type(4).Time1(37400).SampleCount(9).SamplingRate(2000)
             .Wave({2048, 2100, 3000, 2048, 1000, 1000, 2048, 2500, 2048}).Build()});
    MakePage({1250, 520});
    doc.SetExpanded(0, true);
    Paint();
    for (const int zoom : {1, 2, 3}) {
        SCOPED_TRACE(zoom);
        ClickArea(saZoomX);
        Paint();
        const CGridCellSeries& cell = Cell();
        ASSERT_EQ(cell.ZoomX(), zoom);
        EXPECT_DOUBLE_EQ(cell.View().end - cell.View().start, 1);
        const auto marker = cell.AreaCentre(saMarker1);
        ASSERT_TRUE(marker.has_value());
        EXPECT_GE(marker->x(), cell.Mapping().left);
        EXPECT_LE(marker->x(), cell.Mapping().right + 1);
    }
}

TEST_F(SeriesCell, ClickableTextsOpenTheirEditors)
{
    int densityClicks = 0;
    QStringList comments;
    Open([&](SSeriesHooks& h) {
        h.editComment = [&](const QString& current) -> std::optional<QString> {
            comments << current;
            return QStringLiteral("new comment");
        };
        h.densityClicked = [&](int k) { densityClicks += k == 0; };
    });
    ClickArea(saComment);
    ASSERT_EQ(comments.size(), 1);
    EXPECT_TRUE(comments[0].isEmpty());
    EXPECT_EQ(Object(0).comment, u"new comment");
    Paint();
    ClickArea(saDensity);
    EXPECT_EQ(densityClicks, 1);

    viewtest::PopupAnswer answer(StringId::strengthUnitNPerMm2);
    ClickArea(saEModulusUnit);
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(Object(0).eModulusUnit, 1);
}

TEST_F(SeriesCell, LinkedIdSelectsBothObjectsAndDensityIsAPageSignal)
{
    Open();
    doc.SetLinkedGuid(0, Object(1).guid);
    Paint();
    ClickArea(saLinked);
    EXPECT_TRUE(Grid().IsRowSelected(1));
    EXPECT_TRUE(Grid().IsRowSelected(3));
    QSignalSpy density(page.get(), &CTabGrid::densityClicked);
    Paint();
    ClickArea(saDensity);
    ASSERT_EQ(density.size(), 1);
    EXPECT_EQ(density[0][0].toInt(), 0);
}

TEST_F(SeriesCell, HoverChangesCursorAndHighlight)
{
    Open();
    QWidget* vp = Grid().viewport();
    QTest::mouseMove(vp, At(saMarker1));
    EXPECT_EQ(Cell().HoveredArea(), saMarker1);
    EXPECT_EQ(vp->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(vp, At(saComment));
    EXPECT_EQ(Cell().HoveredArea(), saComment);
    EXPECT_EQ(vp->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(SeriesCell, MeasuringGivesTheRowItsHeightAtOnce)
{
    Open();
    const int content = Cell().MeasureContent(1200);
    EXPECT_GE(content, CGridCellSeries::kCurveHeight);
    EXPECT_EQ(Grid().RowHeight(2), ExpandedHeight(content));
    // A long comment makes the panels taller than the curve.
    doc.SetComment(0, std::u16string(40, u'x') + u"\n" + std::u16string(30, u'\n') + u"end");
    EXPECT_GT(Cell().MeasureContent(1200), content);
}

TEST_F(SeriesCell, Screenshots)
{
    Open();
    doc.SetTime2Off(0, false);
    doc.SetTime2(0, 21000);
    doc.SetComment(0, u"Column C3, north face. Second reading after cleaning the surface.");
    Paint();
    testsupport::SaveScreenshot(*page, QStringLiteral("waveform_row"));
    ClickArea(saZoomX);
    Paint();
    ClickArea(saZoomY);
    Paint();
    testsupport::SaveScreenshot(*page, QStringLiteral("waveform_row_zoomed"));
}

// The suggested first arrival (AIC). Object 2's instrument put Time 1 at
// 120 µs, 20 µs after its burst starts (100 µs).
class SeriesPick : public SeriesCell {
protected:
    /// Both objects, the second expanded, the suggestion on or off.
    void OpenSecond(bool suggest = true)
    {
        Add({Record(1, 10000), Record(2, 12000)});
        MakePage({1250, 520});
        page->SetSuggestFirstArrival([suggest] { return suggest; });
        doc.SetExpanded(1, true);
        Paint();
        doc.SetModified(false);
    }
    /// A right click in object k's cell at `cellPoint`.
    void RightClickCell(QPoint cellPoint, int k = 1)
    {
        QTest::mouseClick(Grid().viewport(), Qt::RightButton, Qt::NoModifier,
                          Grid().CellRect(2 * k + 2, 1).topLeft() + cellPoint);
    }
    /// A point inside the plot, away from the markers.
    QPoint InPlot(int k = 1) const
    {
        const SSeriesMapping& m = Cell(k).Mapping();
        return {static_cast<int>(m.X(400)), static_cast<int>((m.top + m.bottom) / 2)};
    }
    /// Pixels of the marker's colour in the plot column at time `t` of object k's cell.
    int MarkerPixels(double t, int k = 1) const
    {
        const QImage image = Grid().viewport()->grab().toImage();
        const QPoint origin = Grid().CellRect(2 * k + 2, 1).topLeft();
        const SSeriesMapping& m = Cell(k).Mapping();
        int n = 0;
        const int x = origin.x() + static_cast<int>(m.X(t));
        for (int y = origin.y() + static_cast<int>(m.top); y <= origin.y() + static_cast<int>(m.bottom); ++y)
            if (image.pixelColor(x, y) == kPickMarkerColour) ++n;
        return n;
    }
};

TEST_F(SeriesPick, TheMarkerStandsAtTheBurstsStartAndTheCommandMakesItTime1)
{
    OpenSecond();
    doc.SetLinkedGuid(1, Object(0).guid);
    const auto pick = Cell(1).SuggestedFirstArrival();
    ASSERT_TRUE(pick);
    EXPECT_NEAR(pick->timeUs, 100, 1.0);
    EXPECT_GT(MarkerPixels(pick->timeUs), 20);
    EXPECT_EQ(Object(1).time1, 12000u);
    {
        PopupAnswer popup(StringId::useSuggestedTime1);
        RightClickCell(InPlot());
        ASSERT_TRUE(popup.Answered());
        EXPECT_EQ(popup.texts, QStringList{QStringLiteral("Use suggested Time 1")});
        EXPECT_EQ(popup.enabled, std::vector<bool>{true});
    }
    EXPECT_EQ(Object(1).time1, pick->time1);
    EXPECT_EQ(Object(1).measuredTime1, 12000u);
    EXPECT_TRUE(doc.IsModified());
    // Velocity follows (0.5 m), and the linked object's Time 2.
    EXPECT_NEAR(Object(1).velocity / 100.0, 0.5 / (pick->time1 * 1e-8), 1.0);
    EXPECT_EQ(Object(0).time2, pick->time1);
    // The t1 marker moved onto the suggestion; "[Reset Time1]" takes it back.
    Paint();
    EXPECT_NEAR(Cell(1).Mapping().Time(Cell(1).AreaCentre(saMarker1)->x()), pick->timeUs, 1.0);
    ClickArea(saResetTime1, 1);
    EXPECT_EQ(Object(1).time1, 12000u);
    EXPECT_NEAR(Object(1).velocity / 100.0, 0.5 / 120e-6, 1.0);
}

TEST_F(SeriesPick, TheMenuOpensOnlyInTheCurveAreaAndOnlyWhenSwitchedOn)
{
    struct Case {
        const char* name;
        bool suggest;
        bool inPlot;
        bool menu;
    };
    const Case cases[] = {
        {"in the plot", true, true, true},
        {"on the panels", true, false, false},
        {"switched off", false, true, false},
    };
    for (const Case& c : cases) {
        OpenSecond(c.suggest);
        const QPoint at = c.inPlot ? InPlot() : QPoint(Grid().CellRect(4, 1).width() - 40, 40);
        PopupAnswer popup(QString{});  // Escape
        RightClickCell(at);
        EXPECT_EQ(popup.Answered(), c.menu) << c.name;
        EXPECT_EQ(Object(1).time1, 12000u) << c.name;
        page.reset();
    }
}

TEST_F(SeriesPick, SwitchedOffOrWithoutASignalThereIsNoMarker)
{
    OpenSecond(false);
    EXPECT_FALSE(Cell(1).SuggestedFirstArrival());
    EXPECT_EQ(MarkerPixels(100), 0);
    page.reset();

    // A flat signal: nothing to suggest, the command shows but cannot be chosen.
    Add({testsupport::RecordBuilder().Id(1).Type(4).Time1(10000).Distance(50000).SampleCount(1000)
             .SamplingRate(2000).Wave(std::vector<std::uint16_t>(1000, 2048)).Build()});
    MakePage({1250, 520});
    doc.SetExpanded(0, true);
    Paint();
    doc.SetModified(false);
    EXPECT_FALSE(Cell(0).SuggestedFirstArrival());
    {
        PopupAnswer popup(StringId::useSuggestedTime1);
        RightClickCell(InPlot(0), 0);
        ASSERT_TRUE(popup.Answered());
        EXPECT_EQ(popup.enabled, std::vector<bool>{false});
    }
    EXPECT_EQ(Object(0).time1, 10000u);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(SeriesPick, Screenshots)
{
    OpenSecond();
    Paint();
    testsupport::SaveScreenshot(*page, QStringLiteral("waveform_aic"));
    ClickArea(saZoomX, 1);
    Paint();
    testsupport::SaveScreenshot(*page, QStringLiteral("waveform_aic_zoomed"));
}

}  // namespace
