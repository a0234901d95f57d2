#pragma once
// The core's queue to the user-interface thread over Qt's event loop: a
// call posted from any thread runs later on the thread of this object (the
// user-interface thread), in posting order; a delayed call through a
// single-shot timer of that thread.

#include <QObject>

#include "session/UiQueue.h"

class CQtUiQueue : public QObject, public IUiQueue {
    Q_OBJECT
public:
    explicit CQtUiQueue(QObject* parent = nullptr) : QObject(parent) {}
    void Post(std::function<void()> call) override;
    void PostAfter(std::chrono::milliseconds delay, std::function<void()> call) override;
};
