/*
 * Implements IUiQueue through Qt's event loop, with this object as the context that decides which
 * thread runs the calls.
 */
#include "gui/kit/QtUiQueue.h"

#include <QTimer>

void CQtUiQueue::Post(std::function<void()> call)
{
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void CQtUiQueue::PostAfter(std::chrono::milliseconds delay, std::function<void()> call)
{
    QTimer::singleShot(delay, Qt::PreciseTimer, this, std::move(call));
}
