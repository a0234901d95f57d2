#include "gui/shell/UpgradeTool.h"

#include <QFileInfo>

namespace {

// The instrument family the tool is to offer.
const QStringList kArguments{QStringLiteral("-DeviceTypeList"), QStringLiteral("09-00000-0")};

}  // namespace

CUpgradeTool::CUpgradeTool(QObject* parent) : QObject(parent) {}

CUpgradeTool::~CUpgradeTool()
{
    // QProcess would kill the tool when it goes: an interrupted firmware
    // write can leave the instrument unusable, so the tool is left to end
    // on its own.
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->disconnect(this);
        process_->setParent(nullptr);
        QObject::connect(process_, &QProcess::finished, process_, &QObject::deleteLater);
    }
}

bool CUpgradeTool::Start(const QString& program, QString& error)
{
    const QFileInfo file(program);
    if (!file.isFile() || !file.isExecutable()) {
        error = program;
        return false;
    }
    if (IsRunning()) return true;
    delete process_;
    process_ = new QProcess(this);
    process_->setProgram(file.absoluteFilePath());
    process_->setArguments(kArguments);
    process_->setWorkingDirectory(file.absolutePath());
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(process_, &QProcess::finished, this, &CUpgradeTool::finished);
    process_->start();
    if (!process_->waitForStarted()) {
        error = program + QStringLiteral("\n") + process_->errorString();
        delete process_;
        process_ = nullptr;
        return false;
    }
    return true;
}

bool CUpgradeTool::IsRunning() const
{
    return process_ && process_->state() != QProcess::NotRunning;
}
