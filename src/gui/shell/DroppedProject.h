#pragma once
// What a drop on the main window opens: only the first dropped file counts,
// and only when it is a local file named "*.zvl" (any case).

#include <QList>
#include <QString>
#include <QUrl>

/// The project file to open, or empty when the drop opens nothing.
QString DroppedProject(const QList<QUrl>& urls);
