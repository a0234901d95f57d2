#pragma once
// CSonarklinkApp: the desktop program's application object and composition
// root. It owns the QApplication, reads the settings (creating the file,
// for its owner only, on a first start), chooses the language, starts the
// runtime (streams, port table, device thread) and creates the main frame;
// at the end it removes the frame and stops the runtime in reverse order.
// It is the IAppShell the frame and its dialogs use. User-interface thread.
//
//   int main(int argc, char** argv)
//   {
//       CSonarklinkApp app(argc, argv);
//       if (!app.InitInstance()) return 1;
//       return app.Run();
//   }

#include <QString>
#include <QStringList>

#include <memory>

class CUpdateReports;

#include "base/ui/QtSettingsStore.h"
#include "gui/kit/AppShell.h"
#include "gui/kit/ShellSettings.h"
#include "gui/shell/ActiveLanguage.h"

class CQtUiQueue;
class CRuntime;
class QApplication;
class QWidget;
struct SReportBox;

class CSonarklinkApp final : public IAppShell {
public:
    /// Makes the QApplication (unless a test program has made one already);
    /// `argc` and `argv` are main's and must outlive this object.
    CSonarklinkApp(int& argc, char** argv);
    ~CSonarklinkApp() override;
    CSonarklinkApp(const CSonarklinkApp&) = delete;
    CSonarklinkApp& operator=(const CSonarklinkApp&) = delete;

    /// Start-up: settings, working-folder check, language, runtime, main
    /// frame (which opens a project named as the only argument). False when
    /// the program must end; the user has been told why.
    bool InitInstance();
    /// The event loop; then the frame goes and the runtime stops. The exit code.
    int Run();

    // IAppShell
    ISettingsStore& Settings() override { return store_; }
    QString DateFormat() const override;
    QString TimeFormat() const override;
    QString FormatDateTime(qint64 seconds) const override;
    QString WorkingFolder() const override { return settings_.WorkingFolder(); }
    bool RunSettingsDialog(QWidget* parent) override;
    void ShowAbout(QWidget* parent) override;
    int ReportError(NReportKind kind, const QString& text) override;

    /// Reads the shell's settings, creating missing values with their
    /// defaults, and checks the working folder; problems are shown.
    void LoadSettings();
    /// Stores the language file ("LanguageFile") and applies it.
    void SetLanguageFile(const QString& path);
    /// Uses the stored language file's pack, or the built-in texts; true for a pack.
    bool ApplyLanguage();
    /// The language file (the program's own path is stored first when it is
    /// empty); with `nameOnly` the part after the last "/".
    QString GetLanguageFile(bool nameOnly);
    /// Stores the date and time format code ("DTFormat").
    void SetDateTimeFormat(int code);
    /// The pictures of the stored code (strings 1022-1025, 1030-1033).
    QString GetDateFormatText() const;
    QString GetTimeFormatText() const;
    /// Writes the upgrade tool's settings (UpgradeToolSettings.h); a
    /// failure is told to the user.
    void WriteUpgradeToolSettings() override;

private:
    bool StartUp();
    bool StartRuntime();
    bool CreateMainFrame();
    void ShowMessage(const SReportBox& box);
    QWidget* MainWindow() const;

    std::unique_ptr<QApplication> qt_;
    CQtSettingsStore store_;
    CShellSettings settings_;
    CActiveLanguage language_;
    std::unique_ptr<CQtUiQueue> queue_;
    std::unique_ptr<CRuntime> runtime_;
    std::unique_ptr<QWidget> frame_;
    // Its boxes are owned by the frame: it goes first (checks still running
    // then report into a closed mailbox).
    std::unique_ptr<CUpdateReports> updates_;
};
