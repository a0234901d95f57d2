#pragma once
// CSyncDialog: dialog 1134, asked when downloaded objects overlap the
// project's newest ones: add all of them, only the new ones, or nothing.
// Its result is the answer code of IDocumentUi::AskSynchronize.

#include <QDialog>

class CSyncDialog : public QDialog {
    Q_OBJECT
public:
    /// `total` downloaded objects, of which `newOnly` are not in the project yet.
    CSyncDialog(QWidget* parent, int total, int newOnly);

    /// Runs modally; answerAll, answerNewOnly or answerCancel.
    int Ask();
};
