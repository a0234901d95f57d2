/*
 * CArchiveWorker runs archive jobs one at a time on its own thread, taking them from a queue
 * guarded by mutex_. Serve keeps the last archive open and reuses it while jobs name the same
 * location. Add, Find and Load wrap their call in a job that posts the result back to the worker
 * object's thread. cancel_ is reset before each job, so Cancel reaches only the job that is
 * running.
 */
#include "gui/kit/ArchiveWorker.h"

#include <QMetaObject>

namespace {

using namespace Archive;

bool SameLocation(const SArchiveLocation& a, const SArchiveLocation& b)
{
    // A difference in any of these fields opens a new archive.
    return a.engine == b.engine && a.file == b.file && a.url == b.url && a.password == b.password &&
           a.sslPassword == b.sslPassword && a.tlsTry == b.tlsTry;
}

}  // namespace

CArchiveWorker::CArchiveWorker(QObject* parent) : QObject(parent) {}

CArchiveWorker::~CArchiveWorker()
{
    {
        std::lock_guard lock(mutex_);
        // Under the lock, Serve sees stop_ at its next wait and returns without running the
        // cleared jobs. The cancel interrupts a running job, and the join waits for it to end.
        stop_ = true;
        jobs_.clear();
    }
    cancel_.Cancel();
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void CArchiveWorker::Post(std::function<void()> call)
{
    // The call runs later in the event loop of the thread that owns this object, not on the worker
    // thread.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void CArchiveWorker::Queue(const SArchiveLocation& location, FJob work)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({location, std::move(work)});
    }
    // The thread starts with the first job.
    if (!thread_.joinable()) thread_ = std::thread([this] { Serve(); });
    wake_.notify_one();
}

void CArchiveWorker::Serve()
{
    std::unique_ptr<CArchive> archive;
    SArchiveLocation openAt;
    for (;;) {
        SJob job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            running_ = true;
            // Resetting the token here keeps a Cancel aimed at an earlier job from stopping this
            // one.
            cancel_.Reset();
        }
        SArchiveError opened;
        if (!archive || !SameLocation(openAt, job.location)) {
            archive.reset();
            SArchiveOptions options;
            options.cancel = &cancel_;
            archive = CArchive::Open(job.location, options, opened);
            openAt = job.location;
        }
        // A connection that broke is not used again: the next job connects anew.
        if (job.work(archive.get(), opened) == NArchiveError::connection) archive.reset();
        std::lock_guard lock(mutex_);
        running_ = false;
    }
}

void CArchiveWorker::Add(const SArchiveLocation& location, std::vector<SArchiveEntry> entries,
                         const SArchiveSource& source, FProgress progress, FAdded done)
{
    // The list is held in one shared block, so copies of the job's function don't copy the
    // entries.
    auto shared = std::make_shared<std::vector<SArchiveEntry>>(std::move(entries));
    Queue(location, [this, shared, source, progress, done](CArchive* archive, const SArchiveError& opened) {
        SAddResult result;
        SArchiveError error = opened;
        int shown = -1;
        if (archive)
            error = archive->Add(*shared, source, result, [&](int n, int total) {
                // Progress is posted only when the permille value changes. Example: 5 of 5000
                // gives 1, while 1 to 4 of 5000 all give 0 and post once.
                const int permille = total > 0 ? static_cast<int>(1000LL * n / total) : 1000;
                if (permille == shown || !progress) return;
                shown = permille;
                Post([progress, n, total] { progress(n, total); });
            });
        Post([done, result, error] { done(result, error); });
        return error.code;
    });
}

void CArchiveWorker::Find(const SArchiveLocation& location, const SArchiveFilter& filter, FFound done)
{
    Queue(location, [this, filter, done](CArchive* archive, const SArchiveError& opened) {
        auto records = std::make_shared<std::vector<SArchiveRecord>>();
        SArchiveError error = opened;
        if (archive) error = archive->Find(filter, *records);
        Post([done, records, error] { done(std::move(*records), error); });
        return error.code;
    });
}

void CArchiveWorker::Load(const SArchiveLocation& location, std::vector<std::int64_t> ids, FLoaded done)
{
    Queue(location, [this, ids = std::move(ids), done](CArchive* archive, const SArchiveError& opened) {
        // The object lives in a shared_ptr so that the posted call, which must be copyable, can
        // carry it and move it out.
        auto objects = std::make_shared<std::unique_ptr<CSonarkData>>(std::make_unique<CSonarkData>());
        SArchiveError error = opened;
        if (archive) error = archive->LoadObjects(ids, **objects);
        Post([done, objects, error] { done(std::move(*objects), error); });
        return error.code;
    });
}

void CArchiveWorker::Cancel()
{
    std::lock_guard lock(mutex_);
    jobs_.clear();
    // Waiting jobs are dropped without calling their callbacks. A running job is only asked to
    // stop and still posts its done call.
    if (running_) cancel_.Cancel();
}

bool CArchiveWorker::IsBusy() const
{
    std::lock_guard lock(mutex_);
    return running_ || !jobs_.empty();
}
