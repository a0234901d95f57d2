/*
 * Returns the first dropped URL's local path when it ends in ".zvl" (any case), otherwise an empty
 * string.
 */
#include "gui/shell/DroppedProject.h"

QString DroppedProject(const QList<QUrl>& urls)
{
    if (urls.isEmpty() || !urls.first().isLocalFile()) return {};
    const QString path = urls.first().toLocalFile();
    return path.endsWith(QStringLiteral(".zvl"), Qt::CaseInsensitive) ? path : QString();
}
