/*
 * Runs each posted call later, on this object's thread, through its event loop.
 */
#include "app/QtUiQueue.h"

void CQtUiQueue::Post(std::function<void()> call)
{
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}
