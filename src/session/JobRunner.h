#pragma once
// CJobRunner: runs instrument jobs on a worker thread for flows of the
// user-interface thread. A flow awaits a job:
//
//   const bool ok = co_await runner.Run([&lab](CCancelToken& cancel) { ... return true; });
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
// tail; a flow that would rather not queue behind it (and stay
// cancellable) awaits WhenIdle first.
//
// Cancel (any thread) sets the token: the running job stops promptly, and
// so does every later job until ResetCancel. A tail has a token of its own
// that only StopTail and the runner's end set. Destroying the runner
// cancels both and waits for its thread; a flow waiting for it is never
// resumed (its owner destroys it).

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
            : runner_(runner), job_(std::move(job)), tail_(std::move(tail))
        {
        }
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> flow)
        {
            runner_.Start([this, flow, runner = &runner_, alive = runner_.alive_] {
                try {
                    result_.emplace(job_(runner->cancel_));
                } catch (...) {
                    error_ = std::current_exception();
                }
                // Once the flow is resumed this awaiter may be gone: the tail
                // is taken out of it first.
                Tail tail = std::move(tail_);
                const bool background = tail && runner->cancel_.IsCancelled();
                if (tail && !background) runner->RunTail(tail);
                if (background) runner->MarkTailBusy();
                runner->ui_.Post([flow, alive] {
                    if (*alive) flow.resume();
                });
                if (background) runner->RunTailInBackground(tail);
            });
        }
        R await_resume()
        {
            runner_.running_ = false;
            if (error_) std::rethrow_exception(error_);
            return std::move(*result_);
        }

    private:
        CJobRunner& runner_;
        std::function<R(CCancelToken&)> job_;
        Tail tail_;
        std::optional<R> result_;
        std::exception_ptr error_;
    };

    /// Resumes the awaiting flow once no tail runs in the background: true,
    /// or false when Cancel came first.
    class CIdleAwaiter {
    public:
        explicit CIdleAwaiter(CJobRunner& runner) : runner_(runner) {}
        bool await_ready() const noexcept { return !runner_.tailBusy_ || runner_.IsCancelled(); }
        void await_suspend(std::coroutine_handle<> flow) { runner_.idleWaiters_.push_back(flow); }
        bool await_resume() const { return !runner_.IsCancelled(); }

    private:
        CJobRunner& runner_;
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
    /// `co_await` before a flow's first job. User-interface thread.
    CIdleAwaiter WhenIdle() { return CIdleAwaiter(*this); }

    /// Asks the running job (and the following ones) to stop; a flow that
    /// waits in WhenIdle goes on. Any thread.
    void Cancel();
    bool IsCancelled() const { return cancel_.IsCancelled(); }
    /// Lets the next jobs run again; user-interface thread, no job running.
    void ResetCancel() { cancel_.Reset(); }
    /// A job runs right now (its flow waits for it).
    bool IsRunning() const { return running_; }
    /// The tail of a cancelled job still works on the worker.
    /// User-interface thread.
    bool IsTailBusy() const { return tailBusy_; }
    /// Ends the background tail's waiting at its next step (the program
    /// closes). User-interface thread.
    void StopTail();
    /// Called on the user-interface thread each time a background tail has
    /// ended, before the flows waiting for it go on.
    void SetTailEnded(std::function<void()> call) { tailEnded_ = std::move(call); }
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
    void WakeIdleWaiters();

    IUiQueue& ui_;
    CCancelToken cancel_;
    CCancelToken stop_;  // the tails'
    std::atomic<bool> running_{false};
    std::atomic<bool> tailStopped_{false};
    // User-interface thread: a tail goes on in the background, and the
    // flows that wait for its end.
    bool tailBusy_ = false;
    std::vector<std::coroutine_handle<>> idleWaiters_;
    std::function<void()> tailEnded_;

    std::mutex lock_;  // queue_, ending_
    std::condition_variable work_;
    std::deque<std::function<void()>> queue_;
    bool ending_ = false;
    std::thread worker_;
    // Calls queued by the worker check it: false once the runner is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
