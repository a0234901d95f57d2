#pragma once
// CUpdateSearchPage: the update wizard's first page ("Searching for
// updates..."). It shows what the search is doing and what it found; the
// wizard runs the search when the page is entered. "Next >" is offered only
// when a newer installer was found, "Finish" when the search ended without
// one. User-interface thread.

#include <QWizardPage>

class QLabel;

class CUpdateSearchPage : public QWizardPage {
    Q_OBJECT
public:
    /// `productName`: the program as the server knows it.
    explicit CUpdateSearchPage(const QString& productName, QWidget* parent = nullptr);

    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override;

    /// Start of a search: the heading, "Connecting...", no result.
    void ShowConnecting();
    /// The folder is open: "Receiving update information...".
    void ShowReceiving();
    /// A notice about the account shown above the status (empty: none).
    void ShowNotice(const QString& text);
    /// The search failed: the heading goes, the status shows `error`.
    void ShowFailure(const QString& error);
    /// The search ended without a newer installer.
    void ShowNoUpdate();
    /// A newer installer: its version and this program's, as A.B.C.
    void ShowFound(const QString& newVersion, const QString& ownVersion);
    /// The user asked to stop: "Stopping...".
    void ShowStopping();

Q_SIGNALS:
    /// The page became the current page: the search should start.
    void entered();

private:
    enum class NState { searching, failed, none, found };
    void ShowResult();
    void SetState(NState state);

    QString product_;
    NState state_ = NState::searching;
    QLabel* heading_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* result_ = nullptr;
};
