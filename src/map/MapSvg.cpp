/*
 * Turns a finished SMapScene into SVG text by appending markup to one string buffer, with no
 * drawing library involved. CSvg::Write emits the parts in painting order (white background,
 * title, face with its field or note, contour lines, markers with their labels, legend, scale
 * bar), so each later part covers the earlier ones. Every coordinate passes through Number, and
 * every scene text passes through Escaped. WriteMapSvg builds the whole text first and then
 * streams it into a CAtomicFile, which is committed only after every byte is written.
 */
#include "map/MapSvg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "base/Text.h"
#include "streamio/AtomicFile.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"
#include "streamio/StreamRegistry.h"

namespace Map {
namespace {

// The field's cells in the drawing: this many pixels on a side.
constexpr int kFieldCell = 4;
// One family list on the root svg element is inherited by every text element; a viewer without the
// first family falls back to the next.
constexpr char kFont[] = "DejaVu Sans, Arial, Helvetica, sans-serif";

// Formats a coordinate or size with at most two decimals, using the shortest text that
// std::to_chars gives. For example, 12.345 becomes round(1234.5) / 100 = 12.35, and 3.0 becomes
// "3". NaN and infinities are written as 0, so the markup never holds "nan" or "inf".
std::string Number(double v)
{
    if (!std::isfinite(v)) v = 0.0;
    char text[32];
    const double rounded = std::round(v * 100.0) / 100.0;
    // A value that rounds to zero from below, such as -0.004, gives -0.0; replacing it with 0.0
    // keeps "-0" out of the output.
    const auto result = std::to_chars(text, text + sizeof text, rounded == 0.0 ? 0.0 : rounded);
    return std::string(text, result.ptr);
}

// Converts the text to UTF-8 first and then escapes byte by byte. The bytes of multi-byte
// sequences are all 0x80 or above, so they never match the four ASCII characters and pass through
// unchanged. Double quotes are escaped because every attribute value here is quoted with them.
std::string Escaped(std::u16string_view text)
{
    std::string out;
    for (const char c : Text::ToUtf8(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Holds a reference to the scene and the growing output. The scene must outlive the object.
class CSvg {
public:
    explicit CSvg(const SMapScene& s) : s_(s) {}

    // Write moves the buffer out when it returns, so one CSvg produces exactly one drawing. MapSvg
    // creates a fresh instance for each call.
    std::string Write()
    {
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + std::to_string(s_.width) +
                "\" height=\"" + std::to_string(s_.height) + "\" viewBox=\"0 0 " + std::to_string(s_.width) + " " +
                std::to_string(s_.height) + "\" font-family=\"" + kFont + "\">\n";
        out_ += "<title>" + Escaped(s_.title) + "</title>\n";
        out_ += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
        Text(s_.titleAt, s_.title, s_.fontPx, "title", "font-weight=\"bold\"");
        Face();
        Contours();
        Markers();
        Legend();
        ScaleBar();
        out_ += "</svg>\n";
        return std::move(out_);
    }

private:
    // Writes one text element with its baseline starting at `at`. `extra` is raw attribute markup
    // inserted after a single space. Callers build it themselves, so any scene text inside it must
    // already be escaped.
    void Text(SPoint at, std::u16string_view text, double size, const char* cls, const std::string& extra = {})
    {
        out_ += "<text class=\"" + std::string(cls) + "\" x=\"" + Number(at.x) + "\" y=\"" + Number(at.y) +
                "\" font-size=\"" + Number(size) + "\"" + (extra.empty() ? "" : " " + extra) + ">" + Escaped(text) +
                "</text>\n";
    }

    void Face()
    {
        const SRect& f = s_.face;
        out_ += "<rect class=\"face\" x=\"" + Number(f.left) + "\" y=\"" + Number(f.top) + "\" width=\"" +
                Number(f.width) + "\" height=\"" + Number(f.height) + "\" fill=\"#f2f2f2\" stroke=\"#808080\"/>\n";
        // With no field, or a field whose kind is none, the face stays plain grey. The scene's
        // note, if any, is written half a font size in from the left edge and 1.4 font sizes down,
        // in a smaller grey text.
        if (!s_.field || s_.field->Kind() == NInterpolation::none) {
            if (!s_.note.empty())
                Text({f.left + s_.fontPx * 0.5, f.top + s_.fontPx * 1.4}, s_.note, s_.fontPx * 0.85, "note",
                     "fill=\"#555555\"");
            return;
        }
        Field();
    }

    // The field in cells of kFieldCell pixels; neighbours of one colour in a row are one rectangle.
    void Field()
    {
        const SRect& f = s_.face;
        const int left = static_cast<int>(std::floor(f.left));
        const int top = static_cast<int>(std::floor(f.top));
        // The raster starts at the face corner rounded down to whole pixels and covers at least
        // the whole face. For example, left 10.6 and width 100 give left 10, right 110.6, and
        // ceil(100.6 / 4) = 26 columns, which reach to pixel 114.
        const int columns = std::max(1, static_cast<int>(std::ceil((f.Right() - left) / kFieldCell)));
        const int rows = std::max(1, static_cast<int>(std::ceil((f.Bottom() - top) / kFieldCell)));
        // Dividing the scale by the cell size and shifting the origin to the rounded-down corner
        // makes one raster unit equal one cell. Cell (c, r) of `values` is then drawn at pixel
        // (left + 4c, top + 4r).
        const SFaceTransform coarse{s_.transform.scale / kFieldCell, (s_.transform.originX - left) / kFieldCell,
                                    (s_.transform.originY - top) / kFieldCell};
        std::vector<float> values(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
        s_.field->Rasterize(coarse, 0, 0, columns, rows, values);
        out_ += "<g class=\"field\" shape-rendering=\"crispEdges\">\n";
        for (int r = 0; r < rows; ++r) {
            int c = 0;
            while (c < columns) {
                const float v = values[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
                // A NaN cell gets no rectangle, so the grey face shows through where the field has
                // no value.
                if (std::isnan(v)) {
                    ++c;
                    continue;
                }
                const SRgb colour = s_.FieldColour(v);
                int end = c + 1;
                // The run grows while the neighbours have the same colour, not the same value, so
                // a grade map gives one rectangle per band run. For example, colours A A B NaN A
                // in a row give rectangles 8, 4 and 4 pixels wide.
                while (end < columns) {
                    const float w = values[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(end)];
                    if (std::isnan(w) || !(s_.FieldColour(w) == colour)) break;
                    ++end;
                }
                out_ += "<rect x=\"" + std::to_string(left + c * kFieldCell) + "\" y=\"" +
                        std::to_string(top + r * kFieldCell) + "\" width=\"" + std::to_string((end - c) * kFieldCell) +
                        "\" height=\"" + std::to_string(kFieldCell) + "\" fill=\"" + HexColour(colour) + "\"/>\n";
                c = end;
            }
        }
        out_ += "</g>\n";
    }

    void Contours()
    {
        for (const SMapContour& c : s_.contours) {
            std::string d;
            for (const TPolyline& line : c.lines) {
                for (std::size_t k = 0; k < line.size(); ++k)
                    d += (k == 0 ? "M" : " L") + Number(line[k].x) + " " + Number(line[k].y);
                d += " ";
            }
            // data-level holds the metric level, while the title child holds the level text in the
            // map's unit; a viewer may show that title as a tooltip.
            out_ += "<path class=\"contour\" data-level=\"" + Number(c.level) + "\" d=\"" + d +
                    "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\" stroke-dasharray=\"6 3\">"
                    "<title>" + Escaped(c.text) + "</title></path>\n";
        }
    }

    void Marker(const SMapMarker& m, const std::string& id)
    {
        const double r = s_.markerRadius;
        const std::string stroke = m.state == NPointState::value ? "#000000" : "#404040";
        // The selection ring is written before the point, so the point covers its inner part; its
        // radius is 3 pixels larger than the marker's.
        if (m.selected)
            out_ += "<circle class=\"selection\" cx=\"" + Number(m.at.x) + "\" cy=\"" + Number(m.at.y) + "\" r=\"" +
                    Number(r + 3) + "\" fill=\"none\" stroke=\"#e0007a\" stroke-width=\"2.5\"/>\n";
        out_ += "<circle class=\"point\"" + id + " cx=\"" + Number(m.at.x) + "\" cy=\"" + Number(m.at.y) + "\" r=\"" +
                Number(r) + "\" fill=\"" + HexColour(m.fill) + "\" stroke=\"" + stroke + "\" stroke-width=\"1.2\"/>\n";
        // A point without a value gets an X, and an ungraded point gets a horizontal dash. Both
        // reach 0.6 of the radius from the centre, so they stay inside the circle.
        if (m.state == NPointState::noValue) {
            const double d = r * 0.6;
            out_ += "<path d=\"M" + Number(m.at.x - d) + " " + Number(m.at.y - d) + " L" + Number(m.at.x + d) + " " +
                    Number(m.at.y + d) + " M" + Number(m.at.x - d) + " " + Number(m.at.y + d) + " L" +
                    Number(m.at.x + d) + " " + Number(m.at.y - d) + "\" stroke=\"#404040\" stroke-width=\"1.2\"/>\n";
        } else if (m.state == NPointState::notGraded) {
            const double d = r * 0.6;
            out_ += "<path d=\"M" + Number(m.at.x - d) + " " + Number(m.at.y) + " L" + Number(m.at.x + d) + " " +
                    Number(m.at.y) + "\" stroke=\"#404040\" stroke-width=\"1.5\"/>\n";
        } else if (!m.letter.empty()) {
            // The grade letter is centred horizontally and its baseline sits 0.45 radius below the
            // centre, which puts the letter roughly in the middle of the circle. Its ink is
            // whatever TextColourOn returns for the marker's fill.
            const SRgb ink = TextColourOn(m.fill);
            Text({m.at.x, m.at.y + r * 0.45}, m.letter, r * 1.25, "grade",
                 "text-anchor=\"middle\" font-weight=\"bold\" fill=\"" + HexColour(ink) + "\"");
        }
    }

    void Markers()
    {
        for (const SMapMarker& m : s_.markers) {
            // The point's attributes carry the id and the list index so that a reader of the file
            // can find the object; legend samples pass an empty string instead. The label's
            // baseline sits a quarter of the label font above the bottom of its placed box.
            Marker(m, " data-id=\"" + Escaped(m.label) + "\" data-index=\"" + std::to_string(m.index) + "\"");
            // A halo keeps the label readable on any colour of the field.
            Text({m.labelBox.left, m.labelBox.Bottom() - s_.labelFontPx * 0.25}, m.label, s_.labelFontPx, "label",
                 "stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\" fill=\"#000000\"");
        }
    }

    void Legend()
    {
        const SMapLegend& l = s_.legend;
        out_ += "<g class=\"legend\">\n";
        Text(l.headingAt, l.heading, s_.fontPx, "legend-heading", "font-weight=\"bold\"");
        if (l.bar) {
            const SRect& b = *l.bar;
            // The gradient runs from y1 = 1 down to y2 = 0, so offset 0 lies at the bar's bottom
            // and low values sit at the bottom. It uses eleven stops, at 0, 0.1 … 1, taken from
            // Viridis.
            out_ += "<defs><linearGradient id=\"scale\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">";
            for (int k = 0; k <= 10; ++k)
                out_ += "<stop offset=\"" + Number(k / 10.0) + "\" stop-color=\"" + HexColour(Viridis(k / 10.0)) + "\"/>";
            out_ += "</linearGradient></defs>\n";
            out_ += "<rect class=\"scale\" x=\"" + Number(b.left) + "\" y=\"" + Number(b.top) + "\" width=\"" +
                    Number(b.width) + "\" height=\"" + Number(b.height) + "\" fill=\"url(#scale)\" stroke=\"#808080\"/>\n";
            // Each tick is a short line leaving the bar's right edge, 0.3 font size long. Its text
            // starts 0.5 font size right of the bar, with the baseline 0.35 font size below the
            // tick so that the text is centred on it.
            for (const SLegendTick& t : l.ticks) {
                out_ += "<line x1=\"" + Number(b.Right()) + "\" y1=\"" + Number(t.y) + "\" x2=\"" +
                        Number(b.Right() + s_.fontPx * 0.3) + "\" y2=\"" + Number(t.y) + "\" stroke=\"#000000\"/>\n";
                Text({b.Right() + s_.fontPx * 0.5, t.y + s_.fontPx * 0.35}, t.text, s_.fontPx, "tick");
            }
            // Level marks cross the whole bar, starting 0.3 font size left of it. They use the
            // dashed stroke of the contour lines so the two can be matched.
            for (const double y : l.levelMarks)
                out_ += "<line class=\"level\" x1=\"" + Number(b.left - s_.fontPx * 0.3) + "\" y1=\"" + Number(y) +
                        "\" x2=\"" + Number(b.Right()) + "\" y2=\"" + Number(y) +
                        "\" stroke=\"#000000\" stroke-width=\"1.5\" stroke-dasharray=\"4 2\"/>\n";
        }
        for (const SLegendEntry& e : l.entries) Entry(e);
        out_ += "</g>\n";
    }

    void Entry(const SLegendEntry& e)
    {
        const SPoint centre{e.box.left + e.box.width / 2, e.box.top + e.box.height / 2};
        switch (e.kind) {
        case SLegendEntry::band:
            out_ += "<rect x=\"" + Number(e.box.left) + "\" y=\"" + Number(e.box.top) + "\" width=\"" +
                    Number(e.box.width) + "\" height=\"" + Number(e.box.height) + "\" fill=\"" + HexColour(e.fill) +
                    "\" stroke=\"#000000\"/>\n";
            Text({centre.x, centre.y + s_.fontPx * 0.35}, e.letter, s_.fontPx, "grade",
                 "text-anchor=\"middle\" font-weight=\"bold\" fill=\"" + HexColour(TextColourOn(e.fill)) + "\"");
            break;
        case SLegendEntry::noValue:
        // Legend samples for points without a value or without a grade go through Marker, so they
        // look exactly like the map's markers at the scene's marker radius. The sample has no
        // letter, so it never gets one.
        case SLegendEntry::notGraded: {
            SMapMarker sample;
            sample.at = centre;
            sample.state = e.kind == SLegendEntry::noValue ? NPointState::noValue : NPointState::notGraded;
            sample.fill = e.fill;
            Marker(sample, "");
            break;
        }
        case SLegendEntry::contour:
            out_ += "<line x1=\"" + Number(e.box.left) + "\" y1=\"" + Number(centre.y) + "\" x2=\"" +
                    Number(e.box.Right()) + "\" y2=\"" + Number(centre.y) +
                    "\" stroke=\"#000000\" stroke-width=\"1.5\" stroke-dasharray=\"6 3\"/>\n";
            break;
        }
        Text(e.textAt, e.text, s_.fontPx, "legend-entry");
    }

    void ScaleBar()
    {
        const SScaleBar& b = s_.scaleBar;
        // A length of zero or less is how the scene says there is no scale bar.
        if (b.length <= 0.0) return;
        const double tick = s_.fontPx * 0.35;
        // Draws a bracket: an upward tick of 0.35 font size at each end, joined along the bar's
        // line.
        out_ += "<path class=\"scale-bar\" d=\"M" + Number(b.start.x) + " " + Number(b.start.y - tick) + " L" +
                Number(b.start.x) + " " + Number(b.start.y) + " L" + Number(b.start.x + b.length) + " " +
                Number(b.start.y) + " L" + Number(b.start.x + b.length) + " " + Number(b.start.y - tick) +
                "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"/>\n";
        Text(b.textAt, b.text, s_.fontPx, "scale-text");
    }

    const SMapScene& s_;
    std::string out_;
};

}  // namespace

std::string MapSvg(const SMapScene& scene)
{
    return CSvg(scene).Write();
}

int WriteMapSvg(const SMapScene& scene, const std::u16string& path)
{
    const std::string text = MapSvg(scene);
    try {
        // The file is written beside `path` and replaces it only on Commit. Any return before
        // Commit leaves the old file in place.
        StreamIO::CAtomicFile file(path);
        StreamIO::CIoStream* stream = StreamIO::LookupStream(file.GetHandle());
        if (!stream) return StreamIO::errInvalidHandle;
        // Writing in 1 MiB pieces keeps each count within an int. For example, 2.5 MiB of text is
        // written as 1, 1 and 0.5 MiB.
        constexpr std::size_t kChunk = 1 << 20;
        for (std::size_t at = 0; at < text.size(); at += kChunk) {
            const int count = static_cast<int>(std::min(kChunk, text.size() - at));
            // A short write stops the loop with errWriteFault and leaves the file uncommitted.
            if (stream->Write(text.data() + at, count) != count) return StreamIO::errWriteFault;
        }
        file.Commit();
    } catch (const StreamIO::CFileException& e) {
        return e.GetError();
    }
    return StreamIO::errNone;
}

}  // namespace Map
