/*
 * Draws the logo button, centred and scaled from an SVG resource. Its tool tip and status prompt
 * come from one string that SplitPromptAndTip divides.
 */
#include "gui/shell/LogoButton.h"

#include <QPainter>
#include <QSvgRenderer>

#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

constexpr int kControlId = 135;
const QSize kLogoSize(118, 34);

}  // namespace

std::pair<QString, QString> SplitPromptAndTip(const QString& text)
{
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
    // With no line break, both parts get the whole text.
    if (lineBreak < 0) return {text, text};
    // The split is at the first break only. For example, "a\nb\nc" gives "a" and "b\nc".
    return {text.left(lineBreak), text.mid(lineBreak + 1)};
}

CLogo::CLogo(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    Retranslate();
}

void CLogo::Retranslate()
{
    const auto [prompt, tip] = SplitPromptAndTip(LoadString(StringId::logoPromptAndTip));
    setToolTip(tip);
    setStatusTip(prompt);
    NameControl(this, kControlId, tip);
}

QSize CLogo::sizeHint() const
{
    return kLogoSize;
}

void CLogo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer logo(QStringLiteral(":/icons/logo.svg"));
    QSizeF size = logo.defaultSize();
    // The logo keeps its aspect ratio. For example, a 200×50 logo in a 118×34 button becomes
    // 118×29.5 and is offset 2.25 pixels down.
    size.scale(QSizeF(rect().size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    // A pressed button draws the logo one pixel down and to the right.
    if (isDown()) painter.translate(1, 1);
    logo.render(&painter, target);
}
