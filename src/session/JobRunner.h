#pragma once
// CJobRunner: runs instrument jobs on a worker thread for flows of the
// user-interface thread. A flow awaits a job:
//
//   auto job = runner.Run([lab](CCancelToken& cancel) { ... return true; });
//   const bool ok = co_await job;
//
// The job gets the runner's cancel token; its result is handed back by
// resuming the flow through the IUiQueue, so the flow continues on the
// user-interface thread. One job at a time: a flow awaits each job before
// it starts the next, and the user-interface thread does not touch what a
// running job uses (the driver) meanwhile.
//
// A job may have a tail: work owed to the instrument once the job is over
// (setting the link back, say). The tail runs on the worker before the
// result is handed back; after a cancel the flow gets its result at once
// and the tail goes on in the background, since a cancel must give the
// user control back while the instrument may still be sending. Jobs run
// in order on one worker, so a job started meanwhile runs only after the
// tail; a flow that would rather not queue behind it waits until the
// runner is quiet (IsQuiet, SetQuiet).
//
// Cancel (any thread) sets the token: the running job stops promptly, and
// so does every later job until ResetCancel. A tail has a token of its own
// that only StopTail and the runner's end set. Destroying the runner
// cancels both and waits for its thread; a flow waiting for it is never
// resumed (its owner destroys it). A flow may also be destroyed while its
// job runs: the job ends on the worker (cancel it to make that prompt),
// the next job waits for it, and the flow is not resumed.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/CancelToken.h"
#include "session/Task.h"
#include "session/UiQueue.h"

class CJobRunner {
public:
    using Tail = std::function<void(CCancelToken& stop)>;

    explicit CJobRunner(IUiQueue& ui) : ui_(ui) {}
    ~CJobRunner();
    CJobRunner(const CJobRunner&) = delete;
    CJobRunner& operator=(const CJobRunner&) = delete;

    template <class R>
    class CAwaiter {
    public:
        CAwaiter(CJobRunner& runner, std::function<R(CCancelToken&)> job, Tail tail)
            : runner_(runner), state_(std::make_shared<SState>())
        {
            state_->job = std::move(job);
            state_->tail = std::move(tail);
        }
        // The flow that awaits goes away (its task is destroyed): a job still
        // on the worker finishes there, and nobody is resumed.
        ~CAwaiter()
        {
            if (state_) state_->abandoned = true;
        }
        CAwaiter(CAwaiter&&) = default;
        CAwaiter(const CAwaiter&) = delete;
        CAwaiter& operator=(const CAwaiter&) = delete;
        CAwaiter& operator=(CAwaiter&&) = delete;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> flow)
        {
            ++runner_.jobsOut_;
            runner_.Start([state = state_, flow, runner = &runner_, alive = runner_.alive_] {
                try {
                    state->result.emplace(state->job(runner->cancel_));
                } catch (...) {
                    state->error = std::current_exception();
                }
                Tail tail = std::move(state->tail);
                const bool background = tail && runner->cancel_.IsCancelled();
                if (tail && !background) runner->RunTail(tail);
                if (background) runner->MarkTailBusy();
                runner->ui_.Post([state, flow, runner, alive] {
                    if (!*alive) return;
                    if (state->abandoned) return runner->JobBack();
                    --runner->jobsOut_;
                    flow.resume();
                });
                if (background) runner->RunTailInBackground(tail);
            });
        }
        R await_resume()
        {
            if (state_->error) std::rethrow_exception(state_->error);
            return std::move(*state_->result);
        }

    private:
        // Shared with the worker, which may outlive the awaiting flow.
        struct SState {
            std::function<R(CCancelToken&)> job;
            Tail tail;
            std::optional<R> result;
            std::exception_ptr error;
            bool abandoned = false;  // user-interface thread
        };
        CJobRunner& runner_;
        std::shared_ptr<SState> state_;
    };

    /// The job to run on the worker; `co_await` the result. User-interface thread.
    template <class Job>
    auto Run(Job job)
    {
        using R = std::invoke_result_t<Job&, CCancelToken&>;
        return CAwaiter<R>(*this, std::function<R(CCancelToken&)>(std::move(job)), Tail());
    }
    /// The job and its tail (see above).
    template <class Job>
    auto Run(Job job, Tail tail)
    {
        using R = std::invoke_result_t<Job&, CCancelToken&>;
        return CAwaiter<R>(*this, std::function<R(CCancelToken&)>(std::move(job)), std::move(tail));
    }
    /// Asks the running job (and the following ones) to stop. Any thread.
    void Cancel();
    bool IsCancelled() const { return cancel_.IsCancelled(); }
    /// Lets the next jobs run again; user-interface thread, no job running.
    void ResetCancel() { cancel_.Reset(); }
    /// A job runs or waits on the worker (also one whose flow went away).
    /// User-interface thread.
    bool IsRunning() const { return jobsOut_ > 0; }
    /// Runs `work` on the worker after the jobs queued before it; nothing
    /// is reported back, but the runner is not quiet before it has ended.
    /// What it holds is destroyed on the worker too (or after the worker
    /// stopped). User-interface thread.
    void Detach(std::function<void()> work);
    /// The tail of a cancelled job still works on the worker.
    /// User-interface thread.
    bool IsTailBusy() const { return tailBusy_; }
    /// Ends the background tail's waiting at its next step (the program
    /// closes). User-interface thread.
    void StopTail();
    /// No job is out and no tail runs in the background. User-interface thread.
    bool IsQuiet() const { return jobsOut_ == 0 && !tailBusy_; }
    /// Called on the user-interface thread each time work in the background
    /// (a tail after a cancel, a job whose flow went away, detached work)
    /// has ended and no job is out; a flow whose job comes back goes on
    /// instead.
    void SetQuiet(std::function<void()> call) { quiet_ = std::move(call); }
    /// Whether a tail was stopped (StopTail, Shutdown) before it was done,
    /// since the last call; clears it. User-interface thread, no job running.
    bool TakeTailStopped() { return tailStopped_.exchange(false); }
    /// What the destructor does, earlier: stops the job and the tail and
    /// waits for the worker. Nothing runs afterwards. User-interface thread.
    void Shutdown();

private:
    void Start(std::function<void()> body);
    void Work();
    void RunTail(const Tail& tail);
    void MarkTailBusy();
    void RunTailInBackground(const Tail& tail);
    /// A job was handed back (user-interface thread).
    void JobBack();

    IUiQueue& ui_;
    CCancelToken cancel_;
    CCancelToken stop_;  // the tails'
    int jobsOut_ = 0;  // user-interface thread: jobs not yet handed back
    std::atomic<bool> tailStopped_{false};
    // User-interface thread: a tail goes on in the background; who hears
    // that the runner became quiet.
    bool tailBusy_ = false;
    std::function<void()> quiet_;

    std::mutex lock_;  // queue_, ending_
    std::condition_variable work_;
    std::deque<std::function<void()>> queue_;
    bool ending_ = false;
    std::thread worker_;
    // Calls queued by the worker check it: false once the runner is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
