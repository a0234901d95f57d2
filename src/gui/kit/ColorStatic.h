#pragma once
// CColorStatic: a static text with colours of its own: the button-face
// background and black text to begin with; SetTextColour changes the text
// colour and redraws at once (a value shown green or red, say).

#include <QColor>
#include <QLabel>

class CColorStatic : public QLabel {
    Q_OBJECT
public:
    explicit CColorStatic(QWidget* parent = nullptr);
    explicit CColorStatic(const QString& text, QWidget* parent = nullptr);

    /// Stores the colour and redraws the text now.
    void SetTextColour(const QColor& colour);
    const QColor& TextColour() const { return textColour_; }
    const QColor& BackgroundColour() const { return backgroundColour_; }

private:
    void ApplyColours();

    QColor backgroundColour_;
    QColor textColour_{Qt::black};
};
