#pragma once
// CFrameStatusBar: the main window's status bar with three panes: the
// message pane (status prompts and the frame's messages), then caps lock
// ("CAP") and num lock ("NUM"), each showing its text while the key is on.
// The lock panes are read again after every key and when the program
// becomes active.

#include <QStatusBar>
#include <functional>
#include <optional>

#include "gui/shell/LockKeys.h"

class QLabel;

class CFrameStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit CFrameStatusBar(QWidget* parent);
    ~CFrameStatusBar() override;

    /// Where the lock keys are read (tests give their own).
    void SetLockKeyReader(std::function<std::optional<SLockKeys>()> reader);
    /// Reads the lock keys now.
    void RefreshLockKeys();
    /// Texts again after a change of language.
    void Retranslate();

    QLabel* CapsPane() const { return caps_; }
    QLabel* NumPane() const { return num_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* MakePane(int paneId);
    void ShowPane(QLabel* pane, int textId, bool on);

    std::function<std::optional<SLockKeys>()> reader_ = ReadLockKeys;
    SLockKeys keys_;
    QLabel* caps_;
    QLabel* num_;
};
