/*
 * Builds the drawable description of one survey element's map. BuildMapScene fixes size and font,
 * then CSceneBuilder::Build fills the scene in order: title and units, field, value scale, frame,
 * contours, markers with labels, legend, scale bar. The order matters because the legend's width
 * needs the scale's tick texts, and contours, markers and legend need the transform. Point values
 * stay metric, and unitFactor converts them for display.
 */
#include "map/MapScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Text.h"
#include "curves/ConvCurve.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace Map {
namespace {

// Multiplies metres into feet, both for the velocity display factor and for pixels per foot on the
// scale bar.
constexpr double kFeetPerMetre = 3.2808399;
constexpr SRgb kBelowBands{200, 200, 200};
constexpr SRgb kNoValueFill{255, 255, 255};
constexpr SRgb kNotGradedFill{225, 225, 225};
// The contours are traced on a raster of the face this many pixels apart at most.
constexpr double kContourRaster = 200.0;

std::u16string QuantityText(NMapQuantity q)
{
    switch (q) {
    case NMapQuantity::velocity: return Strings::Load(StringId::columnVelocity);
    case NMapQuantity::strength: return Strings::Load(StringId::columnStrength);
    case NMapQuantity::grade: return Strings::Load(StringId::reportGrade);
    }
    return {};
}

std::u16string UnitOf(const SSurveyElement& e)
{
    switch (e.quantity) {
    // Velocity's unit is a length unit per second. Grade has no unit, which selects the titles
    // without one.
    case NMapQuantity::velocity: return LengthUnitName(e.imperial ? 1 : 0) + u"/s";
    case NMapQuantity::strength: return StrengthUnitName(e.strengthUnit);
    case NMapQuantity::grade: return {};
    }
    return {};
}

double UnitFactorOf(const SSurveyElement& e)
{
    if (e.quantity == NMapQuantity::velocity) return e.imperial ? kFeetPerMetre : 1.0;
    if (e.quantity == NMapQuantity::strength) {
        // Factor from MPa to the element's unit. A result that is not positive falls back to 1, so
        // values show unconverted rather than zeroed or negated.
        const double f = ConvertStrength(suMPa, e.strengthUnit);
        return f > 0.0 ? f : 1.0;
    }
    return 1.0;
}

// Decimals enough to tell ticks `step` apart.
std::u16string NumberText(double v, double step)
{
    // Example: step 0.2 gives ceil(0.70) = 1 decimal, and 0.05 gives 2. A step of 0.0001 is capped
    // at 3. The 1e-9 keeps 0.1 at 1 decimal should log10 come out a hair off. Steps of 1 or more,
    // zero and NaN give whole numbers.
    const int decimals =
        step >= 1.0 || !(step > 0.0) ? 0 : std::min(3, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    const std::u16string format = u"%." + std::u16string(1, static_cast<char16_t>(u'0' + decimals)) + u"f";
    return Text::Format(format, {v});
}

std::u16string LengthText(double v)
{
    // %g drops trailing zeros, so 2 prints as "2" and 0.5 as "0.5".
    return Text::Format(u"%g", {v});
}

// The points that carry a value, and the field through them.
std::shared_ptr<const CValueField> MakeField(const SSurveyElement& e)
{
    std::vector<SPoint> at;
    std::vector<double> values;
    for (const SSurveyPoint& p : e.points) {
        if (p.state != NPointState::value) continue;
        at.push_back({p.x, p.y});
        values.push_back(p.value);
    }
    return std::make_shared<const CValueField>(CValueField::Build(at, values));
}

// The levels of the grading bounds that the values cross.
std::vector<double> ContourLevels(const SSurveyElement& e, const TGradingTable& grading)
{
    std::vector<double> levels;
    if (e.quantity == NMapQuantity::strength) return levels;
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (const SSurveyPoint& p : e.points)
        if (p.state == NPointState::value) {
            low = std::min(low, p.value);
            high = std::max(high, p.value);
        }
    for (const TGradeBand& band : grading.bands)
        if (band.lowerBound > 0.0 && band.lowerBound > low && band.lowerBound < high) levels.push_back(band.lowerBound);
    std::sort(levels.begin(), levels.end());
    return levels;
}

std::vector<SMapContour> TraceContours(const SMapScene& s, const std::vector<double>& levels, double unitFactor)
{
    std::vector<SMapContour> contours;
    if (levels.empty() || !s.field || s.field->Kind() == NInterpolation::none) return contours;
    // Raster cells are at least one pixel and at most 1/200 of the face's longer side: an 800 ×
    // 500 face gives step 4 and a 200 × 125 raster.
    const double step = std::max(1.0, std::max(s.face.width, s.face.height) / kContourRaster);
    const int w = std::max(2, static_cast<int>(std::ceil(s.face.width / step)));
    const int h = std::max(2, static_cast<int>(std::ceil(s.face.height / step)));
    // The picture's mapping, divided by step and shifted so the face's top left corner is raster
    // (0, 0).
    const SFaceTransform raster{s.transform.scale / step, (s.transform.originX - s.face.left) / step,
                                (s.transform.originY - s.face.top) / step};
    std::vector<float> values(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    s.field->Rasterize(raster, 0, 0, w, h, values);
    for (const double level : levels) {
        SMapContour c;
        c.level = level;
        c.text = NumberText(level * unitFactor, 1.0);
        for (TPolyline& line : ContourLines(values, w, h, level)) {
            // Back from raster cells to picture pixels, undoing the shift and division above.
            for (SPoint& p : line) p = {s.face.left + p.x * step, s.face.top + p.y * step};
            c.lines.push_back(std::move(line));
        }
        if (!c.lines.empty()) contours.push_back(std::move(c));
    }
    return contours;
}

double MarkerRadius(const SSurveyElement& e, const SFaceTransform& t, double fontPx)
{
    double nearest = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < e.points.size(); ++i)
        for (std::size_t j = i + 1; j < e.points.size(); ++j) {
            // Nearest spacing in pixels over every pair; coincident points are skipped.
            const double d = std::hypot(e.points[i].x - e.points[j].x, e.points[i].y - e.points[j].y) * t.scale;
            if (d > 0.0) nearest = std::min(nearest, d);
        }
    const double wanted = e.quantity == NMapQuantity::grade ? fontPx * 0.62 : fontPx * 0.48;
    // Capped at 35 % of the nearest spacing so neighbours keep apart, but at least 2.5 px. Example
    // at font 12 for velocity: wanted 5.76; a 10 px spacing gives 3.5, a 5 px one 2.5; a single
    // point keeps 5.76.
    return std::clamp(std::min(wanted, nearest * 0.35), 2.5, wanted);
}

// Fills the scene it is given in place and holds references to all its arguments, so it must not
// outlive them.
class CSceneBuilder {
public:
    CSceneBuilder(const SSurveyElement& e, const TGradingTable& grading, const SMapStyle& style, SMapScene& s)
        : e_(e), grading_(grading), style_(style), s_(s)
    {
    }

    void Build()
    {
        const double f = s_.fontPx;
        s_.quantity = e_.quantity;
        s_.unitFactor = UnitFactorOf(e_);
        s_.grading = grading_;
        const std::u16string unit = UnitOf(e_);
        s_.unit = unit;
        const std::u16string quantity = QuantityText(e_.quantity);
        s_.title = unit.empty() ? Text::Format(Strings::Load(StringId::mapTitle), {ElementTitle(e_.name), quantity})
                                : Text::Format(Strings::Load(StringId::mapTitleUnit),
                                               {ElementTitle(e_.name), quantity, unit});
        s_.legend.heading = unit.empty() ? quantity : Text::Format(Strings::Load(StringId::mapQuantityUnit), {quantity, unit});
        s_.field = MakeField(e_);
        MakeScale();

        std::vector<SPoint> at;
        for (const SSurveyPoint& p : e_.points) at.push_back({p.x, p.y});
        // The frame fits every point, including those without a value, so every marker lies on the
        // face.
        const SMapFrame frame = LayoutMapFrame(s_.width, s_.height, f, LegendWidth(), FaceBoxOf(at));
        s_.face = frame.face;
        s_.transform = frame.transform;
        s_.titleAt = {frame.title.left, frame.title.top + f * 1.1};
        if (s_.field->Kind() == NInterpolation::none && !e_.points.empty())
            s_.note = Strings::Load(StringId::mapNoField);
        s_.contours = TraceContours(s_, ContourLevels(e_, grading_), s_.unitFactor);
        Markers(frame);
        Legend(frame);
        ScaleBar(frame);
    }

private:
    void MakeScale()
    {
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (const SSurveyPoint& p : e_.points)
            if (p.state == NPointState::value) {
                low = std::min(low, p.value * s_.unitFactor);
                high = std::max(high, p.value * s_.unitFactor);
            }
        // No values: the scale collapses to 0..0, which MakeValueScale widens to −1..1.
        if (low > high) low = high = 0.0;
        // About one tick per two and a half lines of the legend's bar.
        const int ticks = std::max(2, static_cast<int>(BarHeight() / (s_.fontPx * 2.5)));
        s_.scale = MakeValueScale(low, high, ticks);
    }

    double BarHeight() const { return std::max(std::min(s_.height * 0.5, s_.fontPx * 18.0), s_.fontPx * 4.0); }

    std::vector<std::u16string> TickTexts() const
    {
        std::vector<std::u16string> texts;
        // The gap between the first two ticks sets the decimals of all; a single tick prints whole
        // numbers.
        const double step = s_.scale.ticks.size() > 1 ? s_.scale.ticks[1] - s_.scale.ticks[0] : 1.0;
        for (const double t : s_.scale.ticks) texts.push_back(NumberText(t, step));
        return texts;
    }

    bool Any(NPointState state) const
    {
        return std::any_of(e_.points.begin(), e_.points.end(), [state](const SSurveyPoint& p) { return p.state == state; });
    }

    std::vector<std::pair<SLegendEntry::NKind, std::u16string>> EntryTexts() const
    {
        // Listed in drawing order. LegendWidth and Legend both call this, so both see the same
        // entries, with the bands in grading_.bands order.
        std::vector<std::pair<SLegendEntry::NKind, std::u16string>> entries;
        if (e_.quantity == NMapQuantity::grade)
            for (const TGradeBand& band : grading_.bands) entries.push_back({SLegendEntry::band, band.name});
        if (Any(NPointState::noValue)) entries.push_back({SLegendEntry::noValue, Strings::Load(StringId::mapNoValue)});
        if (Any(NPointState::notGraded))
            entries.push_back({SLegendEntry::notGraded, Strings::Load(StringId::mapNotGraded)});
        if (e_.quantity != NMapQuantity::strength)
            entries.push_back({SLegendEntry::contour, Strings::Load(StringId::mapGradingLimit)});
        return entries;
    }

    // Build calls this before the frame exists, so the heading and the scale must already be set.
    // 1.9 font sizes leave room for the bar before tick texts, and 2 for the swatch before entry
    // texts.
    double LegendWidth() const
    {
        const double f = s_.fontPx;
        double width = style_.textWidth(s_.legend.heading, f);
        if (e_.quantity != NMapQuantity::grade)
            for (const std::u16string& t : TickTexts()) width = std::max(width, f * 1.9 + style_.textWidth(t, f));
        for (const auto& [kind, text] : EntryTexts()) width = std::max(width, f * 2.0 + style_.textWidth(text, f));
        return std::ceil(width + f * 0.5);
    }

    void Markers(const SMapFrame& frame)
    {
        const double f = s_.fontPx;
        s_.markerRadius = MarkerRadius(e_, s_.transform, f);
        s_.labelFontPx = std::max(f * 0.8, 8.0);
        std::vector<SPoint> centres;
        std::vector<SPoint> sizes;
        for (const SSurveyPoint& p : e_.points) {
            SMapMarker m;
            m.index = p.index;
            m.at = s_.transform.ToPixel({p.x, p.y});
            m.state = p.state;
            m.label = p.label;
            m.selected = p.selected;
            if (p.state == NPointState::value) {
                // A grade point takes its band's own colour when p.band indexes a band; otherwise
                // the FieldColour result stays.
                m.fill = s_.FieldColour(p.value);
                if (e_.quantity == NMapQuantity::grade) {
                    m.letter = GradeLetter(p.band);
                    if (p.band >= 0 && static_cast<std::size_t>(p.band) < grading_.bands.size()) {
                        const TGradeBand& b = grading_.bands[static_cast<std::size_t>(p.band)];
                        m.fill = {b.red, b.green, b.blue};
                    }
                }
            } else {
                m.fill = p.state == NPointState::noValue ? kNoValueFill : kNotGradedFill;
            }
            centres.push_back(m.at);
            sizes.push_back({style_.textWidth(m.label, s_.labelFontPx), s_.labelFontPx * 1.15});
            s_.markers.push_back(std::move(m));
        }
        // Labels may use the picture from its left edge to half a font size before the legend,
        // between the title row and the scale bar row.
        const SRect room{0.0, frame.title.Bottom(), std::max(frame.legend.left - f * 0.5, 0.0),
                         std::max(frame.scaleBar.top - frame.title.Bottom(), 0.0)};
        const std::vector<SRect> boxes = PlaceLabels(centres, s_.markerRadius, sizes, room);
        // PlaceLabels returns one box per centre in order, so box k belongs to marker k.
        for (std::size_t k = 0; k < boxes.size(); ++k) s_.markers[k].labelBox = boxes[k];
    }

    void Legend(const SMapFrame& frame)
    {
        const double f = s_.fontPx;
        SMapLegend& l = s_.legend;
        const double left = frame.legend.left;
        double y = frame.legend.top + f;
        l.headingAt = {left, y};
        y += f * 0.8;
        if (e_.quantity != NMapQuantity::grade) {
            const SRect bar{left, y, f * 1.3, BarHeight()};
            l.bar = bar;
            const std::vector<std::u16string> texts = TickTexts();
            for (std::size_t k = 0; k < texts.size(); ++k) {
                // High values sit at the top, so positions are measured up from the bar's bottom.
                const double at = bar.Bottom() - s_.scale.Position(s_.scale.ticks[k]) * bar.height;
                l.ticks.push_back({at, texts[k]});
            }
            for (const SMapContour& c : s_.contours)
                l.levelMarks.push_back(bar.Bottom() - s_.scale.Position(c.level * s_.unitFactor) * bar.height);
            y = bar.Bottom() + f * 1.2;
        }
        std::size_t band = 0;
        for (const auto& [kind, text] : EntryTexts()) {
            if (kind == SLegendEntry::contour && s_.contours.empty()) continue;
            SLegendEntry entry;
            entry.kind = kind;
            entry.box = {left, y, f * 1.4, f * 1.4};
            entry.text = text;
            entry.textAt = {left + f * 2.0, y + f * 1.05};
            if (kind == SLegendEntry::band) {
                // band advances on band entries only, in the order EntryTexts took from
                // grading_.bands.
                const TGradeBand& b = grading_.bands[band];
                entry.fill = {b.red, b.green, b.blue};
                entry.letter = GradeLetter(static_cast<int>(band++));
            } else {
                entry.fill = kind == SLegendEntry::notGraded ? kNotGradedFill : kNoValueFill;
            }
            l.entries.push_back(std::move(entry));
            y += f * 1.8;
        }
    }

    void ScaleBar(const SMapFrame& frame)
    {
        const double f = s_.fontPx;
        const double perUnit = s_.transform.scale / (e_.imperial ? kFeetPerMetre : 1.0);
        // Example: 50 px per metre on a 600 px face allows 240 px, so the bar is 2 m, 100 px.
        // Imperial, at 15.24 px per foot, gives 10 ft, about 152 px.
        const double length = ScaleBarLength(perUnit, frame.face.width * 0.4);
        if (length <= 0.0) return;
        s_.scaleBar.start = {frame.scaleBar.left, frame.scaleBar.top + f * 0.7};
        s_.scaleBar.length = length * perUnit;
        s_.scaleBar.text = LengthText(length) + u" " + LengthUnitName(e_.imperial ? 1 : 0);
        s_.scaleBar.textAt = {s_.scaleBar.start.x + s_.scaleBar.length + f * 0.5, s_.scaleBar.start.y + f * 0.35};
    }

    const SSurveyElement& e_;
    const TGradingTable& grading_;
    const SMapStyle& style_;
    SMapScene& s_;
};

}  // namespace

SRgb SMapScene::FieldColour(double metricValue) const
{
    // Non-grade values are converted first because the scale is in display units.
    if (quantity != NMapQuantity::grade) return scale.ColourOf(metricValue * unitFactor);
    const auto band = Grading::BandOfVelocity(grading, metricValue);
    if (!band) return kBelowBands;
    const TGradeBand& b = grading.bands[*band];
    return {b.red, b.green, b.blue};
}

SMapScene BuildMapScene(const SSurveyElement& element, const TGradingTable& grading, int width, int height,
                        const SMapStyle& style)
{
    SMapScene scene;
    scene.width = std::max(width, 1);
    scene.height = std::max(height, 1);
    scene.fontPx = MapFontPx(scene.width, scene.height);
    CSceneBuilder(element, grading, style, scene).Build();
    return scene;
}

std::optional<int> HitTest(const SMapScene& scene, SPoint pixel)
{
    std::vector<SPoint> centres;
    centres.reserve(scene.markers.size());
    for (const SMapMarker& m : scene.markers) centres.push_back(m.at);
    const auto hit = HitMarker(centres, scene.markerRadius, pixel);
    if (!hit) return std::nullopt;
    // Returns the hit point's own index, not its position among the markers.
    return scene.markers[*hit].index;
}

std::u16string ElementTitle(std::u16string_view element)
{
    return element.empty() ? Strings::Load(StringId::mapUnnamedElement) : std::u16string(element);
}

}  // namespace Map
