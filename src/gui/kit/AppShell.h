#pragma once
// IAppShell: what the main frame and its dialogs need from the application
// object (CSonarklinkApp): the settings, the user's date and time formats,
// the working folder, the shell's dialogs and the error report box. Tests
// give the frame a small fake.

#include <QDateTime>
#include <QString>

class ISettingsStore;
class QWidget;

/// Kinds of ReportError.
enum class NReportKind { information = 0, warning = 1, error = 2, fatal = 3 };

class IAppShell {
public:
    virtual ~IAppShell() = default;

    /// The program's settings ("Settings" group and the other groups).
    virtual ISettingsStore& Settings() = 0;
    /// The user's date and time formats as Qt format strings (from "DTFormat").
    virtual QString DateFormat() const = 0;
    virtual QString TimeFormat() const = 0;
    /// A time stamp (seconds since 1970 UTC) as local date and time in the
    /// user's formats, exactly as they read: Qt's syntax has no one-letter
    /// AM/PM ("h:mmt"), so show time stamps through this. The default joins
    /// the Qt formats (for fakes).
    virtual QString FormatDateTime(qint64 seconds) const
    {
        return QDateTime::fromSecsSinceEpoch(seconds).toString(DateFormat() + QLatin1Char(' ') + TimeFormat());
    }
    /// The working folder ("Pfad").
    virtual QString WorkingFolder() const = 0;

    /// The application settings dialog, modal; true when the language, the
    /// date and time format or the suggested first arrival changed (the
    /// frame then rebuilds its menu and the views redraw).
    virtual bool RunSettingsDialog(QWidget* parent) = 0;
    /// The About dialog, modal.
    virtual void ShowAbout(QWidget* parent) = 0;
    /// Writes the upgrade tool's settings (its working folder, its own
    /// language) just before the frame starts the tool.
    virtual void WriteUpgradeToolSettings() {}
    /// The box for unexpected errors; returns the button pressed
    /// (QMessageBox::StandardButton).
    virtual int ReportError(NReportKind kind, const QString& text) = 0;
};
