/*
 * A label that paints its own colours: the background is taken from the application's button
 * colour at construction, the text starts black, and ApplyColours writes both colours into the
 * widget's palette.
 */
#include "gui/kit/ColorStatic.h"

#include <QApplication>
#include <QPalette>

CColorStatic::CColorStatic(QWidget* parent) : CColorStatic(QString(), parent)
{
}

CColorStatic::CColorStatic(const QString& text, QWidget* parent)
    : QLabel(text, parent), backgroundColour_(QApplication::palette().color(QPalette::Button))
{
    setAutoFillBackground(true);
    ApplyColours();
}

void CColorStatic::SetTextColour(const QColor& colour)
{
    textColour_ = colour;
    ApplyColours();
    repaint();
}

void CColorStatic::ApplyColours()
{
    QPalette colours = palette();
    // All three groups get the same colours, so the label keeps them when disabled or in an
    // inactive window.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Window, backgroundColour_);
        colours.setColor(group, QPalette::WindowText, textColour_);
    }
    setPalette(colours);
}
