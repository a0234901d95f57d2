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
// Cancel (any thread) sets the token: the running job stops promptly, and
// so does every later job until ResetCancel. Destroying the runner cancels
// a running job and waits for its thread; a flow waiting for it is never
// resumed (its owner destroys it).

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "base/CancelToken.h"
#include "session/Task.h"
#include "session/UiQueue.h"

class CJobRunner {
public:
    explicit CJobRunner(IUiQueue& ui) : ui_(ui) {}
    ~CJobRunner();
    CJobRunner(const CJobRunner&) = delete;
    CJobRunner& operator=(const CJobRunner&) = delete;

    template <class R>
    class CAwaiter {
    public:
        CAwaiter(CJobRunner& runner, std::function<R(CCancelToken&)> job) : runner_(runner), job_(std::move(job)) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> flow)
        {
            runner_.Start([this, flow, alive = runner_.alive_] {
                try {
                    result_.emplace(job_(runner_.cancel_));
                } catch (...) {
                    error_ = std::current_exception();
                }
                runner_.ui_.Post([flow, alive] {
                    if (*alive) flow.resume();
                });
            });
        }
        R await_resume()
        {
            runner_.Join();
            if (error_) std::rethrow_exception(error_);
            return std::move(*result_);
        }

    private:
        CJobRunner& runner_;
        std::function<R(CCancelToken&)> job_;
        std::optional<R> result_;
        std::exception_ptr error_;
    };

    /// The job to run on the worker; `co_await` the result. User-interface thread.
    template <class Job>
    auto Run(Job job)
    {
        using R = std::invoke_result_t<Job&, CCancelToken&>;
        return CAwaiter<R>(*this, std::function<R(CCancelToken&)>(std::move(job)));
    }

    /// Asks the running job (and the following ones) to stop. Any thread.
    void Cancel() { cancel_.Cancel(); }
    bool IsCancelled() const { return cancel_.IsCancelled(); }
    /// Lets the next jobs run again; user-interface thread, no job running.
    void ResetCancel() { cancel_.Reset(); }
    /// A job runs right now (its flow waits for it).
    bool IsRunning() const { return running_; }

private:
    void Start(std::function<void()> body);
    void Join();

    IUiQueue& ui_;
    CCancelToken cancel_;
    std::thread worker_;
    std::atomic<bool> running_{false};
    // Resumptions queued by a job check it: false once the runner is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
