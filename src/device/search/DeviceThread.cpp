#include "device/search/DeviceThread.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/Text.h"
#include "device/lab/SonarkLabDevice.h"
#include "device/search/EventGroup.h"
#include "device/search/SearchJob.h"
#include "device/search/SearchPort.h"

namespace Device {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

enum NEvent : unsigned { evStop = 1, evJob = 2, evIdle = 4, evEnded = 8 };

// How often a waiting canceller aborts the searched port again: an abort
// reaches only a transfer that waits at that moment.
constexpr milliseconds kAbortSlice(100);
constexpr int kStopWaitMs = 2000;
// How much longer a stop keeps aborting before it leaves a worker that does
// not return (one held up in a callback) to itself.
constexpr milliseconds kStopGiveUp(3000);
constexpr char16_t kUnhandledText[] = u"Unhandled exception in Device Thread.";

struct SWorker {
    std::thread thread;
    std::atomic<bool> retired{false};  // cancelled for good; ends after its job
    std::atomic<bool> ended{false};
    bool running = false;              // a job is taken and not finished (under the lock)
    CActivePort port;
};
using WorkerPtr = std::shared_ptr<SWorker>;

struct SJobEntry {
    CCallback* callback = nullptr;  // not owned
    SSearchRequest request;
};

class CDeviceThread {
public:
    ~CDeviceThread();

    bool Start();
    bool Stop();
    bool Submit(CCallback* callback, const SSearchRequest* request);
    void Cancel(int waitMs);
    void ResetCancel()
    {
        std::lock_guard guard(lock_);
        cancel_ = false;
    }
    bool IsCancelled()
    {
        std::lock_guard guard(lock_);
        return cancel_;
    }
    void SetSink(DeviceThreadErrorSink sink)
    {
        std::lock_guard guard(sinkLock_);
        sink_ = std::move(sink);
    }

private:
    bool CreateWorkerLocked();
    void ReapLocked();
    bool IdleLocked(const SWorker& w) const { return w.ended || (jobs_.empty() && !w.running); }
    void AbortPorts();
    void Main(const WorkerPtr& self);
    bool RunQueuedJobs(SWorker& self);
    void RunJob(const SJobEntry& job, SWorker& self);
    void Report(const std::u16string& text);

    std::recursive_mutex lock_;  // the job list, the cancel flag and the workers
    bool cancel_ = false;
    std::deque<SJobEntry> jobs_;
    WorkerPtr current_;
    std::vector<WorkerPtr> retired_;
    CEventGroup events_;
    std::mutex sinkLock_;
    DeviceThreadErrorSink sink_;
};

CDeviceThread& Thread()
{
    static CDeviceThread thread;
    return thread;
}

// Program exit: a worker that still does not return after the stop is
// detached, since joining it would hang the exit and destroying a joinable
// thread aborts; the system closes its port when the process ends.
CDeviceThread::~CDeviceThread()
{
    if (Stop()) return;
    std::lock_guard guard(lock_);
    for (const WorkerPtr& w : retired_)
        if (w->thread.joinable()) w->thread.detach();
    retired_.clear();
}

bool CDeviceThread::CreateWorkerLocked()
{
    auto worker = std::make_shared<SWorker>();
    events_.Reset(evStop);
    try {
        worker->thread = std::thread([this, worker] { Main(worker); });
    } catch (const std::system_error&) {
        return false;
    }
    current_ = std::move(worker);
    return true;
}

void CDeviceThread::ReapLocked()
{
    for (auto it = retired_.begin(); it != retired_.end();) {
        if ((*it)->ended) {
            if ((*it)->thread.joinable()) (*it)->thread.join();
            it = retired_.erase(it);
        } else {
            ++it;
        }
    }
    if (current_ && current_->ended) {
        if (current_->thread.joinable()) current_->thread.join();
        current_.reset();
    }
}

bool CDeviceThread::Start()
{
    std::lock_guard guard(lock_);
    jobs_.clear();
    ReapLocked();
    events_.Assign(evIdle);
    return current_ ? true : CreateWorkerLocked();
}

bool CDeviceThread::Submit(CCallback* callback, const SSearchRequest* request)
{
    if (!callback || !request) return false;
    std::lock_guard guard(lock_);
    ReapLocked();
    if (!current_ && !CreateWorkerLocked()) return false;
    jobs_.push_back(SJobEntry{callback, *request});
    events_.Set(evJob);
    return true;
}

void CDeviceThread::AbortPorts()
{
    std::lock_guard guard(lock_);
    if (current_) current_->port.Abort();
    for (const WorkerPtr& w : retired_) w->port.Abort();
}

void CDeviceThread::Cancel(int waitMs)
{
    WorkerPtr worker;
    bool cancelled = false;
    {
        std::lock_guard guard(lock_);
        worker = current_;
        if (!worker || worker->ended) {
            jobs_.clear();  // nobody would run them
        } else if (!IdleLocked(*worker)) {
            cancel_ = true;
            cancelled = true;
        }
    }
    // Nothing was cancelled: a port shown meanwhile belongs to a search
    // that started after this cancel and must not be disturbed.
    if (!cancelled) return;
    AbortPorts();
    if (waitMs <= 0) return;
    const auto deadline = Clock::now() + milliseconds(waitMs);
    for (;;) {
        {
            std::lock_guard guard(lock_);
            if (IdleLocked(*worker)) return;
        }
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left <= milliseconds(0)) break;
        events_.WaitAny(evIdle, std::min(left, kAbortSlice));
        AbortPorts();
    }
    // Still busy: retire the worker instead of killing it. It owns its port
    // until its cancelled job returns; the next search gets a fresh worker.
    std::lock_guard guard(lock_);
    if (current_ == worker && !IdleLocked(*worker)) {
        jobs_.clear();  // cancelled with the worker; its successor must not run them
        worker->retired = true;
        retired_.push_back(worker);
        current_.reset();
    }
}

bool CDeviceThread::Stop()
{
    std::vector<WorkerPtr> workers;
    {
        std::lock_guard guard(lock_);
        if (current_) workers.push_back(current_);
        workers.insert(workers.end(), retired_.begin(), retired_.end());
        for (const WorkerPtr& w : workers) w->retired = true;
        current_.reset();
        retired_.clear();
        jobs_.clear();
        events_.Set(evStop);
    }
    const auto allEnded = [&] {
        for (const WorkerPtr& w : workers)
            if (!w->ended) return false;
        return true;
    };
    const auto abortAll = [&] {
        for (const WorkerPtr& w : workers) w->port.Abort();
    };
    const auto deadline = Clock::now() + milliseconds(kStopWaitMs);
    const auto giveUp = deadline + kStopGiveUp;
    bool inTime = true;
    while (!allEnded()) {
        abortAll();
        const auto now = Clock::now();
        if (now >= giveUp) break;
        if (now >= deadline) inTime = false;
        // Past the wait the transfers are still aborted in slices for a
        // while, since a worker may be about to let go of its port.
        const auto left = std::chrono::duration_cast<milliseconds>((inTime ? deadline : giveUp) - now);
        events_.WaitAny(evEnded, std::min(left, kAbortSlice));
        events_.Reset(evEnded);
    }
    // A worker that does not return is not joined: it stays retired, keeps
    // its port until it comes back, and is joined by a later start, search
    // or stop.
    std::vector<WorkerPtr> running;
    for (const WorkerPtr& w : workers) {
        if (!w->ended) running.push_back(w);
        else if (w->thread.joinable()) w->thread.join();
    }
    std::lock_guard guard(lock_);
    retired_.insert(retired_.end(), running.begin(), running.end());
    events_.Assign(0);
    return inTime && running.empty();
}

void CDeviceThread::Main(const WorkerPtr& self)
{
    try {
        for (;;) {
            {
                std::lock_guard guard(lock_);
                if (self->retired) break;
                cancel_ = false;
                events_.Set(evIdle);
            }
            const unsigned got = events_.WaitAny(evStop | evJob);
            if (self->retired) break;
            events_.Reset(evIdle);
            if ((got & evStop) != 0) break;
            events_.Reset(evJob);
            if (!RunQueuedJobs(*self)) break;
        }
    } catch (...) {
        {
            // This worker ends; searches queued meanwhile or from the report
            // go to a fresh worker. It counts as ended only after the report.
            std::lock_guard guard(lock_);
            self->running = false;
            self->retired = true;
            if (current_ == self) {
                retired_.push_back(self);
                current_.reset();
                if (!jobs_.empty()) CreateWorkerLocked();
            }
        }
        Report(kUnhandledText);
    }
    self->ended = true;
    events_.Set(evEnded);
}

bool CDeviceThread::RunQueuedJobs(SWorker& self)
{
    for (;;) {
        SJobEntry job;
        {
            std::lock_guard guard(lock_);
            if (self.retired) return false;
            if (cancel_) {
                jobs_.clear();
                return true;
            }
            if (jobs_.empty()) return true;
            job = jobs_.front();
            jobs_.pop_front();
            self.running = true;
        }
        RunJob(job, self);
        std::lock_guard guard(lock_);
        self.running = false;
        if (self.retired) return false;
        if (cancel_) jobs_.clear();
    }
}

void CDeviceThread::RunJob(const SJobEntry& job, SWorker& self)
{
    if (!job.callback) return;
    const std::function<bool()> cancelled = [this, &self] { return self.retired || IsCancelled(); };
    RunSearch(*job.callback, job.request, cancelled, self.port);
}

void CDeviceThread::Report(const std::u16string& text)
{
    DeviceThreadErrorSink sink;
    {
        std::lock_guard guard(sinkLock_);
        sink = sink_;
    }
    if (sink) sink(text);
    else std::fprintf(stderr, "%s\n", Text::ToUtf8(text).c_str());
}

}  // namespace

SSearchRequest SerialSearch(int port)
{
    SSearchRequest request;
    request.searchAll = port <= 0;
    request.port = port > 0 ? port : 1;
    request.stopAtFirst = true;
    return request;
}

bool StartDeviceThread()
{
    return Thread().Start();
}

bool StopDeviceThread()
{
    return Thread().Stop();
}

bool SubmitSearch(CCallback* callback, const SSearchRequest* request)
{
    return Thread().Submit(callback, request);
}

void CancelJobs(int waitMs)
{
    Thread().Cancel(waitMs);
}

void ResetCancel()
{
    Thread().ResetCancel();
}

bool IsCancelled()
{
    return Thread().IsCancelled();
}

std::unique_ptr<CZvDevice> CreateDriver(int type)
{
    if (type == typeSonarkLab) return std::make_unique<CSonarkLabDevice>();
    return nullptr;
}

const char16_t* GetTypeName(int type)
{
    return type == typeSonarkLab ? u"Sonark Lab" : nullptr;
}

void SetDeviceThreadErrorSink(DeviceThreadErrorSink sink)
{
    Thread().SetSink(std::move(sink));
}

}  // namespace Device
