/*
 * Thin wrappers over Qt's application paths; the data folder is built relative to the executable
 * and then cleaned.
 */
#include "app/ProgramPlaces.h"

#include <QCoreApplication>
#include <QDir>

QString ProgramFile()
{
    return QCoreApplication::applicationFilePath();
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString ReadOnlyDataFolder()
{
    return QDir::cleanPath(ProgramFolder() + QStringLiteral("/../share/sonarklink"));
}
