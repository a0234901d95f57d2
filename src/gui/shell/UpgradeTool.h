#pragma once
// CUpgradeTool: starts the maker's separate firmware upgrade tool with the
// instrument list it expects and tells when it has ended, without the
// user-interface thread waiting for it. A tool that is missing or cannot
// be started is reported by the caller (Start returns false).

#include <QObject>
#include <QProcess>
#include <QString>

class CUpgradeTool : public QObject {
    Q_OBJECT
public:
    explicit CUpgradeTool(QObject* parent = nullptr);
    /// A tool still running goes on running: it may be writing firmware.
    ~CUpgradeTool() override;

    /// Starts `program` (no shell involved). False when it is not an
    /// executable file or could not be started; `error` then says why.
    bool Start(const QString& program, QString& error);
    bool IsRunning() const;

Q_SIGNALS:
    /// The tool has ended (however it ended).
    void finished();

private:
    QProcess* process_ = nullptr;
};
