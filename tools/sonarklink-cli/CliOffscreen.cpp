/*
 * Starts a Qt GUI application on the offscreen platform and lets only Qt's critical and fatal
 * messages through to standard error.
 */
#include "CliOffscreen.h"

#include <cstdio>

namespace cli {
namespace {

void QtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

COffscreenApp::COffscreenApp()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QtMessages);
    // argc_ and argv_ are declared before app_, so they are built before it and outlive it, as Qt
    // needs.
    app_ = std::make_unique<QGuiApplication>(argc_, argv_.data());
}

COffscreenApp::~COffscreenApp() = default;

}  // namespace cli
