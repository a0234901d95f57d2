#pragma once
// CArchiveWorker: the desktop program's way to the measurement archive
// without the user-interface thread ever waiting on the database.
//
// Threads: one worker thread of its own, started with the first job, runs
// the jobs one after the other in the order they were given. The archive is
// opened there (and opened again when a job names another location) and
// closed there when the worker ends. Every job reports back through a
// queued call to this object, so its callback runs on the user-interface
// thread, and only while this object lives. Cancel stops the running job
// between objects (and SQLite's waits, PostgreSQL's statements) and drops
// the jobs not started; the destructor cancels and joins the thread, which
// ends soon after (a connection being made ends within its time limit).
//
// Jobs and callbacks are given on the user-interface thread.

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "archive/Archive.h"
#include "base/CancelToken.h"
#include "data/SonarkData.h"

class CArchiveWorker : public QObject {
    Q_OBJECT
public:
    using FAdded = std::function<void(const Archive::SAddResult& result, const Archive::SArchiveError& error)>;
    using FProgress = std::function<void(int done, int total)>;
    using FFound = std::function<void(std::vector<Archive::SArchiveRecord> records, const Archive::SArchiveError& error)>;
    using FLoaded = std::function<void(std::unique_ptr<CSonarkData> objects, const Archive::SArchiveError& error)>;

    explicit CArchiveWorker(QObject* parent = nullptr);
    /// Cancels the running job and waits for the thread.
    ~CArchiveWorker() override;

    /// Adds the entries (read by the caller on this thread); `progress` gets
    /// the entries done now and then, `done` the outcome.
    void Add(const Archive::SArchiveLocation& location, std::vector<Archive::SArchiveEntry> entries,
             const Archive::SArchiveSource& source, FProgress progress, FAdded done);
    /// Finds the records `filter` lets through.
    void Find(const Archive::SArchiveLocation& location, const Archive::SArchiveFilter& filter, FFound done);
    /// Reads the objects of the records `ids`, in that order.
    void Load(const Archive::SArchiveLocation& location, std::vector<std::int64_t> ids, FLoaded done);

    /// Stops the running job (it reports "stopped") and drops the waiting ones.
    void Cancel();
    /// A job runs or waits.
    bool IsBusy() const;

private:
    /// A job's work on the worker; returns how it ended.
    using FJob = std::function<Archive::NArchiveError(Archive::CArchive* archive, const Archive::SArchiveError& opened)>;
    struct SJob {
        Archive::SArchiveLocation location;
        FJob work;
    };

    void Queue(const Archive::SArchiveLocation& location, FJob work);
    void Serve();
    /// Runs `call` on the user-interface thread, while this object lives.
    void Post(std::function<void()> call);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<SJob> jobs_;
    bool running_ = false;  // a job has been taken and has not ended
    bool stop_ = false;
    CCancelToken cancel_;
    std::thread thread_;
};
