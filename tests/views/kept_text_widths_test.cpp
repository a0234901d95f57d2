// Kept text widths: the same as measuring anew, for each font and each
// device resolution, however the measurements interleave.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <vector>

#include "gui/paint/KeptTextWidths.h"

namespace {

QImage PictureAt(int dpi)
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    return image;
}

TEST(KeptTextWidths, EveryWidthIsTheOneMeasuredAnew)
{
    QFont normal(QStringLiteral("DejaVu Sans"));
    normal.setPointSize(9);
    QFont bold = normal;
    bold.setBold(true);
    QFont underlined = normal;
    underlined.setUnderline(true);
    QFont large = normal;
    large.setPointSize(14);
    const QImage screen = PictureAt(96);
    const QImage printer = PictureAt(300);
    const std::vector<QString> texts{QStringLiteral("Time 1: 39.00 µs"), QStringLiteral("-100"), QStringLiteral(" "),
                                     QStringLiteral("Übertragungszeit"), QString()};
    // Twice over, so that the second round reads what the first kept.
    for (int round = 0; round < 2; ++round)
        for (const QFont& font : {normal, bold, underlined, large})
            for (const QImage* device : {&screen, &printer, static_cast<const QImage*>(nullptr)})
                for (const QString& text : texts) {
                    const QFontMetrics anew = device ? QFontMetrics(font, device) : QFontMetrics(font);
                    EXPECT_EQ(CKeptTextWidths(font, device).Width(text), anew.horizontalAdvance(text))
                        << font.toString().toStdString() << " at " << (device ? device->logicalDpiX() : 0) << ": "
                        << text.toStdString();
                }
    // The resolutions really differ, so that mixing them up would show.
    EXPECT_NE(CKeptTextWidths(normal, &screen).Width(texts[0]), CKeptTextWidths(normal, &printer).Width(texts[0]));
}

}  // namespace
