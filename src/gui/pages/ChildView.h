#pragma once
// CChildView: the main window's client area. It holds the tab sheet with
// the object grid and the summary once that view exists (SetTabSheet);
// until then a plain page names the project and counts its objects. It
// also keeps the live view window (SetLiveView), to which the frame passes
// the keys F5 to F9.

#include <QWidget>

class CSonarkDoc;
class QLabel;
class QStackedLayout;

/// What the tab sheet offers the frame's command routing.
class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    /// Whether the sheet's command `commandId` may run now (its part of the enable rule).
    virtual bool IsCommandEnabled(int commandId) const = 0;
    /// Carries out one of the sheet's commands.
    virtual void RunCommand(int commandId) = 0;
    /// Shows the objects page (before open, add and download).
    virtual void ActivateObjectsPage() = 0;
};

class CChildView : public QWidget {
    Q_OBJECT
public:
    /// `doc` must outlive the view.
    CChildView(CSonarkDoc& doc, QWidget* parent);

    /// Shows `sheet` (owned by this view from now on) instead of the
    /// placeholder page; `target` is its command side (may be `sheet`).
    void SetTabSheet(QWidget* sheet, ICommandTarget* target);
    ICommandTarget* CommandTarget() const { return target_; }

    /// The live view window (owned by its parent), or null.
    void SetLiveView(QWidget* liveView) { liveView_ = liveView; }
    QWidget* LiveView() const { return liveView_; }

    /// Shows the objects page, when there is one.
    void ActivateObjectsPage();

public Q_SLOTS:
    /// Updates the placeholder page's name and count.
    void Refresh();

private:
    CSonarkDoc& doc_;
    QStackedLayout* stack_;
    QWidget* placeholder_;
    QLabel* name_;
    QLabel* count_;
    ICommandTarget* target_ = nullptr;
    QWidget* liveView_ = nullptr;
};
