#pragma once
// CTabSheet: the main window's client: a row of tabs over the active page,
// "Objects" (the object grid) and "Summary" (its tab disabled while the
// summary holds no measurements). The active page lies 26 pixels below
// the top, as wide as the sheet less 8 and as high as the sheet less 26.
// The frame's commands for the pages come here (ICommandTarget) and go to
// the active page, except those of the objects page (IsObjectPageCommand),
// which bring it to the front first. User-interface thread.

#include <QWidget>
#include <memory>
#include <vector>

#include "gui/pages/ChildView.h"

class CDocumentSignals;
class CSonarkDoc;
class ISheetPage;
class QTabBar;

class CTabSheet : public QWidget, public ICommandTarget {
    Q_OBJECT
public:
    /// Registers with `doc` (which must outlive the sheet) for the captions.
    explicit CTabSheet(CSonarkDoc& doc, QWidget* parent = nullptr);
    ~CTabSheet() override;

    /// Adds a page (owned by the sheet from now on); page 0 is the object
    /// grid, page 1 the summary.
    void AddPage(QWidget* page, ISheetPage* commands);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    QWidget* Page(int index) const;
    int CurrentPage() const { return current_; }
    void SetCurrentPage(int index);
    QTabBar* TabBar() const { return tabs_; }

    bool IsCommandEnabled(int commandId) const override;
    void RunCommand(int commandId) override;
    void ActivateObjectsPage() override { SetCurrentPage(0); }

    /// The captions and the tabs' enabled states again from the document.
    void RefreshCaptions();
    /// How far below the sheet's top the active page starts (26, the tabs'
    /// room; the live view asks for more while it shows below).
    void SetTopOffset(int top);
    int TopOffset() const { return topOffset_; }

Q_SIGNALS:
    void currentPageChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct SPage {
        QWidget* widget;
        ISheetPage* commands;
    };
    void PlacePages();
    /// The page that enables and carries out `commandId`.
    int CommandPage(int commandId) const;

    CSonarkDoc& doc_;
    std::unique_ptr<CDocumentSignals> signals_;
    QTabBar* tabs_;
    std::vector<SPage> pages_;
    int current_ = -1;
    int topOffset_;
};
