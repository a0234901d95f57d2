#pragma once
// CFrameStatusBar: the main window's status bar with four panes: the
// message pane (status prompts and the frame's messages), the object
// page's selection counts ("Selected objects: n  Total objects: m") and
// progress, then caps lock ("CAP") and num lock ("NUM"), each showing its
// text while the key is on. The counts have a pane of their own, so that
// the prompts of a menu the mouse goes through do not wipe them. The lock
// panes are read again after every key and when the program becomes active.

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
    /// The object page's selection and progress text (shown at once).
    void SetCounts(const QString& text);

    QLabel* CountsPane() const { return counts_; }
    QLabel* CapsPane() const { return caps_; }
    QLabel* NumPane() const { return num_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* MakePane(int paneId);
    void ShowPane(QLabel* pane, int textId, bool on);

    std::function<std::optional<SLockKeys>()> reader_ = ReadLockKeys;
    SLockKeys keys_;
    QLabel* counts_;
    QLabel* caps_;
    QLabel* num_;
};
