// The parts of the summary diagram: bars, values, statistics, grades and comment.
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "gui/paint/CommentWrap.h"
#include "gui/paint/GraphGrid.h"
#include "gui/paint/QtText.h"
#include "gui/paint/SummaryDiagram.h"
#include "resources/StringIds.h"

namespace {

const QColor kBar(0, 160, 191);
const QColor kBarHover(0, 71, 79);
const QColor kLink(0, 111, 127);
constexpr int kSideRoom = 60;
constexpr int kMinWidth = 800;
constexpr int kLabelGap = 20;
constexpr int kNamesRoom = 150;
constexpr int kStackGap = 10;
constexpr int kMinFitWidth = 300;
constexpr int kCommentWidth = 220;  // the least the comment wraps in beside the statistics
constexpr int kMinWrap = 100;
// Below this pixel size, Draw labels fewer bars rather than shrinking the value font further.
constexpr int kMinLabelPixels = 7;  // smaller value labels are not read, only seen as a smear

void TextAt(QPainter& p, int x, int y, const QString& text)
{
    // Places text by its top edge: drawText takes the baseline, so the font's ascent is added to
    // y.
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

// Indexed by the quantity clamped to 0..5 and the order clamped to 0..2, so these arrays must keep
// that order and size.
const std::array<int, 6> kQuantityLabels{StringId::quantityTime1,      StringId::quantityTime2,
                                         StringId::quantityVelocity,   StringId::quantityDistance,
                                         StringId::quantityCrackDepth, StringId::quantityStrength};
const std::array<int, 3> kOrderLabels{StringId::sortedById, StringId::sortedByValue, StringId::sortedByName};

}  // namespace

CSummaryDiagram::SLayout CSummaryDiagram::Draw(QPainter& p, int clientWidth, bool printing)
{
    // All three area sets are cleared first, so after a drawing they hold only its areas, and an
    // empty summary leaves none.
    labels_.Clear();
    barAreas_.Clear();
    commentAreas_.Clear();
    SLayout l;
    // Example: a client 1000 wide gives 940, one 500 wide gives 800; DrawBars reads the same width
    // through drawWidth_.
    l.width = std::max(clientWidth - kSideRoom, kMinWidth);
    drawWidth_ = l.width;
    // With no members or no bars, the layout carries only the width, and nothing is drawn.
    if (doc_.Summary().GetMemberCount() == 0 || bars_.empty()) {
        layout_ = l;
        return l;
    }
    const SFonts f = Fonts();
    p.save();
    p.setPen(style_.text);
    p.setFont(f.large);
    const QString title = LoadString(StringId::summaryOfMeasurements);
    TextAt(p, 20, 20, title);
    l.title = QRect(20, 20, p.fontMetrics().horizontalAdvance(title), p.fontMetrics().height());
    // The diagram starts 0.4 of a title line below the title's bottom.
    const int y0 = 20 + static_cast<int>(1.4 * p.fontMetrics().height());

    l.diagram = DrawDiagram(p, f, QRect(kMargin, y0, l.width, kDiagramHeight), printing);
    // bar_ is set by DrawBars inside DrawDiagram, so it can only be read after that call.
    l.bar = bar_;

    // The arrangement is kept while the width and the members stay; once the
    // values read again it is worked out anew (a member's value changed).
    const int count = static_cast<int>(bars_.size());
    // The arrangement is worked out again when the client width or the bar count changes, or after
    // Refresh or ShowQuantity.
    if (cachedForWidth_ != clientWidth || cachedForCount_ != count || valuesRead_) cachedStack_.reset();
    // The grades panel stands beside the statistics: the values make room for both.
    const int gradesWidth = grading_.enabled ? GradesWidth(f) + kMargin : 0;
    const int besideWidth = StatisticsWidth(f) + gradesWidth;
    const int lineHeight = QFontMetrics(f.normal).height();
    // The height the values take in one column: two bold lines for the title and count + 1 normal
    // lines, e.g. 30 bars at 16 px with an 18 px bold line give 36 + 496 = 532.
    const int oneColumn = QFontMetrics(f.bold).height() * 2 + (count + 1) * lineHeight;
    // The panels keep to what the window shows, so that the statistics stay in sight.
    const int fitWidth = std::clamp(clientWidth - 3 * kMargin, kMinFitWidth, l.width);
    // StackPanels is given the values' width as a function of height, so it can weigh column
    // heights against the room beside the statistics.
    if (!cachedStack_)
        cachedStack_ = StackPanels(fitWidth, kValuesStartHeight, besideWidth + kMargin, kCommentWidth,
                                   kDiagramHeight, oneColumn, [&](int height) { return ValuesWidth(f, height); });
    valuesRead_ = false;
    cachedForWidth_ = clientWidth;
    cachedForCount_ = count;
    const SPanelStack stack = *cachedStack_;
    l.stacked = stack.stacked;

    const int panelsTop = l.diagram.bottom() + kMargin;
    // When stacked, the statistics start at the left margin; otherwise they start right of the
    // values' columns at the height the stack chose.
    const int statisticsLeft = stack.stacked ? kMargin : kMargin + ValuesWidth(f, stack.valuesHeight) - 1 + kMargin;
    l.statistics = DrawStatistics(p, f, {statisticsLeft, panelsTop});
    QRect beside = l.statistics;
    if (grading_.enabled) {
        l.grades = DrawGrades(p, f, {l.statistics.right() + kMargin, panelsTop});
        beside = l.statistics.united(l.grades);
    }
    // The comment goes either under the statistics and grades or to their right, at the panels'
    // top.
    const QPoint commentAt = stack.commentBelow ? QPoint(statisticsLeft, beside.bottom() + kStackGap)
                                                : QPoint(beside.right() + kMargin, panelsTop);
    // The comment wraps in what is left of fitWidth right of its start, less two margins, but
    // never in fewer than kMinWrap pixels.
    l.comment = DrawComment(p, f, commentAt, std::max(fitWidth - commentAt.x() - 2 * kMargin, kMinWrap), printing);
    // When stacked, the values go under whichever of the panels and the comment ends lower.
    const int valuesTop = stack.stacked ? std::max(beside.bottom(), l.comment.bottom()) + kStackGap : panelsTop;
    l.values = DrawValues(p, f, {kMargin, valuesTop}, stack.valuesHeight);
    // The extent adds 1 to the union's right and bottom because QRect's right and bottom are
    // inclusive.
    QRect all = l.title.united(l.diagram).united(l.values).united(l.statistics).united(l.comment);
    if (!l.grades.isNull()) all = all.united(l.grades);
    l.extent = QSize(all.right() + 1, all.bottom() + 1);
    p.restore();
    layout_ = l;
    return l;
}

QRect CSummaryDiagram::DrawDiagram(QPainter& p, const SFonts& f, QRect rect, bool printing)
{
    // Returns the rectangle it was given whatever the header and plot took, so the layout's
    // diagram always has kDiagramHeight.
    const CSummaryData& s = doc_.Summary();
    // Header: caption, then the quantity and (with two members) the order as clickable texts.
    int x = rect.left() + kMargin;
    const int y = rect.top() + kMargin;
    p.setFont(f.bold);
    const QString caption = LoadString(StringId::measurementsDiagram) + QLatin1Char(' ');
    TextAt(p, x, y, caption);
    x += p.fontMetrics().horizontalAdvance(caption);
    // Draws a clickable text, registers its area under `id` and moves x past it plus kLabelGap;
    // the pen goes back to the text colour after the link colour.
    const auto link = [&](int id, const QString& text) {
        p.setFont(!printing && hovered_ == id ? f.boldUnderlined : f.bold);
        p.setPen(kLink);
        TextAt(p, x, y, text);
        labels_.AddText(p.fontMetrics(), x, y, text, 0, 0, id);
        x += p.fontMetrics().horizontalAdvance(text) + kLabelGap;
        p.setPen(style_.text);
    };
    // Clamped because it indexes kQuantityLabels.
    const int quantity = std::clamp(Quantity(), 0, 5);
    link(suQuantity, LoadString(kQuantityLabels[static_cast<std::size_t>(quantity)]));
    // The order label appears only with two or more members.
    if (s.GetMemberCount() >= 2)
        link(suOrder, LoadString(kOrderLabels[static_cast<std::size_t>(std::clamp(s.GetOrder(), 0, 2))]));
    const int headerBottom = y + QFontMetrics(f.bold).height() + kMargin;
    DrawPlot(p, f, QRect(QPoint(rect.left(), headerBottom), rect.bottomRight()), printing);
    return rect;
}

void CSummaryDiagram::DrawChart(QPainter& p, QRect rect, int quantity)
{
    // ShowQuantity rereads the members and keeps this quantity for later drawings until it is
    // called again; passing printing as true shows no hover.
    ShowQuantity(quantity);
    const SFonts f = Fonts();
    p.save();
    p.setPen(style_.text);
    // The bar width in DrawBars is taken from drawWidth_, so the chart's bars fit this rectangle
    // rather than the last Draw's width.
    drawWidth_ = rect.width();
    DrawPlot(p, f, rect, true);
    p.restore();
}

// The bars with their axis, from `rect`'s top (the unit's line) down to the names under them.
void CSummaryDiagram::DrawPlot(QPainter& p, const SFonts& f, QRect rect, bool printing)
{
    const CSummaryData& s = doc_.Summary();
    const int quantity = std::clamp(Quantity(), 0, 5);

    const int n = static_cast<int>(bars_.size());
    const CSummaryData::SStatistics& st = s.GetStatistics(quantity);
    TPlotSettings ps;
    ps.rect = {rect.left() + kMargin, rect.top() + QFontMetrics(f.normal).height(), rect.right() - kMargin,
               rect.bottom() - kNamesRoom};
    ps.rectIsPlotArea = 0;
    ps.xMin = -0.5;
    // Bar i is centred at i + 0.5, so this range leaves one x unit between each end of the axis
    // and the nearest bar centre.
    ps.xMax = n + 0.5;
    ps.yMin = 0;
    // The axis runs 10% above the largest value, and at least up to 1 when every value is at or
    // below 0.9.
    ps.yMax = std::max(1.1 * st.maximum, 1.0);
    ps.topFlags = ps.bottomFlags = ps.rightFlags = 0;
    ps.leftFlags = 0x131;
    ps.hZeroFlags = ps.vZeroFlags = 0;
    ps.hGrid = ps.vGrid = 0;
    ps.yFormat = format_;
    p.setFont(f.normal);
    CGraphGrid::AutoScale(ps, p, true, true);
    ps.yMinorStep = ps.yStep;
    CGraphGrid grid;
    grid.SetSettings(ps, p);
    grid.Draw(p);
    const SPlotRect& plot = grid.PlotRect();
    // The unit at the top of the y axis, the mean as a short tick, the base line.
    TextAt(p, plot.left - p.fontMetrics().horizontalAdvance(unit_) / 2, plot.top - p.fontMetrics().height() - 2, unit_);
    const int meanY = grid.YToPixel(st.mean);
    p.drawLine(plot.left - 2, meanY, plot.left + 4, meanY);
    const int baseY = grid.YToPixel(0);
    p.drawLine(plot.left, baseY, plot.right, baseY);
    DrawBars(p, f, grid, printing);
}

void CSummaryDiagram::DrawBars(QPainter& p, const SFonts& f, const CGraphGrid& grid, bool printing)
{
    const int n = static_cast<int>(bars_.size());
    // The bar width comes from the bar count and the room left in drawWidth_, which Draw or
    // DrawChart set before calling here.
    const SBarWidth bw = ChooseBarWidth(n, BarRoom(drawWidth_, kMargin));
    bar_ = bw;
    // The value labels' font: shrunk until a long number is no thicker than
    // the bar, but not below what can be read; thinner bars label every
    // few bars instead, like the names under them.
    QFont valueFont = f.bold;
    int pixelSize = QFontMetrics(f.bold).height();
    // The rotated labels' line height is their thickness across the bar, so the size shrinks until
    // it is no more than the bar width plus 4, stopping at kMinLabelPixels.
    for (; pixelSize > kMinLabelPixels; --pixelSize) {
        valueFont.setPixelSize(pixelSize);
        if (QFontMetrics(valueFont).height() <= bw.width + 4) break;
    }
    valueFont.setPixelSize(pixelSize);
    // The pitch is the pixel distance between neighbouring bar centres; a single bar gets a huge
    // pitch, so it is always labelled.
    const double pitch = n > 1 ? (grid.XToPixel(n - 0.5) - grid.XToPixel(0.5)) / static_cast<double>(n - 1) : 1e9;
    // Only every valueStep-th bar gets a value and every nameStep-th a name; both steps come from
    // the pitch against the label thickness plus a pixel.
    const int valueStep = LabelStep(pitch, QFontMetrics(valueFont).height() + 1);
    const int nameStep = LabelStep(pitch, QFontMetrics(f.normal).height() + 1);
    const QFontMetrics names(f.normal);
    const int baseY = grid.YToPixel(0);
    const QString objectText = LoadString(StringId::objectNumber);
    for (int i = 0; i < n; ++i) {
        const SBarValueIndex& b = bars_[static_cast<std::size_t>(i)];
        const int centre = grid.XToPixel(i + 0.5);
        const int top = grid.YToPixel(b.value);
        // The bar spans from its top to the base line in whichever order they fall, so a negative
        // value hangs below the base line, and it is exactly bw.width pixels wide.
        const QRect bar(QPoint(centre - bw.width / 2, std::min(top, baseY)), QPoint(centre - bw.width / 2 + bw.width - 1, std::max(top, baseY)));
        p.fillRect(bar, !printing && hovered_ == suBar + i ? kBarHover : kBar);
        // A member without a name is labelled by its id.
        const QString name = b.name.isEmpty() ? QString::number(b.objectId) : b.name;
        const QString areaText = b.name.isEmpty()
                                     ? ToQString(Text::Format(FromQString(objectText), {static_cast<int>(b.objectId)}))
                                     : ToQString(Text::Format(FromQString(LoadString(StringId::barLabel)),
                                                              {i + 1, std::u16string_view(FromQString(b.name))}));
        // The area carries the member's index in the document's list and the id suBar + i, which
        // the hover check above and AreaRect use.
        barAreas_.Add(bar, 0, b.objectIndex, suBar + i, areaText);
        // After rotate(-90), text runs upward from (x, y); right-aligned text ends at the origin,
        // so names end just under the base line, and a baseline at half the ascent centres the
        // glyphs on the bar's centre.
        const auto rotated = [&](int x, int y, const QString& text, const QFont& font, bool rightAligned) {
            p.save();
            p.setFont(font);
            p.translate(x, y);
            p.rotate(-90);
            const int w = p.fontMetrics().horizontalAdvance(text);
            p.drawText(QPoint(rightAligned ? -w : 0, p.fontMetrics().ascent() / 2), text);
            p.restore();
        };
        if (i % valueStep == 0) {
            const QString value = ToQString(Text::Format(format_, {b.value}));
            rotated(centre, bar.top() - 3, value, valueFont, false);
        }
        if (i % nameStep == 0)
            rotated(centre, baseY + 6,
                    ShortenText(name, kNameWidth, [&names](const QString& t) { return names.horizontalAdvance(t); }),
                    f.normal, true);
    }
}

// Repeats DrawValues' column breaking without drawing, at origin 0, to get the panel's width for a
// given height, so both must break columns the same way.
int CSummaryDiagram::ValuesWidth(const SFonts& f, int height) const
{
    const QFontMetrics fm(f.normal);
    const int top = static_cast<int>(1.2 * QFontMetrics(f.bold).height()) + kMargin;
    int x = kMargin;
    int widest = 0;
    int y = top;
    int right = kMargin + QFontMetrics(f.bold).horizontalAdvance(LoadString(StringId::measurementValues));
    const int count = doc_.Summary().GetMemberCount() > kMaxBars ? kMaxBars : static_cast<int>(bars_.size());
    for (int i = 0; i < count; ++i) {
        // The `y > top` test keeps at least one value in each column, so a height too small for
        // one line still advances.
        if (y + fm.height() > height && y > top) {
            // The next column starts 1.8 widths of the widest value to the right, e.g. 72 pixels
            // after values 40 wide.
            x += static_cast<int>(1.8 * widest);
            widest = 0;
            y = top;
        }
        const QString text = ToQString(Text::Format(format_, {bars_[static_cast<std::size_t>(i)].value}));
        widest = std::max(widest, fm.horizontalAdvance(text));
        right = std::max(right, x + widest);
        y += fm.height();
    }
    // The width includes a trailing margin.
    return right + kMargin;
}

QRect CSummaryDiagram::DrawValues(QPainter& p, const SFonts& f, QPoint at, int height)
{
    p.setFont(f.bold);
    TextAt(p, at.x() + kMargin, at.y() + kMargin, LoadString(StringId::measurementValues));
    p.setFont(f.normal);
    const QFontMetrics fm(f.normal);
    const int top = at.y() + kMargin + static_cast<int>(1.2 * QFontMetrics(f.bold).height());
    int x = at.x() + kMargin;
    int y = top;
    int widest = 0;
    const bool more = doc_.Summary().GetMemberCount() > kMaxBars;
    const int count = static_cast<int>(bars_.size());
    for (int i = 0; i < count; ++i) {
        if (y + fm.height() > at.y() + height && y > top) {
            x += static_cast<int>(1.8 * widest);
            widest = 0;
            y = top;
        }
        // With more members than kMaxBars, the last kept row shows an ellipsis instead of its
        // value.
        const QString text = more && i == kMaxBars - 1
                                  ? QStringLiteral("...")
                                  : ToQString(Text::Format(format_, {bars_[static_cast<std::size_t>(i)].value}));
        TextAt(p, x, y, text);
        widest = std::max(widest, fm.horizontalAdvance(text));
        y += fm.height();
    }
    const int width = ValuesWidth(f, height);
    // The rectangle has the given height and the width ValuesWidth computes, not the drawn extent.
    return QRect(at, QSize(width, height));
}

int CSummaryDiagram::StatisticsWidth(const SFonts& f) const
{
    // The panel's width is known only by drawing it, so the panel is drawn onto a throwaway 1×1
    // image at (0, 0) and the returned rectangle's width is read.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter p(&scratch);
    return const_cast<CSummaryDiagram*>(this)->DrawStatistics(p, f, {0, 0}).width();
}

QRect CSummaryDiagram::DrawStatistics(QPainter& p, const SFonts& f, QPoint at)
{
    const CSummaryData& s = doc_.Summary();
    const CSummaryData::SStatistics& st = s.GetStatistics(Quantity());
    const int n = s.GetMemberCount();
    p.setFont(f.bold);
    const QString title = LoadString(StringId::summaryStatistics);
    TextAt(p, at.x() + kMargin, at.y() + kMargin, title);
    const int top = at.y() + kMargin + static_cast<int>(1.2 * QFontMetrics(f.bold).height());
    p.setFont(f.normal);
    const QFontMetrics fm(f.normal);
    const std::array<int, 6> labels{StringId::statisticsCount, StringId::statisticsMean, StringId::statisticsDeviation,
                                    StringId::statisticsRange, StringId::statisticsMin,  StringId::statisticsMax};
    const std::array<QString, 6> symbols{LoadString(StringId::symbolCount), LoadString(StringId::symbolMean),
                                         LoadString(StringId::symbolDeviation), {}, {}, {}};
    const std::u16string unit = FromQString(unit_);
    const auto value = [&](double v, bool known) {
        // An unknown value shows dashes followed by the unit.
        if (!known) return ToQString(Text::Format(u"= -- %s", {std::u16string_view(unit)}));
        return QStringLiteral("= ") + ToQString(Text::Format(format_, {v})) + QLatin1Char(' ') + unit_;
    };
    // The mean, minimum and maximum need one member; the deviation and range need two.
    const std::array<QString, 6> values{
        ToQString(Text::Format(u"= %d", {n})),
        value(st.mean, n >= 1),
        value(st.deviation, n >= 2),
        value(st.maximum - st.minimum, n >= 2),
        value(st.minimum, n >= 1),
        value(st.maximum, n >= 1),
    };
    int widestLabel = 0, widestSymbol = 0, widestValue = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        widestLabel = std::max(widestLabel, fm.horizontalAdvance(LoadString(labels[i])));
        widestSymbol = std::max(widestSymbol, fm.horizontalAdvance(symbols[i]));
        widestValue = std::max(widestValue, fm.horizontalAdvance(values[i]));
    }
    // The symbols start 1.1 times the widest label in, and the values 1.1 times the widest symbol
    // plus a space further on.
    const int symbolX = at.x() + kMargin + static_cast<int>(1.1 * widestLabel);
    const int valueX = symbolX + static_cast<int>(1.1 * widestSymbol) + fm.horizontalAdvance(QLatin1Char(' '));
    int y = top;
    for (std::size_t i = 0; i < 6; ++i) {
        TextAt(p, at.x() + kMargin, y, LoadString(labels[i]));
        TextAt(p, symbolX, y, symbols[i]);
        TextAt(p, valueX, y, values[i]);
        y += fm.height();
    }
    const int right = std::max(valueX + widestValue, at.x() + kMargin + QFontMetrics(f.bold).horizontalAdvance(title));
    // The panel reaches to the wider of the value column and the title, plus a margin, and ends a
    // margin below the last line.
    return QRect(at, QPoint(right + kMargin, y + kMargin));
}

int CSummaryDiagram::GradesWidth(const SFonts& f) const
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter p(&scratch);
    // Same measuring as StatisticsWidth, on a throwaway image.
    return const_cast<CSummaryDiagram*>(this)->DrawGrades(p, f, {0, 0}).width();
}

// Count and share of each grade among the members, a colour square before
// each name; the members without a grade last, when there are any.
QRect CSummaryDiagram::DrawGrades(QPainter& p, const SFonts& f, QPoint at)
{
    std::vector<const TObject*> members;
    const CSonarkData& list = doc_.Objects();
    for (int k = 0; k < list.GetCount(); ++k)
        if (list.At(k).inSummary) members.push_back(&list.At(k));
    const SGradeCounts counts = Grading::CountGrades(grading_, members);

    p.save();
    p.setFont(f.bold);
    const QString title = LoadString(StringId::gradesByVelocity);
    TextAt(p, at.x() + kMargin, at.y() + kMargin, title);
    const int top = at.y() + kMargin + static_cast<int>(1.2 * QFontMetrics(f.bold).height());
    p.setFont(f.normal);
    const QFontMetrics fm(f.normal);
    struct SLine {
        QString name, count, share;
        std::optional<QColor> colour;
    };
    std::vector<SLine> lines;
    // One line per band in band order; counts.counts and Share are indexed by the band's position.
    for (std::size_t i = 0; i < grading_.bands.size(); ++i) {
        const TGradeBand& band = grading_.bands[i];
        lines.push_back({ToQString(band.name), ToQString(Text::Format(u"= %d", {counts.counts[i]})),
                         ToQString(Text::Format(u"(%.1f %%)", {100.0 * counts.Share(i)})),
                         QColor(band.red, band.green, band.blue)});
    }
    // The ungraded line appears only when some members have no grade, and it has neither share nor
    // colour square.
    if (counts.ungraded > 0)
        lines.push_back({LoadString(StringId::noGrade), ToQString(Text::Format(u"= %d", {counts.ungraded})), {}, {}});
    // The square's side is the ascent less 2, placed so that its bottom sits on the text's
    // baseline.
    const int swatch = fm.ascent() - 2;
    int widestName = 0, widestCount = 0, widestShare = 0;
    for (const SLine& line : lines) {
        widestName = std::max(widestName, fm.horizontalAdvance(line.name));
        widestCount = std::max(widestCount, fm.horizontalAdvance(line.count));
        widestShare = std::max(widestShare, fm.horizontalAdvance(line.share));
    }
    const int nameX = at.x() + kMargin + swatch + fm.horizontalAdvance(QLatin1Char(' '));
    const int countX = nameX + static_cast<int>(1.1 * widestName) + fm.horizontalAdvance(QLatin1Char(' '));
    const int shareX = countX + widestCount + 2 * fm.horizontalAdvance(QLatin1Char(' '));
    int y = top;
    for (const SLine& line : lines) {
        if (line.colour) {
            const QRect square(at.x() + kMargin, y + fm.ascent() - swatch, swatch, swatch);
            p.fillRect(square, *line.colour);
            p.setPen(style_.mid);
            // Shrunk by a pixel because a 1-pixel pen's outline of a rectangle covers one more
            // pixel to the right and below.
            p.drawRect(square.adjusted(0, 0, -1, -1));
            p.setPen(style_.text);
        }
        TextAt(p, nameX, y, line.name);
        TextAt(p, countX, y, line.count);
        TextAt(p, shareX, y, line.share);
        y += fm.height();
    }
    p.restore();
    const int right = std::max(shareX + widestShare, at.x() + kMargin + QFontMetrics(f.bold).horizontalAdvance(title));
    return QRect(at, QPoint(right + kMargin, y + kMargin));
}

QRect CSummaryDiagram::DrawComment(QPainter& p, const SFonts& f, QPoint at, int wrapWidth, bool printing)
{
    p.setFont(f.bold);
    const QString title = LoadString(StringId::commentTitle);
    TextAt(p, at.x() + kMargin, at.y() + kMargin, title);
    const int top = at.y() + kMargin + static_cast<int>(1.2 * QFontMetrics(f.bold).height());
    const std::u16string& comment = doc_.Summary().GetComment();
    // An empty comment shows the add-comment text instead, still in the link colour and registered
    // as clickable.
    const QString text = comment.empty() ? LoadString(StringId::addComment) : ToQString(comment);
    const QFont& font = !printing && hovered_ == suComment ? f.underlined : f.normal;
    p.setFont(font);
    p.setPen(kLink);
    const QFontMetrics fm(font);
    int right = at.x() + kMargin + QFontMetrics(f.bold).horizontalAdvance(title);
    // lines starts at 1, so a wrap that yields no pieces still reserves one line.
    int lines = 1;
    for (const SWrappedPiece& piece :
         WrapComment(text, wrapWidth, [&fm](const QString& t) { return fm.horizontalAdvance(t); })) {
        const int x = at.x() + kMargin + piece.x;
        const int y = top + piece.line * fm.height();
        TextAt(p, x, y, piece.text);
        // Each wrapped piece is registered separately under suComment, so only the text itself
        // answers a click, not the gaps between lines.
        commentAreas_.AddText(fm, x, y, piece.text, 0, 0, suComment);
        right = std::max(right, x + fm.horizontalAdvance(piece.text));
        lines = std::max(lines, piece.line + 1);
    }
    p.setPen(style_.text);
    return QRect(at, QPoint(right + kMargin, top + lines * fm.height() + kMargin));
}
