// The plot frame drawn into pictures on Qt's offscreen platform: lines,
// ticks and grid lines where the mapping puts them, the zero-line rules,
// labels and titles that stay inside the outer rectangle (rotated too),
// open ends that cut labels at the plot's edge, the label callback; and a
// picture of a few frames for people to look at.

#include "gui/paint/GraphGrid.h"
#include "gui/paint/GraphGridLabels.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/ImageTools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <vector>

namespace {

// Lines drawn with the pen come out in exactly this colour, so tests compare those pixels with
// kInk.rgb() for equality.
const QColor kInk(0, 0, 0);
// A colour used by nothing else, so IsGrid can tell pixels drawn with the grid pen from ink of the
// pen.
const SPlotColour kGrid{200, 100, 50};

QImage Canvas(int width, int height)
{
    // A white RGB32 image: any pixel that is not white was drawn.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A painter as a view would hand it over: black pen of width 1, a fixed font.
void Prepare(QPainter& painter, int penWidth = 1)
{
    // The pen width is a parameter for the wide-pen case; a fixed family with a size in pixels
    // keeps text measurements the same on every machine.
    painter.setPen(QPen(kInk, penWidth));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    painter.setFont(font);
}

// Visible ink: the faintest anti-aliasing fringe of rotated text does not count.
bool IsInk(QRgb c)
{
    return qRed(c) < 240 || qGreen(c) < 240 || qBlue(c) < 240;
}

bool IsGrid(QRgb c)
{
    // Exact equality: only unblended grid-pen pixels count, so probes are placed on grid lines
    // away from other drawing.
    return c == QColor(kGrid.r, kGrid.g, kGrid.b).rgb();
}

// The smallest rectangle around the ink inside `region` (null when none).
QRect InkBounds(const QImage& image, const QRect& region)
{
    QRect bounds;
    // The region is clipped to the image so pixel() is never asked for a point outside it; uniting
    // the null rectangle with a pixel's rectangle gives that rectangle.
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (IsInk(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QRect ToQRect(const SPlotRect& r)
{
    // QRect(QPoint, QPoint) includes both corners, so one is taken from right and bottom: {20, 20,
    // 380, 280} gives columns 20 to 379 and rows 20 to 279.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// Lines and ticks only (no text), plot rectangle (20, 20, 380, 280).
TPlotSettings LinesOnly()
{
    TPlotSettings s;
    // rectIsPlotArea makes rect the plot itself with no margins, which the first test checks
    // through PlotRect.
    s.rect = {20, 20, 380, 280};
    s.rectIsPlotArea = 1;
    // x from -10 to 30 spans 360 pixels, 9 a unit: x = 10 maps to 20 + 20 × 9 = 200. y from -1 to
    // 1 spans 260 pixels, 130 a unit: y = 0.5 maps to 280 - 1.5 × 130 = 85.
    s.xMin = -10;
    s.xMax = 30;
    s.xStep = 10;
    s.xMinorStep = 5;
    s.yMin = -1;
    s.yMax = 1;
    s.yStep = 0.5;
    s.yMinorStep = 0.25;
    // Axis lines and inner major ticks on every side, with no labels or titles, so nothing should
    // be drawn outside the plot.
    s.topFlags = s.bottomFlags = s.leftFlags = s.rightFlags = plotAxisLine | plotMajorInside;
    s.hZeroFlags = s.vZeroFlags = plotAxisLine;
    s.gridColour = kGrid;
    return s;
}

TEST(GraphGridDrawing, LinesTicksAndGridGoWhereTheMappingPutsThem)
{
    QImage image = Canvas(400, 300);
    QPainter painter(&image);
    Prepare(painter);
    CGraphGrid frame;
    frame.SetSettings(LinesOnly(), painter);
    frame.Draw(painter);
    painter.end();

    ASSERT_EQ(frame.PlotRect(), (SPlotRect{20, 20, 380, 280}));
    const int x10 = frame.XToPixel(10);
    const int y05 = frame.YToPixel(0.5);
    const int x0 = frame.XToPixel(0);
    const int y0 = frame.YToPixel(0);
    // Major ticks fall at columns 20, 110, 200, 290, 380 and rows 280, 215, 150, 85, 20, the
    // positions the probes below use.
    ASSERT_EQ(x10, 200);
    ASSERT_EQ(y05, 85);
    // Axis lines on all four edges of the plot.
    for (const QPoint p : {QPoint(300, 280), QPoint(300, 20), QPoint(20, 250), QPoint(380, 250)})
        EXPECT_EQ(image.pixel(p), kInk.rgb()) << p.x() << "," << p.y();
    // Grid lines at the major ticks, zero lines over them in the pen.
    EXPECT_TRUE(IsGrid(image.pixel(x10, 110)));
    EXPECT_TRUE(IsGrid(image.pixel(300, y05)));
    // Column 110 is x = 0 and row 150 is y = 0: the zero lines are drawn over the grid in the
    // pen's colour.
    EXPECT_EQ(image.pixel(x0, 110), kInk.rgb());
    EXPECT_EQ(image.pixel(300, y0), kInk.rgb());
    // Column 250 and row 110 lie between grid lines, and minor steps get no grid, so the pixel
    // stays white.
    EXPECT_FALSE(IsInk(image.pixel(250, 110)));
    // Inner major ticks are 5 pixels long (the axis line's pixel included);
    // no outer ones; no minor ones (flags 0x3).
    EXPECT_EQ(image.pixel(x10, 276), kInk.rgb());
    // The tick covers rows 276 to 280, so row 275 shows the grid line beneath it.
    EXPECT_TRUE(IsGrid(image.pixel(x10, 275)));
    EXPECT_FALSE(IsInk(image.pixel(x10, 281)));
    // Row 281 is below the plot, so no outer tick reaches it; x = 15 maps to column 245, where a
    // minor tick would be.
    EXPECT_FALSE(IsInk(image.pixel(frame.XToPixel(15), 278)));
    // Nothing outside the plot rectangle (no labels, no outer ticks).
    EXPECT_TRUE(InkBounds(image, image.rect()).united(QRect(20, 20, 361, 261)) == QRect(20, 20, 361, 261));
}

TEST(GraphGridDrawing, ZeroLinesFollowTheirRulesAndTickFlags)
{
    struct SCase {
        const char* what;
        double xMin, xMax, yMin, yMax;
        bool horizontal, vertical;
    };
    // The horizontal zero line is drawn only when the y range reaches below and above 0, while the
    // vertical one is drawn also when 0 is an end of the x range.
    const SCase cases[] = {
        {"y across 0", 1, 5, -1, 1, true, false},
        {"y from 0", 1, 5, 0, 1, false, false},
        {"y up to 0", 1, 5, -1, 0, false, false},
        {"x from 0", 0, 5, 1, 2, false, true},
        {"x up to 0", -5, 0, 1, 2, false, true},
        {"both across 0", -5, 5, -1, 1, true, true},
    };
    for (const SCase& c : cases) {
        TPlotSettings s = LinesOnly();
        // Sides and grid lines are turned off so the only ink can come from the zero lines.
        s.topFlags = s.bottomFlags = s.leftFlags = s.rightFlags = 0;
        s.hGrid = s.vGrid = 0;
        s.xMin = c.xMin;
        s.xMax = c.xMax;
        s.yMin = c.yMin;
        s.yMax = c.yMax;
        QImage image = Canvas(400, 300);
        QPainter painter(&image);
        Prepare(painter);
        CGraphGrid frame;
        frame.SetSettings(s, painter);
        frame.Draw(painter);
        painter.end();
        // Along the row (column) of 0, away from where the other line would cross.
        const int y0 = std::clamp(frame.YToPixel(0), 20, 280);
        const int x0 = std::clamp(frame.XToPixel(0), 20, 380);
        const auto inkAlong = [&](QRect line, bool horizontal) {
            // A band 3 pixels wide around the other zero line is left out, so a vertical line
            // crossing the probed row is not counted as the horizontal line.
            const QRect crossing = horizontal ? QRect(x0 - 1, 0, 3, 300) : QRect(0, y0 - 1, 400, 3);
            for (int y = line.top(); y <= line.bottom(); ++y)
                for (int x = line.left(); x <= line.right(); ++x)
                    if (!crossing.contains(x, y) && IsInk(image.pixel(x, y))) return true;
            return false;
        };
        EXPECT_EQ(inkAlong(QRect(20, y0, 361, 1), true), c.horizontal) << c.what;
        EXPECT_EQ(inkAlong(QRect(x0, 20, 1, 261), false), c.vertical) << c.what;
    }

    // 0x2 ticks above the horizontal line and right of the vertical one, 0x4 the other way.
    struct STickCase {
        std::uint32_t flags;
        bool above, below;
    };
    for (const STickCase t : {STickCase{plotAxisLine | plotMajorInside, true, false},
                              {plotAxisLine | plotMajorOutside, false, true},
                              {plotAxisLine | plotMinorInside | plotMinorOutside, false, false}}) {
        TPlotSettings s = LinesOnly();
        s.topFlags = s.bottomFlags = s.leftFlags = s.rightFlags = 0;
        s.hGrid = s.vGrid = 0;
        // The same tick flags are tried on the zero lines of both directions, with sides and grids
        // off.
        s.hZeroFlags = s.vZeroFlags = t.flags;
        QImage image = Canvas(400, 300);
        QPainter painter(&image);
        Prepare(painter);
        CGraphGrid frame;
        frame.SetSettings(s, painter);
        frame.Draw(painter);
        painter.end();
        const int x10 = frame.XToPixel(10);
        const int y0 = frame.YToPixel(0);
        const int x0 = frame.XToPixel(0);
        const int y05 = frame.YToPixel(0.5);
        // With y0 at row 150, an inner tick 5 pixels long reaches row 146, so y0 - 4 is ink only
        // for inside ticks; y0 + 4 only for outside ones.
        EXPECT_EQ(IsInk(image.pixel(x10, y0 - 4)), t.above) << t.flags;
        EXPECT_EQ(IsInk(image.pixel(x10, y0 + 4)), t.below) << t.flags;
        // On the vertical zero line the inner side is the right one, so the same expectations hold
        // for x0 + 4 and x0 - 4.
        EXPECT_EQ(IsInk(image.pixel(x0 + 4, y05)), t.above) << t.flags;
        EXPECT_EQ(IsInk(image.pixel(x0 - 4, y05)), t.below) << t.flags;
        // Minor ticks (3 long) at the minor steps, here x = 5.
        const bool minor = (t.flags & plotMinorInside) != 0;
        // Minor ticks reach y0 - 2 but not y0 - 4; the third case sets minor flags only, so no
        // major tick is expected at x = 10.
        EXPECT_EQ(IsInk(image.pixel(frame.XToPixel(5), y0 - 2)), minor) << t.flags;
        EXPECT_FALSE(IsInk(image.pixel(frame.XToPixel(5), y0 - 4))) << t.flags;
    }
}

TEST(GraphGridDrawing, AxisLineTakesTheGridPenWithItsFlag)
{
    TPlotSettings s = LinesOnly();
    // With grid lines off, the grid colour at these pixels can only come from the axis lines' own
    // flag; the top side keeps its plain flags and stays in the pen.
    s.hGrid = s.vGrid = 0;
    s.bottomFlags = plotAxisLine | plotAxisGridPen;
    s.hZeroFlags = plotAxisLine | plotAxisGridPen;
    QImage image = Canvas(400, 300);
    QPainter painter(&image);
    Prepare(painter);
    CGraphGrid frame;
    frame.SetSettings(s, painter);
    frame.Draw(painter);
    painter.end();
    EXPECT_TRUE(IsGrid(image.pixel(300, 280)));
    EXPECT_TRUE(IsGrid(image.pixel(300, frame.YToPixel(0))));
    EXPECT_EQ(image.pixel(300, 20), kInk.rgb());
}

// Auto-scaled frames of every label and title arrangement: the margins must
// hold all text, so nothing is drawn outside the outer rectangle.
TEST(GraphGridDrawing, LabelsAndTitlesStayInsideTheOuterRectangle)
{
    struct SCase {
        const char* what;
        void (*change)(TPlotSettings&);
        int penWidth;
    };
    const SCase cases[] = {
        {"defaults", [](TPlotSettings&) {}, 1},
        {"labels and titles on all sides",
         [](TPlotSettings& s) {
             s.topFlags = s.bottomFlags = 0xBF;
             s.leftFlags = s.rightFlags = 0x13F;
         },
         1},
        {"everything rotated",
         [](TPlotSettings& s) {
             s.topFlags = s.bottomFlags = 0x15F;
             s.leftFlags = s.rightFlags = 0x15F;
         },
         1},
        {"units and unrotated y titles",
         [](TPlotSettings& s) {
             s.xUnit = u" µs";
             s.yUnit = u" %";
             s.leftFlags = s.rightFlags = 0xBF;
         },
         1},
        {"wide pen", [](TPlotSettings&) {}, 3},
    };
    for (const SCase& c : cases) {
        TPlotSettings s;
        // rect is left as the outer rectangle here, so margins for labels and titles are taken out
        // of it.
        s.rect = {60, 40, 440, 360};
        // Range ends that are not round numbers, on both sides of zero.
        s.xMin = -12.5;
        s.xMax = 1037;
        s.yMin = -0.0047;
        s.yMax = 0.0121;
        s.xTitle = Strings::Load(StringId::timeAxisTitle);
        s.yTitle = Strings::Load(StringId::amplitudeAxisTitle);
        c.change(s);
        QImage image = Canvas(500, 400);
        QPainter painter(&image);
        Prepare(painter, c.penWidth);
        CGraphGrid::AutoScale(s, painter, false, false);
        CGraphGrid frame;
        frame.SetSettings(s, painter);
        frame.Draw(painter);
        painter.end();
        // Everything drawn, with any pen width, must lie inside the outer rectangle.
        const QRect outer = ToQRect(frame.OuterRect());
        const QRect ink = InkBounds(image, image.rect());
        EXPECT_TRUE(outer.contains(ink)) << c.what << ": ink " << ink.left() << "," << ink.top() << " - "
                                          << ink.right() << "," << ink.bottom();
        // Labels and the title were drawn below and left of the plot.
        const QRect plot = ToQRect(frame.PlotRect());
        // The bands start 8 pixels from the plot, past the axis lines and ticks, so only labels or
        // titles can put ink there.
        EXPECT_FALSE(InkBounds(image, QRect(plot.left(), plot.bottom() + 8, plot.width(), 400)).isNull()) << c.what;
        EXPECT_FALSE(InkBounds(image, QRect(0, plot.top(), plot.left() - 8, plot.height())).isNull()) << c.what;
    }
}

TEST(GraphGridDrawing, OpenEndsCutTheirLabelsAtThePlotEdge)
{
    TPlotSettings s;
    s.rect = {40, 20, 440, 280};
    s.xMin = 0;
    s.xMax = 90;
    s.xStep = 10;
    s.yMin = 0;
    s.yMax = 1;
    s.yStep = 0.5;
    s.yFormat = u"%0.1lf";
    s.xUnit = u" mm";
    s.topFlags = s.rightFlags = 0;
    s.bottomFlags = plotAxisLine | plotMajorOutside | plotLabels;
    s.leftFlags = plotAxisLine | plotMajorOutside | plotLabels;
    s.hGrid = s.vGrid = 0;

    // The same frame drawn twice, differing only in the open-end flags.
    for (const bool open : {false, true}) {
        s.xOpenEnd = s.yOpenEnd = open ? 1 : 0;
        QImage image = Canvas(480, 300);
        QPainter painter(&image);
        Prepare(painter);
        CGraphGrid frame;
        frame.SetSettings(s, painter);
        frame.Draw(painter);
        painter.end();
        const SPlotRect p = frame.PlotRect();
        // The label of the range end ("90 mm", centred on the right edge) and
        // of y = 1 (centred on the top edge).
        const QRect rightOfPlot(p.right + 1, p.bottom + 6, 480, 300);
        const QRect abovePlot(0, 0, p.left - 6, p.top);
        // With open ends, nothing is drawn right of the plot below it nor above the plot beside
        // it, yet the cut label's left half stays inside the plot's width, and the outer rectangle
        // ends at the plot's right edge.
        if (open) {
            EXPECT_TRUE(InkBounds(image, rightOfPlot).isNull());
            EXPECT_TRUE(InkBounds(image, abovePlot).isNull());
            EXPECT_FALSE(InkBounds(image, QRect(p.right - 8, p.bottom + 6, 9, 20)).isNull());  // its left half
            EXPECT_EQ(frame.OuterRect().right - p.right, 0);  // no room kept for half a label
        } else {
            EXPECT_FALSE(InkBounds(image, rightOfPlot).isNull());
            EXPECT_FALSE(InkBounds(image, abovePlot).isNull());
        }
    }
}

TEST(GraphGridDrawing, RotatedLabelsStandUpright)
{
    TPlotSettings s;
    s.rect = {0, 0, 300, 300};
    s.xMin = 0;
    s.xMax = 10;
    // Steps of 10 over ranges of 10 leave labels only at 0 and 10.
    s.xStep = 10;
    s.yMin = 0;
    s.yMax = 10;
    s.yStep = 10;
    s.xUnit = s.yUnit = u" units";
    s.topFlags = s.rightFlags = 0;
    s.bottomFlags = s.leftFlags = plotAxisLine | plotLabelsRotated;
    s.hGrid = s.vGrid = 0;
    QImage image = Canvas(300, 300);
    QPainter painter(&image);
    Prepare(painter);
    const QFontMetrics metrics(painter.font());
    CGraphGrid frame;
    frame.SetSettings(s, painter);
    frame.Draw(painter);
    painter.end();
    const SPlotRect p = frame.PlotRect();
    // "10 units" under x = 10 (the right edge) and beside y = 10 (the top
    // edge): taller than wide, as long as the text.
    const QRect under = InkBounds(image, QRect(p.right - 12, p.bottom + 1, 25, 300));
    // The upper half of the left margin holds only the label of y = 10, not that of y = 0.
    const QRect beside = InkBounds(image, QRect(0, 0, p.left, (p.top + p.bottom) / 2));
    for (const QRect& label : {under, beside}) {
        ASSERT_FALSE(label.isNull());
        // Ink more than twice as tall as wide shows the text was turned, and its height matches
        // the text's width within 3 pixels.
        EXPECT_GT(label.height(), 2 * label.width());
        EXPECT_NEAR(label.height(), metrics.horizontalAdvance(QStringLiteral("10 units")), 3);
    }
    // A turned label needs only about one line of height beside the plot, however long its text.
    EXPECT_LE(frame.Layout().Side(NPlotSide::left).margin, metrics.height() + 2);
}

// Records every callback with its side, value and grid; the bottom one empties the text, the left
// one turns 0 into "zero", and top and right leave the text as given.
class CRecordingLabels : public IGraphGridLabels {
public:
    struct SCall {
        NPlotSide side;
        double value;
        const CGraphGrid* grid;
    };
    std::vector<SCall> calls;

    void TopLabel(const CGraphGrid& g, double v, std::u16string& text) override { Note(NPlotSide::top, g, v, text); }
    void BottomLabel(const CGraphGrid& g, double v, std::u16string& text) override
    {
        Note(NPlotSide::bottom, g, v, text);
        text.clear();  // hidden
    }
    void LeftLabel(const CGraphGrid& g, double v, std::u16string& text) override
    {
        Note(NPlotSide::left, g, v, text);
        if (v == 0) text = u"zero";
    }
    void RightLabel(const CGraphGrid& g, double v, std::u16string& text) override { Note(NPlotSide::right, g, v, text); }

private:
    void Note(NPlotSide side, const CGraphGrid& g, double v, const std::u16string&) { calls.push_back({side, v, &g}); }
};

TEST(GraphGridDrawing, TheLabelCallbackOfEachSideChangesItsTexts)
{
    TPlotSettings s;
    s.rect = {0, 0, 400, 300};
    s.xMax = 4;
    s.xStep = 1;
    s.yMax = 2;
    s.yStep = 1;
    s.topFlags = s.bottomFlags = s.leftFlags = s.rightFlags = plotAxisLine | plotLabels;
    s.hGrid = s.vGrid = 0;
    CRecordingLabels labels;
    CGraphGrid frame;
    frame.SetLabelCallback(&labels);
    QImage image = Canvas(400, 300);
    QPainter painter(&image);
    Prepare(painter);
    frame.SetSettings(s, painter);
    // Calls made before Draw are dropped, so the checks below see only those of Draw.
    labels.calls.clear();
    frame.Draw(painter);

    // Values are grouped by the side's enum value; top and bottom must see each of 0 to 4 at least
    // once, repeats allowed, and nothing but whole numbers in that range.
    std::vector<double> seen[4];
    for (const auto& call : labels.calls) {
        EXPECT_EQ(call.grid, &frame);
        seen[static_cast<int>(call.side)].push_back(call.value);
    }
    for (const NPlotSide side : {NPlotSide::top, NPlotSide::bottom}) {
        for (const double v : {0.0, 1.0, 2.0, 3.0, 4.0})
            EXPECT_NE(std::count(seen[static_cast<int>(side)].begin(), seen[static_cast<int>(side)].end(), v), 0);
        for (const double v : seen[static_cast<int>(side)]) EXPECT_TRUE(v >= 0 && v <= 4 && v == std::floor(v));
    }
    for (const double v : seen[static_cast<int>(NPlotSide::left)]) EXPECT_TRUE(v == 0 || v == 1 || v == 2) << v;
    EXPECT_FALSE(seen[static_cast<int>(NPlotSide::right)].empty());

    // LabelText gives the text after the callback: "zero" on the left, the plain "0" on the right,
    // nothing at the bottom.
    EXPECT_TRUE(frame.LabelText(NPlotSide::left, 0) == u"zero");
    EXPECT_TRUE(frame.LabelText(NPlotSide::right, 0) == u"0");
    EXPECT_TRUE(frame.LabelText(NPlotSide::bottom, 3).empty());
    const QFontMetrics metrics(painter.font());
    // The left label band is as wide as the changed text "zero", not the formatted "0".
    EXPECT_EQ(frame.Layout().Side(NPlotSide::left).labelExtent, metrics.horizontalAdvance(QStringLiteral("zero")));
    painter.end();
    // The hidden bottom labels leave their band empty; the top ones are there.
    const SPlotRect p = frame.PlotRect();
    // Bands 2 pixels from the plot and 10 pixels in from its corners: the hidden bottom labels
    // leave theirs empty, while the top labels are there.
    EXPECT_TRUE(InkBounds(image, QRect(p.left + 10, p.bottom + 2, p.right - p.left - 20, 300)).isNull());
    EXPECT_FALSE(InkBounds(image, QRect(p.left + 10, 0, p.right - p.left - 20, p.top - 2)).isNull());
}

TEST(GraphGridDrawing, KeepsTheFontOfItsFirstUse)
{
    TPlotSettings s;
    s.rect = {0, 0, 400, 300};
    s.xMax = 100;
    s.xStep = 20;
    s.yMax = 100;
    s.yStep = 20;
    QImage image = Canvas(400, 300);
    QPainter painter(&image);
    Prepare(painter);
    CGraphGrid frame;
    frame.SetSettings(s, painter);
    const SPlotRect first = frame.PlotRect();
    QFont big = painter.font();
    big.setPixelSize(30);
    painter.setFont(big);
    // A second SetSettings with a 30-pixel font keeps the first plot rectangle, while a fresh grid
    // measures with the big font, widens its margins and gets a narrower plot.
    frame.SetSettings(s, painter);
    EXPECT_EQ(frame.PlotRect(), first);
    CGraphGrid fresh;
    fresh.SetSettings(s, painter);
    EXPECT_LT(fresh.PlotRect().Width(), first.Width());
    painter.end();
}

// ---------------------------------------------------------------------------
// A picture for people to look at: <build>/screenshots/plot_frames.png.

void DrawCurve(QPainter& painter, const CGraphGrid& frame, double xMin, double xMax, double (*f)(double))
{
    QPolygonF points;
    // 601 points evenly spread over the range, mapped with the floating-point mapping so the
    // anti-aliased line is smooth.
    for (int i = 0; i <= 600; ++i) {
        const double x = xMin + (xMax - xMin) * i / 600;
        points << QPointF(frame.XToPixelF(x), frame.YToPixelF(f(x)));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0, 111, 127), 1.5));
    const SPlotRect p = frame.PlotRect();
    // The clip includes the plot's right column and bottom row, and cuts off any part of the curve
    // outside the y range.
    painter.setClipRect(QRect(QPoint(p.left, p.top), QPoint(p.right, p.bottom)));
    painter.drawPolyline(points);
    painter.restore();
}

TEST(GraphGridScreenshot, FramesOfTheKindsTheViewsUse)
{
    // Four frames, one in each quarter of the picture, each in an outer rectangle 480 by 340.
    QImage image = Canvas(1000, 720);
    QPainter painter(&image);
    Prepare(painter);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    // A default frame, auto-scaled: titles, zero lines, grid lines, a curve.
    {
        TPlotSettings s;
        s.rect = {10, 10, 490, 350};
        s.xMin = -40;
        s.xMax = 372;
        s.yMin = -87;
        s.yMax = 112;
        s.xTitle = Strings::Load(StringId::timeAxisTitle);
        s.yTitle = Strings::Load(StringId::amplitudeAxisTitle);
        CGraphGrid::AutoScale(s, painter, false, false);
        CGraphGrid frame;
        frame.SetSettings(s, painter);
        frame.Draw(painter);
        DrawCurve(painter, frame, s.xMin, s.xMax, [](double t) { return 100 * std::exp(-t / 150) * std::sin(t / 12); });
    }
    // The waveform cell's arrangement: bottom 0xA7, left 0x1A7, zero line 0x7, no grid.
    {
        TPlotSettings s;
        s.rect = {510, 10, 990, 350};
        s.xMin = -12.8;
        s.xMax = 243.2;
        s.yMin = -35;
        s.yMax = 35;
        s.xTitle = Strings::Load(StringId::timeAxisTitle);
        s.yTitle = Strings::Load(StringId::amplitudeAxisTitle);
        s.topFlags = s.rightFlags = 0;
        s.bottomFlags = 0xA7;
        s.leftFlags = 0x1A7;
        s.hZeroFlags = 0x7;
        s.vZeroFlags = 0;
        s.hGrid = s.vGrid = 0;
        CGraphGrid::AutoScale(s, painter, false, false);
        CGraphGrid frame;
        frame.SetSettings(s, painter);
        frame.Draw(painter);
        DrawCurve(painter, frame, 0, s.xMax, [](double t) {
            return t < 40 ? 0.4 * std::sin(t) : 30 * std::exp(-(t - 40) / 60) * std::sin((t - 40) / 4);
        });
    }
    // Rotated labels with units on the bottom, an open x end, labels on the right.
    {
        TPlotSettings s;
        s.rect = {10, 370, 490, 710};
        s.xMin = 0;
        s.xMax = 0.0012;
        s.yMin = 2500;
        s.yMax = 4800;
        s.xUnit = u" s";
        s.yUnit = u" m/s";
        s.yTitle = Strings::Load(StringId::quantityVelocity);
        s.xTitle = u"Open end, rotated labels";
        s.bottomFlags = 0xDF;
        s.rightFlags = 0x3F;
        s.xOpenEnd = 1;
        CGraphGrid::AutoScale(s, painter, false, true);
        CGraphGrid frame;
        frame.SetSettings(s, painter);
        frame.Draw(painter);
        DrawCurve(painter, frame, s.xMin, s.xMax, [](double t) { return 3000 + 1500 * std::sqrt(t / 0.0012); });
    }
    // The summary diagram's axis: only the left side (0x131), both ranges widened.
    {
        TPlotSettings s;
        s.rect = {510, 370, 990, 710};
        const double values[] = {3.9, 4.2, 4.05, 3.7, 4.4, 4.1};
        const int n = 6;
        s.xMin = -0.5;
        s.xMax = n + 0.5;
        s.yMin = 0;
        // The top is 10 % above the largest value, 4.84, so the tallest bar stays below the plot's
        // top.
        s.yMax = 1.1 * 4.4;
        s.yTitle = Strings::Load(StringId::quantityVelocity);
        s.topFlags = s.bottomFlags = s.rightFlags = 0;
        s.leftFlags = 0x131;
        s.hZeroFlags = s.vZeroFlags = 0;
        s.hGrid = s.vGrid = 0;
        CGraphGrid::AutoScale(s, painter, true, true);
        // Set after AutoScale so the minor step equals the major step AutoScale chose.
        s.yMinorStep = s.yStep;
        CGraphGrid frame;
        frame.SetSettings(s, painter);
        frame.Draw(painter);
        painter.save();
        painter.setBrush(QColor(0, 160, 191));
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < n; ++i) {
            // Bar i spans i + 0.1 to i + 0.9 and stops one pixel short of the row of y = 0.
            const int left = frame.XToPixel(i + 0.1);
            const int right = frame.XToPixel(i + 0.9);
            const int top = frame.YToPixel(values[i]);
            painter.drawRect(QRect(QPoint(left, top), QPoint(right, frame.YToPixel(0) - 1)));
        }
        painter.restore();
        const SPlotRect p = frame.PlotRect();
        // The bottom side has no flags, so a base line is drawn along the plot's bottom edge.
        painter.drawLine(p.left, p.bottom, p.right, p.bottom);
    }
    painter.end();

    const QString folder = QStringLiteral(SONARK_BINARY_DIR) + QStringLiteral("/screenshots");
    // mkpath creates any missing folders and does nothing when the folder exists.
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/plot_frames.png");
    ASSERT_TRUE(image.save(path));
    // The saved file is read back as an image tool sees it: format, width and height must be PNG,
    // 1000 and 720.
    EXPECT_EQ(testsupport::Identify(path.toStdString(), "%m %w %h"), "PNG 1000 720");
}

}  // namespace
