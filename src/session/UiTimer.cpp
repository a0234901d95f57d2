/*
 * Each Start posts a delayed call that checks, when it runs, whether it is still the shot to fire.
 */
#include "session/UiTimer.h"

#include "session/UiQueue.h"

CUiTimer::CUiTimer(IUiQueue& queue, std::function<void()> shot) : queue_(queue), shot_(std::move(shot)) {}

void CUiTimer::Start(std::chrono::milliseconds delay)
{
    const unsigned armed = ++generation_;
    active_ = true;
    queue_.PostAfter(delay, [this, armed, alive = alive_] {
        // A later Start or Stop bumps generation_, so an older shot returns. The alive token
        // guards a destroyed timer.
        if (!*alive || armed != generation_ || !active_) return;
        active_ = false;
        shot_();
    });
}

void CUiTimer::Stop()
{
    ++generation_;
    active_ = false;
}
