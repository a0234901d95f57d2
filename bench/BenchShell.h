#pragma once
// The surroundings a document and the desktop program's pages need in a
// benchmark: questions answered without asking, messages on stderr, settings
// in memory.

#include <QString>
#include <cstdio>
#include <optional>
#include <string>

#include "app/AppShell.h"
#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/DocumentUi.h"

namespace bench {

class CBenchUi : public IDocumentUi {
public:
    int AskYesNoCancel(const std::u16string&) override { return ynNo; }
    void ShowMessage(const std::u16string& text, NMessageKind) override
    {
        std::fprintf(stderr, "message: %s\n", Text::ToUtf8(text).c_str());
    }
    int AskSynchronize(int, int) override { return answerAll; }
    std::optional<std::u16string> AskOpenPath() override { return std::nullopt; }
    std::optional<std::u16string> AskSavePath(const std::u16string&) override { return std::nullopt; }
};

class CBenchShell : public IAppShell {
public:
    ISettingsStore& Settings() override { return settings_; }
    QString DateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString TimeFormat() const override { return QStringLiteral("HH:mm"); }
    QString WorkingFolder() const override { return {}; }
    bool RunSettingsDialog(QWidget*) override { return false; }
    void ShowAbout(QWidget*) override {}
    int ReportError(NReportKind, const QString&) override { return 0; }

private:
    CMemorySettingsStore settings_;
};

}  // namespace bench
