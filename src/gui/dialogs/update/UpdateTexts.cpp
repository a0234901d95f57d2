/*
 * Turns string-table texts into what the update wizard's labels show. ShownText joins CR LF into
 * one line break and trims each line, MakeTextLabel builds a plain-text, word-wrapped,
 * mouse-selectable label, and SetLabelText puts the shown text into both the label and its
 * accessible name.
 */
#include "gui/dialogs/update/UpdateTexts.h"

#include <QLabel>
#include <QStringList>

#include "gui/kit/ObjectNames.h"

QString ShownText(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = plain.split(QLatin1Char('\n'));
    // Blanks around each line go, but the breaks between lines stay; e.g. " a \r\n  b " becomes
    // "a\nb".
    for (QString& line : lines) line = line.trimmed();
    return lines.join(QLatin1Char('\n'));
}

QLabel* MakeTextLabel(QWidget* parent, int controlId)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    NameControl(label, controlId);
    return label;
}

void SetLabelText(QLabel* label, const QString& text)
{
    const QString shown = ShownText(text);
    label->setText(shown);
    label->setAccessibleName(shown);
}
