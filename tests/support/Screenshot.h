#pragma once
// Pictures of widgets for people to look at: a test grabs a window into
// <build>/test/screenshots/<name>.png (SONARK_BINARY_DIR/screenshots); when
// the test program runs with a language pack (SONARK_TEST_LANGUAGE, see
// QtTestMain.cpp) into screenshots/<pack name>/.

#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace testsupport {

/// Saves what `widget` shows (laid out and polished first); the file's path.
inline QString SaveScreenshot(QWidget& widget, const QString& name)
{
    QString folder = QStringLiteral(SONARK_BINARY_DIR) + QStringLiteral("/screenshots");
    if (const QString pack = qEnvironmentVariable("SONARK_TEST_LANGUAGE"); !pack.isEmpty())
        folder += QLatin1Char('/') + QFileInfo(pack).completeBaseName();
    QDir().mkpath(folder);
    widget.ensurePolished();
    if (widget.layout()) widget.layout()->activate();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    widget.grab().save(path);
    return path;
}

}  // namespace testsupport
