#pragma once
// CArchive: the measurement archive, on SQLite or PostgreSQL through one
// code path (ArchiveDb.h). It adds objects (each one record; see
// ArchiveRecord.h for identity and revisions), finds records, reads the
// objects of records back as they were archived, and says what it holds.
//
// An add runs in one transaction: it stores every entry or, when anything
// fails (the database is locked beyond the wait, may not be written, the
// connection breaks, the caller cancels), nothing, and says why. Two
// programs adding at the same time lose nothing: on SQLite writers take
// turns; on PostgreSQL the entries are taken in the order of their identity
// and a measurement's row is locked while its next revision is numbered,
// and work that met another writer's (a serialization failure or deadlock)
// is run again.
//
// Objects are packed (waveforms compressed, digests taken) on helper
// threads a few blocks ahead of the thread that stores them
// (PackPipeline.h); the database is used by the caller's thread alone.
//
// Errors are values: every operation returns an SArchiveError whose
// message (from the string table) names the archive without a password and
// says why. One thread at a time uses an archive: open it on the thread
// that will use it (the desktop program's worker, the command line's main
// thread).

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "archive/ArchiveDb.h"
#include "archive/ArchiveLocation.h"
#include "archive/ArchiveRecord.h"

class CCancelToken;
class CSonarkData;

namespace Archive {

struct SPreparedEntry;

enum class NArchiveError : std::uint8_t {
    none,
    cannotOpen,   // no such file or server, refused log-in or TLS, not an archive
    busy,         // another program held it beyond the wait
    readOnly,     // it may not be written here
    connection,   // the connection broke
    newerSchema,  // a newer program's archive
    cancelled,    // the caller stopped the work
    damaged,      // an archived object could not be read back
    failed,       // any other failure; the message says which
};

struct SArchiveError {
    NArchiveError code = NArchiveError::none;
    std::u16string message;

    explicit operator bool() const { return code != NArchiveError::none; }
};

struct SArchiveOptions {
    /// How long an add waits while another program writes.
    std::chrono::milliseconds busyWait{std::chrono::seconds(30)};
    /// Stops a running add, find or read between objects (and SQLite's
    /// waits and long statements, and PostgreSQL's statement on the server);
    /// may be null. Must outlive the archive.
    CCancelToken* cancel = nullptr;
};

/// Called after each entry an add has stored: entries done, entries in all.
using FAddProgress = std::function<void(int done, int total)>;

class CArchive {
public:
    /// Opens the archive at `location` (an SQLite file and its folder are
    /// created when missing) and brings its schema up to date; null with
    /// `error` set when that fails.
    static std::unique_ptr<CArchive> Open(const SArchiveLocation& location, const SArchiveOptions& options,
                                          SArchiveError& error);
    /// An archive over a database opened by the caller (tests).
    CArchive(std::unique_ptr<IArchiveDb> db, std::string shown, const SArchiveOptions& options);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    NEngine Engine() const { return db_->Engine(); }
    /// The location as it may be shown (no password).
    const std::string& Shown() const { return shown_; }
    IArchiveDb& Database() { return *db_; }

    /// Adds the entries from `source`; on failure nothing was added and
    /// `result` is empty.
    SArchiveError Add(std::span<const SArchiveEntry> entries, const SArchiveSource& source, SAddResult& result,
                      const FAddProgress& progress = {});

    /// The records that `filter` lets through, the earliest measured first
    /// (then by serial number, object id and revision).
    SArchiveError Find(const SArchiveFilter& filter, std::vector<SArchiveRecord>& records);

    /// Appends the archived objects of the records `ids`, in that order, to
    /// `into` as they were archived (the test point included); nothing is
    /// appended when one of them is missing or damaged.
    SArchiveError LoadObjects(std::span<const std::int64_t> ids, CSonarkData& into);

    SArchiveError Info(SArchiveInfo& info);

private:
    /// The texts every record of one add shares.
    struct SAddTexts {
        std::string addedBy;
        std::string recordVersion;
    };
    void AddOne(const SArchiveEntry& entry, const SPreparedEntry& prepared, const SArchiveSource& source,
                const SAddTexts& shared, SAddResult& result);
    SArchiveError ErrorOf(int what, const CDbError& e) const;
    SArchiveError ErrorOf(int what, NArchiveError code, const std::u16string& reason) const;
    void CheckCancel() const;

    std::unique_ptr<IArchiveDb> db_;
    std::string shown_;
    SArchiveOptions options_;
};

}  // namespace Archive
