/*
 * Paints a prepared map scene onto a QPainter in a fixed order: title, face with its rasterized
 * field or note, dashed contours, markers, halo labels, legend and scale bar. DrawMapScene saves
 * and restores the painter around that sequence, and RenderMapImage runs it on a white opaque
 * image. The field is the only raster part: FieldImage samples it once per whole pixel covering
 * the face and colours it through a 1024-step table, or through the scene's own colours for grade
 * maps. MapFont is shared by painting and QtMapStyle, so widths measured for layout match the
 * painted text.
 */
#include "gui/paint/MapPainter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/paint/QtText.h"

namespace {

using namespace Map;

QColor ToQColor(SRgb c)
{
    return QColor(c.r, c.g, c.b);
}

QPointF ToQPoint(SPoint p)
{
    return {p.x, p.y};
}

const QColor kFace(242, 242, 242);
const QColor kFrame(128, 128, 128);
const QColor kSelection(224, 0, 122);
const QColor kMarkInk(64, 64, 64);

// The point is the text's baseline start; the font stays set on the painter afterwards.
void Text(QPainter& p, SPoint at, const std::u16string& text, double px, bool bold = false)
{
    QFont font = MapFont(px);
    font.setBold(bold);
    p.setFont(font);
    p.drawText(ToQPoint(at), ToQString(text));
}

// A label on any colour of the field: a white halo under black text.
void HaloText(QPainter& p, SPoint at, const std::u16string& text, double px)
{
    const QFont font = MapFont(px);
    const QString label = ToQString(text);
    p.setFont(font);
    if (p.paintEngine() != nullptr && p.paintEngine()->type() == QPaintEngine::Raster) {
        // On a picture the halo is the text itself drawn white around its
        // place: the glyphs come from the cache, where an outline would be
        // traced and stroked anew for every label.
        p.setPen(Qt::white);
        // Eight white copies, 1.5 px out along the axes and one pixel along each diagonal (about
        // 1.41 px away), give a roughly round halo.
        constexpr double kReach = 1.5;
        for (const QPointF d : {QPointF(-kReach, 0), QPointF(kReach, 0), QPointF(0, -kReach), QPointF(0, kReach),
                                QPointF(-1, -1), QPointF(1, -1), QPointF(-1, 1), QPointF(1, 1)})
            p.drawText(ToQPoint(at) + d, label);
    } else {
        // Elsewhere (a PDF) the halo is an outline, so that each id stands
        // there once as text and stays searchable.
        QPainterPath path;
        path.addText(ToQPoint(at), font, label);
        // A 3 px pen on the outline reaches 1.5 px beyond the glyph edge, the same reach as the
        // raster halo.
        p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    // Black text goes last in both branches, so it lies over its own halo.
    p.setPen(Qt::black);
    p.drawText(ToQPoint(at), label);
}

void Marker(QPainter& p, const SMapScene& s, const SMapMarker& m)
{
    const double r = s.markerRadius;
    const QPointF c = ToQPoint(m.at);
    if (m.selected) {
        p.setPen(QPen(kSelection, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r + 3, r + 3);
    }
    // A marker with a value has a black outline; the other states use the grey mark ink.
    p.setPen(QPen(m.state == NPointState::value ? QColor(Qt::black) : kMarkInk, 1.2));
    p.setBrush(ToQColor(m.fill));
    p.drawEllipse(c, r, r);
    // The cross and dash reach 0.6 r from the centre, e.g. 3 px for r = 5, so they stay inside the
    // disc.
    const double d = r * 0.6;
    if (m.state == NPointState::noValue) {
        p.drawLine(QPointF(c.x() - d, c.y() - d), QPointF(c.x() + d, c.y() + d));
        p.drawLine(QPointF(c.x() - d, c.y() + d), QPointF(c.x() + d, c.y() - d));
    } else if (m.state == NPointState::notGraded) {
        p.setPen(QPen(kMarkInk, 1.5));
        p.drawLine(QPointF(c.x() - d, c.y()), QPointF(c.x() + d, c.y()));
    } else if (!m.letter.empty()) {
        // A letter of 1.25 r pixels (10 px for r = 8), centred in the marker's 2r square, in a
        // colour chosen against the fill.
        QFont font = MapFont(r * 1.25);
        font.setBold(true);
        p.setFont(font);
        p.setPen(ToQColor(TextColourOn(m.fill)));
        p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, ToQString(m.letter));
    }
}

// Qt dash lengths are in pen widths: with a 1.5 px pen this is 6 px of dash and 3 px of gap,
// shared by contours and their legend marks.
QPen ContourPen()
{
    QPen pen(Qt::black, 1.5);
    pen.setDashPattern({4.0, 2.0});
    return pen;
}

void Face(QPainter& p, const SMapScene& s)
{
    const QRectF face(s.face.left, s.face.top, s.face.width, s.face.height);
    p.fillRect(face, kFace);
    if (s.field && s.field->Kind() != NInterpolation::none) {
        // Placed at the floored face corner, as FieldImage floors it too, so each field pixel lies
        // on one device pixel.
        const QImage field = FieldImage(s);
        p.drawImage(QPointF(std::floor(s.face.left), std::floor(s.face.top)), field);
    } else if (!s.note.empty()) {
        p.setPen(QColor(85, 85, 85));
        p.setFont(MapFont(s.fontPx * 0.85));
        // Inset half a font size at the sides and 0.4 of it at the top; word-wrapped within the
        // face.
        p.drawText(face.adjusted(s.fontPx * 0.5, s.fontPx * 0.4, -s.fontPx * 0.5, 0),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ToQString(s.note));
    }
    // The frame is drawn after the field so it covers the image's ragged edge.
    p.setPen(QPen(kFrame, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(face);
}

void Contours(QPainter& p, const SMapScene& s)
{
    p.setPen(ContourPen());
    p.setBrush(Qt::NoBrush);
    for (const SMapContour& c : s.contours)
        for (const TPolyline& line : c.lines) {
            std::vector<QPointF> points;
            points.reserve(line.size());
            for (const SPoint& q : line) points.push_back(ToQPoint(q));
            // Each polyline is drawn on its own, so separate lines are never joined.
            p.drawPolyline(points.data(), static_cast<int>(points.size()));
        }
}

void Legend(QPainter& p, const SMapScene& s)
{
    const SMapLegend& l = s.legend;
    const double f = s.fontPx;
    p.setPen(Qt::black);
    Text(p, l.headingAt, l.heading, f, true);
    if (l.bar) {
        const QRectF bar(l.bar->left, l.bar->top, l.bar->width, l.bar->height);
        // The scale in bands a pixel high, low at the bottom: the colours of the field exactly.
        const int rows = std::max(1, static_cast<int>(std::ceil(bar.height())));
        for (int k = 0; k < rows; ++k) {
            // Each band takes the scale at its centre: with 100 rows the top band is t = 0.995 and
            // the bottom one 0.005.
            const double t = 1.0 - (k + 0.5) / rows;
            // Each band is half a pixel taller than its share, so neighbours overlap and no seam
            // shows between them.
            p.fillRect(QRectF(bar.left(), bar.top() + bar.height() * k / rows, bar.width(), bar.height() / rows + 0.5),
                       ToQColor(Viridis(t)));
        }
        p.setPen(QPen(kFrame, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(bar);
        p.setPen(Qt::black);
        for (const SLegendTick& t : l.ticks) {
            p.drawLine(QPointF(bar.right(), t.y), QPointF(bar.right() + f * 0.3, t.y));
            // The label's baseline sits 0.35 font sizes below the tick, roughly centring the text
            // on it.
            Text(p, {bar.right() + f * 0.5, t.y + f * 0.35}, t.text, f);
        }
        p.setPen(ContourPen());
        // Level marks start 0.3 font sizes left of the bar and cross it to its right edge.
        for (const double y : l.levelMarks) p.drawLine(QPointF(bar.left() - f * 0.3, y), QPointF(bar.right(), y));
    }
    for (const SLegendEntry& e : l.entries) {
        const QRectF box(e.box.left, e.box.top, e.box.width, e.box.height);
        switch (e.kind) {
        case SLegendEntry::band: {
            p.setPen(Qt::black);
            p.setBrush(ToQColor(e.fill));
            p.drawRect(box);
            QFont font = MapFont(f);
            font.setBold(true);
            p.setFont(font);
            p.setPen(ToQColor(TextColourOn(e.fill)));
            p.drawText(box, Qt::AlignCenter, ToQString(e.letter));
            break;
        }
        case SLegendEntry::noValue:
        case SLegendEntry::notGraded: {
            // These entries reuse Marker on a sample centred in the box, so the legend shows
            // exactly the field markers' look.
            SMapMarker sample;
            sample.at = {box.center().x(), box.center().y()};
            sample.state = e.kind == SLegendEntry::noValue ? NPointState::noValue : NPointState::notGraded;
            sample.fill = e.fill;
            Marker(p, s, sample);
            break;
        }
        case SLegendEntry::contour:
            p.setPen(ContourPen());
            p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
            break;
        }
        // Reset because the entries leave the pen in a fill-dependent or dashed state.
        p.setPen(Qt::black);
        Text(p, e.textAt, e.text, f);
    }
}

void ScaleBar(QPainter& p, const SMapScene& s)
{
    const SScaleBar& b = s.scaleBar;
    // A length of zero or less means the scene has no scale bar.
    if (b.length <= 0.0) return;
    const double tick = s.fontPx * 0.35;
    p.setPen(QPen(Qt::black, 1.5));
    // A bracket: the bar with a tick of 0.35 font sizes rising at each end.
    const QPointF points[] = {{b.start.x, b.start.y - tick},
                              {b.start.x, b.start.y},
                              {b.start.x + b.length, b.start.y},
                              {b.start.x + b.length, b.start.y - tick}};
    p.drawPolyline(points, 4);
    Text(p, b.textAt, b.text, s.fontPx);
}

}  // namespace

QFont MapFont(double pixelSize)
{
    QFont font = QGuiApplication::font();
    // Rounded to whole pixels, at least 1: 0.4 gives 1, 10.5 gives 11.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    return font;
}

Map::SMapStyle QtMapStyle()
{
    Map::SMapStyle style;
    style.textWidth = [](std::u16string_view text, double px) {
        // Fractional widths in the very font the painter later uses.
        return QFontMetricsF(MapFont(px)).horizontalAdvance(ToQString(text));
    };
    return style;
}

QImage FieldImage(const Map::SMapScene& s)
{
    // The whole-pixel rectangle covering the face: left 10.4 and width 100.2 give left 10, right
    // ceil(110.6) = 111, width 101.
    const int left = static_cast<int>(std::floor(s.face.left));
    const int top = static_cast<int>(std::floor(s.face.top));
    const int width = std::max(1, static_cast<int>(std::ceil(s.face.Right())) - left);
    const int height = std::max(1, static_cast<int>(std::ceil(s.face.Bottom())) - top);
    // Premultiplied, as the painter blends it without a conversion: the
    // field's pixels are opaque or empty, the same in either form.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without a field the picture stays fully transparent.
    if (!s.field) return image;
    // One value per pixel, row by row; NaN marks a pixel without a value.
    std::vector<float> values(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    s.field->Rasterize(s.transform, left, top, width, height, values);
    // Colours through a table of the scale's 1024 steps for value maps; grade maps by band.
    std::vector<QRgb> table;
    // Grade maps leave the table empty, which sends each pixel through FieldColour instead.
    if (s.quantity != NMapQuantity::grade) {
        table.resize(1024);
        for (std::size_t k = 0; k < table.size(); ++k) {
            // Step k of 1023 gives t = k / 1023, so both ends of the scale are in the table.
            const SRgb c = Viridis(static_cast<double>(k) / (table.size() - 1));
            table[k] = qRgb(c.r, c.g, c.b);
        }
    }
    // The scale's position in table steps, as one multiply and add per pixel.
    const double last = static_cast<double>(table.size()) - 1.0;
    const double span = s.scale.high - s.scale.low;
    // Step = (unitFactor * v - low) * last / span; for low 0, high 10, factor 1 and v = 5 that is
    // 511.5. With no span every value lands on the middle step.
    const double perValue = span > 0.0 ? s.unitFactor * last / span : 0.0;
    const double offset = span > 0.0 ? -s.scale.low * last / span : last / 2.0;
    for (int r = 0; r < height; ++r) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(r));
        const float* v = values.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
        for (int c = 0; c < width; ++c) {
            if (std::isnan(v[c])) continue;
            if (table.empty()) {
                const SRgb colour = s.FieldColour(v[c]);
                line[c] = qRgb(colour.r, colour.g, colour.b);
            } else {
                // Values beyond the scale take its end colours.
                const double step = std::clamp(v[c] * perValue + offset, 0.0, last);
                // Adding 0.5 before truncation rounds to the nearest step: 511.5 becomes entry
                // 512.
                line[c] = table[static_cast<std::size_t>(step + 0.5)];
            }
        }
    }
    return image;
}

void DrawMapScene(QPainter& p, const Map::SMapScene& s)
{
    // Saved so the caller's pen, font and render hints come back unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    Text(p, s.titleAt, s.title, s.fontPx, true);
    Face(p, s);
    Contours(p, s);
    // All markers before any label, so no marker covers a neighbour's label.
    for (const SMapMarker& m : s.markers) Marker(p, s, m);
    for (const SMapMarker& m : s.markers)
        HaloText(p, {m.labelBox.left, m.labelBox.Bottom() - s.labelFontPx * 0.25}, m.label, s.labelFontPx);
    Legend(p, s);
    ScaleBar(p, s);
    p.restore();
}

QImage RenderMapImage(const Map::SMapScene& scene)
{
    QImage image(scene.width, scene.height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled white first.
    image.fill(Qt::white);
    QPainter p(&image);
    DrawMapScene(p, scene);
    // Painting is ended before the image is handed out.
    p.end();
    return image;
}
