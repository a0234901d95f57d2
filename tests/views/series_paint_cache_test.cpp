// The waveform cell's kept picture: a paint that reuses it shows exactly
// the pixels of a paint drawn from scratch. Two cells on the same document
// walk the same states, one painting for the screen (through the kept
// picture), one for printing (directly); each step changes one thing the
// picture shows (zoom, scrolling, markers, hover, values in the panels,
// the curve's zero line and direction, colours, size), so a picture kept past a change shows up as a
// difference. Painting through a scaled painter draws directly.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/Version.h"
#include "data/SonarkDoc.h"
#include "gui/waveform/GridCellSeries.h"
#include "support/ImageDifference.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace {

using testsupport::FirstDifference;

/// A burst after 100 µs at 0.5 µs a sample: 1000 samples, 500 µs.
std::vector<std::uint16_t> Burst(double scale)
{
    std::vector<std::uint16_t> w(1000);
    for (int i = 0; i < 1000; ++i) {
        const double s = i < 200 ? 6 * std::sin(i * 1.7) : scale * std::exp(-(i - 200) / 180.0) * std::sin((i - 200) * 0.21);
        w[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::lround(2048 + s));
    }
    return w;
}

TSonarkObject Record(std::uint32_t id, double scale)
{
    return testsupport::RecordBuilder()
        .Id(id)
        .Type(4)
        .Time1(10000)
        .Distance(50000)
        .SampleCount(1000)
        .SamplingRate(2000)
        .Wave(Burst(scale))
        .ZeroLevel(2040)  // the zero line once the document holds Lab+ data
        .Build();
}

class SeriesPaintCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        bool refresh = false;
        ASSERT_TRUE(doc.AddObjects(std::vector<TSonarkObject>{Record(1, 1500), Record(2, 300)}, amReplace, false, false, refresh));
        cell.Bind(&doc, 0);
        direct.Bind(&doc, 0);
        paint.rect = QRect(0, 0, 1250, 340);
        paint.back = Qt::white;
        paint.fore = Qt::black;
    }

    /// `c` painted into a fresh picture at `ratio`, through the kept
    /// picture (printing false) or directly (printing true).
    QImage Painted(CGridCellSeries& c, bool printing, qreal ratio)
    {
        QImage image((QSizeF(paint.rect.size() + QSize(20, 20)) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::gray);
        QPainter painter(&image);
        painter.setFont(font);
        SCellPaint p = paint;
        p.printing = printing;
        p.rect.translate(10, 10);  // the cell away from the picture's origin
        c.Draw(painter, p);
        return image;
    }

    SCellMouse Mouse(const CGridCellSeries& c, int area) const
    {
        SCellMouse m;
        m.point = c.AreaCentre(area).value_or(QPoint(-100, -100));
        m.size = paint.rect.size();
        return m;
    }

    testsupport::TempDir dir;
    testsupport::ScriptedUi ui;
    CSonarkDoc doc{dir.Path() / "curves", ui};
    bool autoScale = false;
    bool suggest = true;
    SSeriesHooks Hooks()
    {
        return SSeriesHooks{[this] { return autoScale; }, {}, {}, {}, {}, {}, [this] { return suggest; }};
    }
    CGridCellSeries cell{doc, Hooks()};
    CGridCellSeries direct{doc, Hooks()};
    SCellPaint paint;
    QFont font{QStringLiteral("DejaVu Sans"), 9};
};

TEST_F(SeriesPaintCache, KeptPictureShowsWhatADirectPaintShows)
{
    // Each change is made to both cells; the document's are the same twice.
    struct SStep {
        const char* what;
        std::function<void(CGridCellSeries&)> change;
    };
    const std::vector<SStep> steps{
        {"first paint", [](CGridCellSeries&) {}},
        {"zoomed in", [](CGridCellSeries& c) { c.SetZoom(1, 0); }},
        {"zoomed in most, amplitude too", [](CGridCellSeries& c) { c.SetZoom(3, 2); }},
        {"scrolled right",
         [&](CGridCellSeries& c) {
             for (int i = 0; i < 3; ++i) c.OnMouseDown(Mouse(c, saTrackRight));
         }},
        {"scrolled one step left", [&](CGridCellSeries& c) { c.OnMouseDown(Mouse(c, saArrowLeft)); }},
        {"Time 1 moved", [&](CGridCellSeries&) { doc.SetTime1(0, 11250); }},
        {"Time 2 switched on",
         [&](CGridCellSeries&) {
             doc.SetTime2Off(0, false);
             doc.SetTime2(0, 13000);
         }},
        {"hover over the zoom label", [&](CGridCellSeries& c) { (void)c.CursorFor(Mouse(c, saZoomX)); }},
        {"hover over the reset text", [&](CGridCellSeries& c) { (void)c.CursorFor(Mouse(c, saResetTime1)); }},
        {"hover over the comment", [&](CGridCellSeries& c) { (void)c.CursorFor(Mouse(c, saComment)); }},
        {"hover gone", [](CGridCellSeries& c) { c.OnMouseLeave(nullptr, 0, 0); }},
        {"comment edited", [&](CGridCellSeries&) { doc.SetComment(0, u"Column C4, north face"); }},
        {"density and E-modulus unit set",
         [&](CGridCellSeries&) {
             doc.SetDensity(0, 2400);
             doc.SetEModulusUnit(0, 1);
         }},
        {"linked to the second object", [&](CGridCellSeries&) { doc.SetLinkedGuid(0, doc.Objects().At(1).guid); }},
        {"auto scale on", [&](CGridCellSeries&) { autoScale = true; }},
        {"suggested first arrival off", [&](CGridCellSeries&) { suggest = false; }},
        {"suggested first arrival on again", [&](CGridCellSeries&) { suggest = true; }},
        {"document holds Lab+ data: the instrument's zero line and direction",
         [&](CGridCellSeries&) { doc.SetDataVersion(CVersion(2, 0, 0, 0)); }},
        {"measured at another width", [](CGridCellSeries& c) { (void)c.MeasureContent(1900); }},
        {"wider cell", [&](CGridCellSeries&) { paint.rect.setWidth(1500); }},
        {"selected colours",
         [&](CGridCellSeries&) {
             paint.back = QColor(0, 120, 215);
             paint.fore = Qt::white;
         }},
        {"bound to the other object", [&](CGridCellSeries& c) { c.Bind(&doc, 1); }},
        {"back at 100 %", [](CGridCellSeries& c) { c.SetZoom(0, 0); }},
        {"Time 1 reset",
         [&](CGridCellSeries& c) {
             c.Bind(&doc, 0);
             doc.ResetTime1(0);
         }},
    };
    for (const qreal ratio : {1.0, 2.0}) {
        for (const SStep& step : steps) {
            SCOPED_TRACE(std::string(step.what) + " at ratio " + std::to_string(ratio));
            step.change(cell);
            step.change(direct);
            // The first paint checks the picture kept from the step before,
            // the second the one drawn for this step.
            for (int paints = 0; paints < 2; ++paints)
                EXPECT_EQ(FirstDifference(Painted(cell, false, ratio), Painted(direct, true, ratio)), "") << paints;
        }
    }
}

TEST_F(SeriesPaintCache, ScaledPaintDrawsDirectlyAtItsScale)
{
    // A painter that scales (a print preview, a zoomed export) cannot take a
    // copied picture; its paint must match a direct paint at the same scale.
    cell.SetZoom(1, 0);
    const auto scaled = [&](bool printing) {
        QImage image(QSize(1300, 380) * 3 / 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::gray);
        QPainter painter(&image);
        painter.setFont(font);
        painter.scale(1.5, 1.5);
        SCellPaint p = paint;
        p.printing = printing;
        cell.Draw(painter, p);
        return image;
    };
    (void)Painted(cell, false, 1.0);  // a kept picture at scale 1 exists
    EXPECT_EQ(FirstDifference(scaled(false), scaled(true)), "");
}

}  // namespace
