#pragma once
// CTask<T>: a flow of the user-interface thread that waits for instrument
// jobs without blocking that thread. A flow is a coroutine: it runs on the
// user-interface thread up to a `co_await` of a job (see CJobRunner), the
// job runs on a worker, and the flow resumes on the user-interface thread
// through the front end's queue (IUiQueue) when the job is done.
//
//   CTask<NFlowResult> CInstrumentFlows::Download(bool append) { ...
//       auto result = co_await jobs_.Run(...);  ... co_return NFlowResult::done; }
//
// Await named objects only (`auto job = jobs_.Run(...); auto r = co_await
// job;`): GCC 12 destroys some temporaries of a `co_await` expression twice
// when the coroutine suspends inside it.
//
// A task starts only when it is awaited by another task or Start()ed; the
// CTask object owns the coroutine, so destroying it destroys a flow that
// waits (nothing of it runs afterwards). Exceptions leave the task where it
// is awaited, or from Result(). One thread: the user-interface thread.

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace TaskDetail {

struct SPromiseBase {
    std::coroutine_handle<> continuation;
    std::function<void()> onDone;  // a started top-level task only
    std::exception_ptr error;

    struct SFinal {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept
        {
            SPromiseBase& p = self.promise();
            if (p.continuation) return p.continuation;
            if (p.onDone) p.onDone();
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    SFinal final_suspend() const noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};

template <class T>
struct SPromise : SPromiseBase {
    std::optional<T> value;
    void return_value(T v) { value = std::move(v); }
    T Take()
    {
        if (error) std::rethrow_exception(error);
        return std::move(*value);
    }
};

template <>
struct SPromise<void> : SPromiseBase {
    void return_void() const noexcept {}
    void Take() const
    {
        if (error) std::rethrow_exception(error);
    }
};

}  // namespace TaskDetail

template <class T = void>
class [[nodiscard]] CTask {
public:
    struct promise_type : TaskDetail::SPromise<T> {
        CTask get_return_object() { return CTask(Handle::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    CTask(CTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    CTask& operator=(CTask&& other) noexcept
    {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;
    ~CTask()
    {
        if (handle_) handle_.destroy();
    }

    /// Runs a top-level task up to its first wait; `onDone` is called (on
    /// this thread) when it has finished. Start once.
    void Start(std::function<void()> onDone = {})
    {
        handle_.promise().onDone = std::move(onDone);
        handle_.resume();
    }
    bool IsDone() const { return handle_ && handle_.done(); }
    /// The value of a finished task (rethrows its exception).
    T Result() { return handle_.promise().Take(); }

    // Awaiting a task from another task.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept
    {
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    T await_resume() { return handle_.promise().Take(); }

private:
    explicit CTask(Handle handle) : handle_(handle) {}
    Handle handle_;
};
