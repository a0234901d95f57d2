/*
 * Draws one of the calculator's equations as rich text on a white, framed image. Pieces splits the
 * equation into plain runs and fractions. RenderCalcEquation first measures every piece to size
 * the image, then walks the pieces again from left to right and draws them. Measuring and drawing
 * both lay out the text through Prepare, so a piece is drawn at exactly the size it was measured
 * with. Each piece is laid out in a fresh QTextDocument on both passes.
 */
#include "gui/dialogs/calc/EquationPicture.h"

#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace {

// All three are logical pixels: the blank border on each side, the text size, and the gap between
// a fraction's bar and each of its parts (also added on both sides of the bar).
constexpr int kMargin = 14;
constexpr int kFontPixels = 18;
constexpr int kFractionGap = 3;

struct SPiece {
    QString html;          // a run of text, or the numerator of a fraction
    QString denominator;   // not empty: the piece is a fraction
};

void Prepare(QTextDocument& doc, const QString& html)
{
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(kFontPixels);
    doc.setDefaultFont(font);
    // No document margin and no text width (no wrapping), so size() is the bare single-line extent
    // of the html.
    doc.setDocumentMargin(0);
    doc.setHtml(html);
    doc.setTextWidth(-1);
}

QSizeF SizeOf(const QString& html)
{
    QTextDocument doc;
    Prepare(doc, html);
    return doc.size();
}

void DrawHtml(QPainter& painter, const QString& html, QPointF at)
{
    QTextDocument doc;
    Prepare(doc, html);
    painter.save();
    painter.translate(at);
    doc.drawContents(&painter);
    painter.restore();
}

// Poisson's ratio gives two pieces, "ν = " and one fraction; every other value gives the single
// E-modulus run.
QList<SPiece> Pieces(NCalcEquation equation)
{
    const QString vp = QStringLiteral("<i>V</i><sub>p</sub>");
    const QString vs = QStringLiteral("<i>V</i><sub>s</sub>");
    if (equation == NCalcEquation::poisson)
        return {{QStringLiteral("<i>\u03bd</i> = "), {}},
                {vp + QStringLiteral("<sup>2</sup> \u2212 2\u00b7") + vs + QStringLiteral("<sup>2</sup>"),
                 QStringLiteral("2\u00b7(") + vp + QStringLiteral("<sup>2</sup> \u2212 ") + vs +
                     QStringLiteral("<sup>2</sup>)")}};
    return {{QStringLiteral("<i>E</i> = 2\u00b7<i>\u03f1</i>\u00b7") + vs +
                 QStringLiteral("<sup>2</sup>\u00b7(1 + <i>\u03bd</i>)"),
             {}}};
}

}  // namespace

QImage RenderCalcEquation(NCalcEquation equation, qreal scale)
{
    const QList<SPiece> pieces = Pieces(equation);
    // Width and height of every piece; a fraction stands on the middle line.
    qreal width = 0;
    qreal height = 0;
    for (const SPiece& p : pieces) {
        const QSizeF top = SizeOf(p.html);
        if (p.denominator.isEmpty()) {
            width += top.width();
            height = std::max(height, top.height());
        } else {
            const QSizeF bottom = SizeOf(p.denominator);
            width += std::max(top.width(), bottom.width()) + 2 * kFractionGap;
            // The bar lies on the middle line, so each half must hold the taller part plus a gap:
            // parts 22 and 24 high give 2·24 + 2·3 = 54.
            height = std::max(height, 2 * std::max(top.height(), bottom.height()) + 2 * kFractionGap);
        }
    }
    // Sizes are cut down to whole logical pixels before the margins are added.
    const QSize size(static_cast<int>(width) + 2 * kMargin, static_cast<int>(height) + 2 * kMargin);
    // The buffer is in device pixels and the painter works in logical ones: scale 2 doubles the
    // pixel count while all coordinates below stay unchanged.
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QPen(QColor(160, 160, 160), 1));
    // The half-pixel offset puts the 1-pixel frame on pixel centres along the image's edges.
    painter.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    // Plain runs are centred vertically on this line, and fraction bars are drawn on it.
    const qreal middle = size.height() / 2.0;
    qreal x = kMargin;
    for (const SPiece& p : pieces) {
        const QSizeF top = SizeOf(p.html);
        if (p.denominator.isEmpty()) {
            DrawHtml(painter, p.html, {x, middle - top.height() / 2});
            x += top.width();
            continue;
        }
        const QSizeF bottom = SizeOf(p.denominator);
        const qreal w = std::max(top.width(), bottom.width()) + 2 * kFractionGap;
        // The numerator is centred in the fraction's width, with its bottom one gap above the bar;
        // the denominator mirrors it below.
        DrawHtml(painter, p.html, {x + (w - top.width()) / 2, middle - kFractionGap - top.height()});
        painter.setPen(QPen(Qt::black, 1.2));
        painter.drawLine(QPointF(x, middle), QPointF(x + w, middle));
        DrawHtml(painter, p.denominator, {x + (w - bottom.width()) / 2, middle + kFractionGap});
        x += w;
    }
    return image;
}
