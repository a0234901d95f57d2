#pragma once
// CUpdateDownloadPage: the update wizard's second page ("Downloading...").
// It shows the installer's name, a progress bar with "%s MB downloaded",
// and at the end what became of the installer; the wizard runs the
// download when the page is entered. Every button but "Cancel" stays off
// while the download runs; at its end only "Finish" is on. User-interface
// thread.

#include <QWizardPage>

class QLabel;
class QProgressBar;

class CUpdateDownloadPage : public QWizardPage {
    Q_OBJECT
public:
    explicit CUpdateDownloadPage(QWidget* parent = nullptr);

    void initializePage() override;
    bool isComplete() const override;

    /// Start of a download of the installer `name`: bar at 0, no verdict.
    void ShowStart(const QString& name);
    /// The installer goes to another place, named `fileName`.
    void ShowPlace(const QString& fileName);
    void SetPercent(int percent);
    void SetProgressText(const QString& text);
    /// The download ended with an error: it replaces the title.
    void ShowFailure(const QString& error);
    /// What became of the installer when it must not be run (a warning);
    /// the page's work is over.
    void ShowVerdict(const QString& text);
    /// The installer is verified and about to start; the buttons stay off.
    void ShowStarting(const QString& text);
    /// The user asked to stop: "Stopping...".
    void ShowStopping();

Q_SIGNALS:
    /// The page became the current page: the download should start.
    void entered();

private:
    void End();

    bool ended_ = false;
    QLabel* title_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* text_ = nullptr;
    QLabel* verdict_ = nullptr;
};
