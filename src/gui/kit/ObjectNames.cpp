/*
 * Sets the object names that tests look up by id, and the accessible names built from labels
 * stripped of their mnemonics and tab parts.
 */
#include "gui/kit/ObjectNames.h"

#include <QAction>
#include <QWidget>

QString PlainLabel(const QString& text)
{
    QString plain = text.section(QLatin1Char('\t'), 0, 0);
    // "&&" is parked as \x01 so that removing single ampersands keeps it: "Save && &close" becomes
    // "Save & close".
    plain.replace(QLatin1String("&&"), QLatin1String("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return plain.trimmed();
}

void NameWindow(QWidget* window, int resourceId)
{
    window->setObjectName(QStringLiteral("d%1").arg(resourceId));
    window->setAccessibleName(PlainLabel(window->windowTitle()));
}

void NameControl(QWidget* control, int controlId, const QString& label)
{
    control->setObjectName(QStringLiteral("c%1").arg(controlId));
    if (!label.isEmpty()) control->setAccessibleName(PlainLabel(label));
}

void NameAction(QAction* action, int commandId)
{
    action->setObjectName(QStringLiteral("cmd%1").arg(commandId));
}
