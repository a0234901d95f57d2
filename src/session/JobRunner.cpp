#include "session/JobRunner.h"

CJobRunner::~CJobRunner()
{
    Shutdown();
}

void CJobRunner::Shutdown()
{
    *alive_ = false;
    // What the queue holds (a driver to let go, say) may be in use by the
    // running job: it goes only once the worker has stopped.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard guard(lock_);
        ending_ = true;
        dropped.swap(queue_);
    }
    cancel_.Cancel();
    stop_.Cancel();
    work_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void CJobRunner::Detach(std::function<void()> work)
{
    ++jobsOut_;
    Start([this, work = std::move(work), alive = alive_]() mutable {
        work();
        work = nullptr;  // what it held goes before the runner counts as quiet
        ui_.Post([this, alive] {
            if (*alive) JobBack();
        });
    });
}

// After Shutdown nothing runs any more: the body is dropped here, where no
// job can still use what it holds.
void CJobRunner::Start(std::function<void()> body)
{
    {
        std::lock_guard guard(lock_);
        if (ending_) return;
        queue_.push_back(std::move(body));
    }
    work_.notify_all();
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
}

// One worker for every job and tail, in the order they came: a job never
// talks to the instrument while a tail still does.
void CJobRunner::Work()
{
    for (;;) {
        std::function<void()> body;
        {
            std::unique_lock guard(lock_);
            work_.wait(guard, [this] { return ending_ || !queue_.empty(); });
            if (ending_) return;
            body = std::move(queue_.front());
            queue_.pop_front();
        }
        body();
    }
}

void CJobRunner::Cancel()
{
    cancel_.Cancel();
}

void CJobRunner::JobBack()
{
    if (--jobsOut_ == 0 && !tailBusy_ && quiet_) quiet_();
}

void CJobRunner::StopTail()
{
    if (tailBusy_) stop_.Cancel();
}

void CJobRunner::RunTail(const Tail& tail)
{
    try {
        tail(stop_);
    } catch (...) {
        // What a tail owes the instrument is done as far as it can be; a
        // failure there is not the job's.
    }
    if (stop_.IsCancelled()) tailStopped_ = true;
}

// Queued before the job's resumption, so the flow that goes on already
// finds the tail busy.
void CJobRunner::MarkTailBusy()
{
    ui_.Post([this, alive = alive_] {
        if (*alive) tailBusy_ = true;
    });
}

void CJobRunner::RunTailInBackground(const Tail& tail)
{
    RunTail(tail);
    {
        // A stop asked for this tail ends with it (the runner's end keeps it).
        std::lock_guard guard(lock_);
        if (!ending_) stop_.Reset();
    }
    ui_.Post([this, alive = alive_] {
        if (!*alive) return;
        tailBusy_ = false;
        if (jobsOut_ == 0 && quiet_) quiet_();
    });
}
