/*
 * Builds a caption-less progress panel and keeps it centred over the frame through an event filter
 * on the frame's moves and resizes. ShowProgress(true) resets the bar, count and Cancel before
 * each transfer, and the setters update them. Cancel and Escape both end in reject, which emits
 * cancelRequested once per showing and leaves hiding to ShowProgress(false).
 */
#include "gui/kit/ProgressWindow.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Text.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

constexpr int kDialogId = 1060;
constexpr int kBarId = 1063;
constexpr int kTextId = 1075;
constexpr int kCancelId = 2;
constexpr int kRange = 1000;
constexpr int kMinimumWidth = 380;

}  // namespace

CProgressWindow::CProgressWindow(QWidget* frame)
    : QDialog(frame, Qt::Dialog | Qt::FramelessWindowHint), frame_(frame)
{
    NameWindow(this, kDialogId);
    setAccessibleName(PlainLabel(LoadString(StringId::pleaseWaitDownloading)));
    setModal(false);

    // Without a caption the panel draws its own border.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    outer->addWidget(panel);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 14, 16, 12);
    text_ = new QLabel(LoadString(StringId::pleaseWaitDownloading), panel);
    text_->setAlignment(Qt::AlignCenter);
    NameControl(text_, kTextId, text_->text());
    layout->addWidget(text_);

    // A line of its own, kept while empty, so that the panel does not grow
    // when the first object arrives.
    count_ = new QLabel(panel);
    count_->setAlignment(Qt::AlignCenter);
    count_->setMinimumHeight(count_->fontMetrics().height());
    count_->setObjectName(QStringLiteral("objectCount"));
    layout->addWidget(count_);

    bar_ = new QProgressBar(panel);
    bar_->setRange(0, kRange);
    bar_->setTextVisible(false);
    // The bar takes the message text as its accessible name because it has no label of its own.
    NameControl(bar_, kBarId, text_->text());
    layout->addWidget(bar_);

    cancel_ = new QPushButton(LoadString(StringId::cancel), panel);
    NameControl(cancel_, kCancelId, cancel_->text());
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    connect(cancel_, &QPushButton::clicked, this, &CProgressWindow::reject);

    setMinimumWidth(kMinimumWidth);
    // The filter stays on the frame for this window's whole life; eventFilter ignores the frame's
    // events while hidden.
    frame_->installEventFilter(this);
}

void CProgressWindow::ShowProgress(bool show)
{
    if (!show) {
        hide();
        return;
    }
    bar_->setValue(0);
    count_->clear();
    cancel_->setEnabled(true);
    // adjustSize comes before Centre, so the centring uses the size of the refreshed contents.
    adjustSize();
    Centre();
    this->show();
    raise();
    cancel_->setFocus();
}

void CProgressWindow::SetProgress(int permille)
{
    // Out-of-range values are pinned: 1200 shows as 1000, and -5 as 0.
    bar_->setValue(std::clamp(permille, 0, kRange));
}

void CProgressWindow::SetObjectsArrived(int arrived, int expected)
{
    // An expected count of 0 or less leaves the line blank rather than showing a count out of 0.
    if (expected <= 0) {
        count_->clear();
        return;
    }
    count_->setText(ToQString(Text::Format(FromQString(LoadString(StringId::objectOfObjects)), {arrived, expected})));
}

int CProgressWindow::Position() const
{
    return bar_->value();
}

void CProgressWindow::reject()
{
    // The window stays until the flow has stopped and hides it; a second
    // press has nothing more to ask.
    if (!isVisible() || !cancel_->isEnabled()) return;
    cancel_->setEnabled(false);
    Q_EMIT cancelRequested();
}

bool CProgressWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == frame_ && isVisible() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        Centre();
    // Passing the event on lets the frame handle its own move or resize as usual.
    return QDialog::eventFilter(watched, event);
}

void CProgressWindow::Centre()
{
    const QRect area = frame_->frameGeometry();
    // Aligns the centres: with the frame's outer rectangle centred at (600, 400) and this window
    // 380 by 120, rect().center() is (189, 59), so it moves to (411, 341).
    move(area.center() - rect().center());
}
