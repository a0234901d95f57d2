#include "gui/shell/FrameStatusBar.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

constexpr int kStatusBarId = 0xE801;
constexpr int kCapsPaneId = 59137;
constexpr int kNumPaneId = 59138;

}  // namespace

CFrameStatusBar::CFrameStatusBar(QWidget* parent) : QStatusBar(parent)
{
    NameControl(this, kStatusBarId);
    counts_ = new QLabel(this);
    counts_->setObjectName(QStringLiteral("objectCounts"));
    counts_->setFrameShape(QFrame::Panel);
    counts_->setFrameShadow(QFrame::Sunken);
    addPermanentWidget(counts_);
    caps_ = MakePane(kCapsPaneId);
    num_ = MakePane(kNumPaneId);
    Retranslate();
    qApp->installEventFilter(this);
}

CFrameStatusBar::~CFrameStatusBar()
{
    qApp->removeEventFilter(this);
}

QLabel* CFrameStatusBar::MakePane(int paneId)
{
    auto* pane = new QLabel(this);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    NameControl(pane, paneId);
    addPermanentWidget(pane);
    return pane;
}

void CFrameStatusBar::SetLockKeyReader(std::function<std::optional<SLockKeys>()> reader)
{
    reader_ = std::move(reader);
    RefreshLockKeys();
}

void CFrameStatusBar::Retranslate()
{
    // Each pane is as wide as its text, whether the key is on or off.
    for (auto [pane, textId] :
         {std::pair{caps_, StringId::capsLockIndicator}, std::pair{num_, StringId::numLockIndicator}}) {
        const QString text = LoadString(textId);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(text) + 2 * pane->fontMetrics().averageCharWidth());
        pane->setAccessibleName(text);
    }
    RefreshLockKeys();
}

void CFrameStatusBar::SetCounts(const QString& text)
{
    counts_->setText(text);
    // A long loop of the page tells its progress without returning to the event loop.
    counts_->repaint();
}

void CFrameStatusBar::RefreshLockKeys()
{
    if (reader_) keys_ = reader_().value_or(SLockKeys{});
    ShowPane(caps_, StringId::capsLockIndicator, keys_.capsLock);
    ShowPane(num_, StringId::numLockIndicator, keys_.numLock);
}

void CFrameStatusBar::ShowPane(QLabel* pane, int textId, bool on)
{
    pane->setText(on ? LoadString(textId) : QString());
}

bool CFrameStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // A lock key changes with a key of ours, or while another program has the keyboard.
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ApplicationActivate) RefreshLockKeys();
    return QStatusBar::eventFilter(watched, event);
}
