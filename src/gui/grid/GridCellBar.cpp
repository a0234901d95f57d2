/*
 * Paints a cell as a horizontal bar for a value between a minimum and a maximum, with optional
 * lower and upper markers. BarGeometry computes the rectangles from SBarValues alone, and
 * TextOnFill picks black or white text for the bar colour. CGridCellBar::Draw layers the
 * background, text, bar, text again, markers and focus border. Each setter changes one value and
 * returns the one it replaced.
 */
#include "gui/grid/GridCellBar.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "gui/grid/GridTypes.h"

namespace {

constexpr int kMarkerInset = 2;

// x of a value in a cell `width` wide starting at `left`.
int XOf(double v, const SBarValues& values, int left, int width)
{
    return left + static_cast<int>(std::max(values.minimum, v) * width / (values.maximum - values.minimum));
}

std::optional<QRect> Marker(double v, bool hidden, const SBarValues& values, const QRect& cell)
{
    if (hidden) return std::nullopt;
    const int x = XOf(v, values, cell.left(), cell.width());
    // A strip 3 pixels wide centred on the value, kept 2 pixels off the cell's top and bottom.
    return QRect(QPoint(x - 1, cell.top() + kMarkerInset), QPoint(x + 1, cell.bottom() - kMarkerInset));
}

}  // namespace

SBarGeometry BarGeometry(const SBarValues& values, const QRect& cell, bool focusInset)
{
    SBarGeometry g;
    // An empty cell, or a range whose maximum is not above its minimum (NaN included), gives no
    // bar and no markers.
    if (cell.width() <= 0 || cell.height() <= 0 || !(values.maximum > values.minimum)) return g;
    // The bar's end never passes the cell's right edge.
    const int end = std::min(XOf(values.value, values, cell.left(), cell.width()), cell.left() + cell.width());
    // Edges as the cell's: right and bottom exclusive.
    int left = cell.left();
    int top = cell.top();
    int bottom = cell.top() + cell.height();
    int right = end;
    // While the focus border shows, the bar shrinks by one pixel on each side so the border stays
    // visible. Its right edge stops one pixel inside the cell.
    if (focusInset) {
        ++left;
        ++top;
        --bottom;
        right = std::min(end + 1, cell.left() + cell.width() - 1);
    }
    // A bar with no width or height stays empty.
    if (right > left && bottom > top) g.bar = QRect(left, top, right - left, bottom - top);
    g.lower = Marker(values.lower, values.lowerHidden, values, cell);
    g.upper = Marker(values.upper, values.upperHidden, values, cell);
    return g;
}

namespace {

double Luminance(QRgb c)
{
    const auto linear = [](int v) {
        const double s = v / 255.0;
        // Each channel is converted from sRGB to linear light, then weighted: white gives 1.0 and
        // black gives 0.
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

}  // namespace

QRgb TextOnFill(QRgb fill)
{
    // Contrast ratios (L1 + 0.05) / (L2 + 0.05) against white and black.
    const double l = Luminance(fill);
    const double withWhite = 1.05 / (l + 0.05);
    const double withBlack = (l + 0.05) / 0.05;
    // Example: mid grey 128 has a luminance of about 0.22, giving a ratio of 3.9 against white and
    // 5.3 against black, so the text is black. Ties go to white.
    return withWhite >= withBlack ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
}

void CGridCellBar::Draw(QPainter& painter, const SCellPaint& cell)
{
    if (cell.rect.width() <= 0 || cell.rect.height() <= 0) return;
    const bool selected = (cell.state & gsSelected) && !cell.printing;
    const bool focusInset = (cell.state & gsFocused) && !cell.printing;
    DrawBackground(painter, cell);
    const SBarGeometry g = BarGeometry(values_, cell.rect, focusInset);
    const QRgb fill = selected ? selectedBarColour_ : barColour_;
    const QColor text = cell.printing ? cell.fore : TextColour(cell);
    // The text is drawn first in its normal colour, and the part under the bar is redrawn below.
    // Letters that straddle the bar's end are therefore split between two colours.
    DrawText(painter, cell, text);
    if (!g.bar.isEmpty()) {
        painter.fillRect(g.bar, QColor(fill));
        // The text over the bar again, in a colour that reads on the bar.
        painter.save();
        painter.setClipRect(g.bar, Qt::IntersectClip);
        DrawText(painter, cell, cell.printing ? cell.fore : QColor(TextOnFill(fill)));
        painter.restore();
    }
    for (const auto& marker : {g.lower, g.upper})
        if (marker) painter.fillRect(*marker, text);
    // The focus border is drawn last so the bar cannot cover it.
    DrawFocusBorder(painter, cell);
}

double CGridCellBar::SetMaximum(double maximum)
{
    // Returns the value it replaces, via std::exchange, as the other setters do.
    return std::exchange(values_.maximum, maximum);
}

double CGridCellBar::SetMinimum(double minimum)
{
    return std::exchange(values_.minimum, minimum);
}

double CGridCellBar::SetValue(double value)
{
    return std::exchange(values_.value, value);
}

double CGridCellBar::SetLowerMarker(double value)
{
    return std::exchange(values_.lower, value);
}

double CGridCellBar::SetUpperMarker(double value)
{
    return std::exchange(values_.upper, value);
}

void CGridCellBar::SetMarkersHidden(bool lowerHidden, bool upperHidden)
{
    values_.lowerHidden = lowerHidden;
    values_.upperHidden = upperHidden;
}

QRgb CGridCellBar::SetBarColour(QRgb colour)
{
    return std::exchange(barColour_, colour);
}

QRgb CGridCellBar::SetSelectedBarColour(QRgb colour)
{
    return std::exchange(selectedBarColour_, colour);
}
