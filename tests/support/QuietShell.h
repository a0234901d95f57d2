#pragma once
// An application shell for pages and documents outside the program: settings
// in memory, fixed date and time formats, nothing asked and nothing shown.

#include <QString>

#include "base/SettingsStore.h"
#include "gui/kit/AppShell.h"

namespace testsupport {

class CQuietShell : public IAppShell {
public:
    ISettingsStore& Settings() override { return settings; }
    QString DateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString TimeFormat() const override { return QStringLiteral("HH:mm"); }
    QString WorkingFolder() const override { return {}; }
    bool RunSettingsDialog(QWidget*) override { return false; }
    void ShowAbout(QWidget*) override {}
    int ReportError(NReportKind, const QString&) override { return 0; }

    CMemorySettingsStore settings;
};

}  // namespace testsupport
