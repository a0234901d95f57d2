/*
 * Finds the running executable's path and the language-pack folder beside its installation prefix.
 */
#include "gui/shell/ProgramPlaces.h"

#include <QCoreApplication>
#include <QDir>

QString ProgramFile()
{
    return QCoreApplication::applicationFilePath();
}

QString LanguagePackFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/sonarklink"));
}
