/*
 * Typesets the equation of a curve kind as rich text in a QTextDocument and paints it onto a white
 * image with a grey frame. Html chooses the formula: exponential and SonReb have their own, and
 * any other kind gets the cubic polynomial. RenderCurveEquation sizes the image to the text plus a
 * margin on every side, scaled by the device pixel ratio.
 */
#include "gui/dialogs/curves/CurveEquationPicture.h"

#include <QPainter>
#include <QTextDocument>

#include "curves/ConvCurve.h"

namespace {

constexpr int kMargin = 8;
constexpr int kFontPixels = 17;

QString Html(std::uint8_t kind)
{
    const QString f = QStringLiteral("<i>f</i><sub>c</sub>(<i>v</i>) = ");
    switch (kind) {
    case ctExponential: return f + QStringLiteral("<i>a</i>\u00b7<i>e</i><sup><i>b</i>\u00b7<i>v</i></sup>");
    case ctSonReb:
        return f + QStringLiteral("<i>a</i>\u00b7<i>v</i><sup><i>b</i></sup>\u00b7<i>R</i><sup><i>c</i></sup>");
    default:
        return f + QStringLiteral("<i>a</i>\u00b7<i>v</i><sup>3</sup> + <i>b</i>\u00b7<i>v</i><sup>2</sup> + "
                                  "<i>c</i>\u00b7<i>v</i> + <i>d</i>");
    }
}

}  // namespace

QImage RenderCurveEquation(std::uint8_t kind, qreal scale)
{
    QTextDocument doc;
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(kFontPixels);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setHtml(Html(kind));
    // Logical size: a 200 x 24 document gives 216 x 40.
    const QSize size = doc.size().toSize() + QSize(2 * kMargin, 2 * kMargin);
    QImage image(size * scale, QImage::Format_RGB32);
    // The buffer is `scale` times larger, but painting uses logical coordinates: with scale 2, 216
    // x 40 becomes 432 x 80 pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QColor(160, 160, 160));
    // The -1 keeps the right and bottom frame lines inside the image.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    painter.translate(kMargin, kMargin);
    doc.drawContents(&painter);
    return image;
}
