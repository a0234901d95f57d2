/*
 * Runs each check on its own thread. Start gives a running check the grace wait on the condition
 * variable, then Stop sets the abort flag, joins the thread and drops its State before a new State
 * and thread are made.
 */
#include "update/BackgroundCheck.h"

namespace Update {

void CBackgroundCheck::Start(Job job, std::chrono::milliseconds grace)
{
    if (state_) {
        std::unique_lock lock(state_->mutex);
        state_->finished.wait_for(lock, grace, [this] { return state_->done; });
    }
    Stop();
    state_ = std::make_unique<State>();
    // The thread holds a raw State pointer, which stays valid because Stop joins the thread before
    // state_ is reset.
    thread_ = std::thread([state = state_.get(), job = std::move(job)] {
        try {
            job(state->abort);
        } catch (...) {
            // A check that fails this way reports nothing, like an unreachable server.
        }
        std::lock_guard lock(state->mutex);
        state->done = true;
        state->finished.notify_all();
    });
}

void CBackgroundCheck::Stop()
{
    if (!state_) return;
    state_->abort = true;
    if (thread_.joinable()) thread_.join();
    state_.reset();
}

void CBackgroundCheck::RequestStop()
{
    if (state_) state_->abort = true;
}

bool CBackgroundCheck::IsRunning() const
{
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return !state_->done;
}

}  // namespace Update
