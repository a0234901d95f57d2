#pragma once
// CProgressWindow: dialog 1060, the progress of an instrument transfer. No
// caption: a framed panel over the middle of the main window with the bar
// 1063 (0-1000), the text 1075, the objects arrived so far during a
// download and a Cancel button that asks the running
// flow to stop. Modeless, so the main window keeps painting; the flows
// show and move it (IProgressUi) on the user-interface thread.

#include <QDialog>

#include "session/InstrumentFlows.h"

class QLabel;
class QProgressBar;
class QPushButton;

class CProgressWindow : public QDialog, public IProgressUi {
    Q_OBJECT
public:
    /// Hidden until a flow shows it; stays centred over `frame`.
    explicit CProgressWindow(QWidget* frame);

    void ShowProgress(bool show) override;
    void SetProgress(int permille) override;
    void SetObjectsArrived(int arrived, int expected) override;

    int Position() const;

Q_SIGNALS:
    /// The user pressed Cancel (or Escape) while a transfer ran.
    void cancelRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void Centre();

    QWidget* frame_;
    QProgressBar* bar_;
    QLabel* text_;
    QLabel* count_;
    QPushButton* cancel_;
};
