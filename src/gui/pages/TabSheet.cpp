/*
 * Hosts pages under a tab bar, keeping only the current page visible and placed below the tabs.
 * The tab bar and the sheet stay in step both ways: a tab click runs SetCurrentPage, which sets
 * the bar's index with signals blocked. Commands are routed to a page chosen by CommandPage and
 * carried out only when that page enables them. Tab captions and enabled states are recomputed on
 * every document change.
 */
#include "gui/pages/TabSheet.h"

#include <QTabBar>
#include <algorithm>

#include "data/SonarkDoc.h"
#include "gui/kit/CommandTable.h"
#include "gui/kit/DocumentSignals.h"
#include "gui/pages/SheetPage.h"
#include "gui/pages/TabGridRules.h"
#include "gui/paint/QtText.h"

namespace {

constexpr int kTabHeight = kSheetTopOffset;
constexpr int kTabInset = 4;

}  // namespace

CTabSheet::CTabSheet(CSonarkDoc& doc, QWidget* parent) : QWidget(parent), doc_(doc), topOffset_(kSheetTopOffset)
{
    tabs_ = new QTabBar(this);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabs_->setFocusPolicy(Qt::TabFocus);
    connect(tabs_, &QTabBar::currentChanged, this, &CTabSheet::SetCurrentPage);
    signals_ = std::make_unique<CDocumentSignals>(doc_);
    connect(signals_.get(), &CDocumentSignals::changed, this, &CTabSheet::RefreshCaptions);
}

CTabSheet::~CTabSheet() = default;

void CTabSheet::AddPage(QWidget* page, ISheetPage* commands)
{
    page->setParent(this);
    pages_.push_back({page, commands});
    {
        // Blocked so adding the first tab does not run SetCurrentPage before the sheet picks page
        // 0 itself below.
        const QSignalBlocker quiet(tabs_);
        tabs_->addTab(QString());
    }
    RefreshCaptions();
    // The first page added becomes current; later pages start hidden.
    if (current_ < 0) SetCurrentPage(0);
    else page->hide();
    PlacePages();
}

QWidget* CTabSheet::Page(int index) const
{
    return index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)].widget : nullptr;
}

void CTabSheet::SetCurrentPage(int index)
{
    // Out-of-range indexes and the page already current are ignored, which also stops re-entry
    // from the tab bar.
    if (index < 0 || index >= PageCount() || index == current_) return;
    current_ = index;
    for (int i = 0; i < PageCount(); ++i) pages_[static_cast<std::size_t>(i)].widget->setVisible(i == index);
    {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(index);
    }
    PlacePages();
    Q_EMIT currentPageChanged(index);
}

int CTabSheet::CommandPage(int commandId) const
{
    // Objects-page commands always go to page 0, wherever the user is; everything else goes to the
    // current page.
    return IsObjectPageCommand(commandId) ? 0 : current_;
}

bool CTabSheet::IsCommandEnabled(int commandId) const
{
    const int index = CommandPage(commandId);
    if (index < 0 || index >= PageCount()) return false;
    const ISheetPage* page = pages_[static_cast<std::size_t>(index)].commands;
    // False when there are no pages, no current page, or the page has no command interface, so
    // RunCommand can rely on a non-null target.
    return page && page->IsCommandEnabled(commandId);
}

void CTabSheet::RunCommand(int commandId)
{
    if (!IsCommandEnabled(commandId)) return;
    const int index = CommandPage(commandId);
    // What the command works on is seen while it runs.
    SetCurrentPage(index);
    pages_[static_cast<std::size_t>(index)].commands->RunCommand(commandId);
}

void CTabSheet::RefreshCaptions()
{
    const int members = static_cast<int>(doc_.Summary().GetMemberCount());
    for (int i = 0; i < tabs_->count(); ++i) {
        const int id = TabCaptionId(i);
        // An id of 0 gives the tab an empty caption.
        tabs_->setTabText(i, id ? LoadString(id) : QString());
        // The tab bar leaves a tab that goes off for the next one that is on,
        // and the sheet follows it (currentChanged).
        tabs_->setTabEnabled(i, IsTabEnabled(i, members));
    }
}

void CTabSheet::SetTopOffset(int top)
{
    // Negative offsets are clamped to 0.
    topOffset_ = std::max(top, 0);
    PlacePages();
}

void CTabSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlacePages();
}

void CTabSheet::PlacePages()
{
    tabs_->setGeometry(kTabInset, 0, std::max(width() - 2 * kTabInset, 0), kTabHeight);
    // Only the current page is placed; SetCurrentPage calls this again, so a newly shown page gets
    // its geometry then.
    if (QWidget* page = Page(current_)) page->setGeometry(SheetPageRect(size(), topOffset_));
}
