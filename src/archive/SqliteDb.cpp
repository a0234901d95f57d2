#include "archive/SqliteDb.h"

#include <sqlite3.h>

#include <algorithm>
#include <thread>

#include "base/CancelToken.h"

namespace Archive {
namespace {

// The virtual machine's steps between two looks at the cancel token.
constexpr int kProgressSteps = 20000;
constexpr std::chrono::milliseconds kLongestNap{50};

// Only the primary code (the low byte) is switched on, since extended result codes are enabled on
// the connection: SQLITE_BUSY_SNAPSHOT, for example, still maps to busy.
NDbFailure FailureOf(int code)
{
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return NDbFailure::busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return NDbFailure::readOnly;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB: return NDbFailure::cannotOpen;
    case SQLITE_INTERRUPT: return NDbFailure::cancelled;
    default: return NDbFailure::other;
    }
}

}  // namespace

void CSqliteDb::SFinalize::operator()(sqlite3_stmt* s) const
{
    sqlite3_finalize(s);
}

CSqliteDb::CSqliteDb(const std::filesystem::path& file, std::chrono::milliseconds busyWait,
                     const CCancelToken* cancel)
    : file_(file), busyWait_(busyWait), cancel_(cancel)
{
    const int opened =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        const std::string text = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
        sqlite3_close(db_);
        db_ = nullptr;
        throw CDbError(NDbFailure::cannotOpen, text);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Lock waits go through OnBusy instead of a fixed busy timeout, so a cancel can end them
    // early.
    sqlite3_busy_handler(db_, &CSqliteDb::OnBusy, this);
    // Every kProgressSteps virtual-machine steps OnProgress checks the token; a nonzero answer
    // interrupts the statement with SQLITE_INTERRUPT, which FailureOf maps to cancelled.
    sqlite3_progress_handler(db_, kProgressSteps, &CSqliteDb::OnProgress, this);
    try {
        // Reading the schema's counter finds a file that is no database.
        Query("PRAGMA schema_version", {}, [](const CDbRow&) {});
        // Large pages for a new file: a record with its waveform is two
        // kilobytes, and a page holds several of them.
        Execute("PRAGMA page_size = 16384");
        Execute("PRAGMA cache_size = -32768");
        // A statement's own journal (kept while a statement that may fail
        // half-way runs inside a transaction) and RETURNING's rows stay in
        // memory: on disk they cost several writes per statement.
        Execute("PRAGMA temp_store = MEMORY");
        Execute("PRAGMA foreign_keys = ON");
        Execute("PRAGMA synchronous = FULL");
        if (!sqlite3_db_readonly(db_, "main")) Query("PRAGMA journal_mode = WAL", {}, [](const CDbRow&) {});
    } catch (const CDbError& e) {
        // Cached statements are finalized first, because sqlite3_close refuses to close a
        // connection whose statements are still open.
        statements_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
        // Busy is kept so the caller can tell a locked file from an unusable one; every other
        // failure becomes cannotOpen.
        throw CDbError(e.Failure() == NDbFailure::busy ? NDbFailure::busy : NDbFailure::cannotOpen, e.what());
    }
}

CSqliteDb::~CSqliteDb()
{
    statements_.clear();
    if (db_) sqlite3_close(db_);
}

int CSqliteDb::OnBusy(void* self, int count)
{
    auto* db = static_cast<CSqliteDb*>(self);
    const auto now = std::chrono::steady_clock::now();
    // Count 0 starts a new wait, so busyWait_ is measured from the first failed try of each lock
    // wait.
    if (count == 0) db->busySince_ = now;
    // Returning 0 gives up: the step fails with SQLITE_BUSY, which Fail turns into cancelled when
    // the token is set.
    if (db->cancel_ && db->cancel_->IsCancelled()) return 0;
    if (now - db->busySince_ >= db->busyWait_) return 0;
    // Short naps first: most writers finish within milliseconds.
    const auto nap = std::min(kLongestNap, std::chrono::milliseconds(1 + count));
    std::this_thread::sleep_for(nap);
    return 1;
}

int CSqliteDb::OnProgress(void* self)
{
    const auto* db = static_cast<CSqliteDb*>(self);
    return db->cancel_ && db->cancel_->IsCancelled() ? 1 : 0;
}

void CSqliteDb::Fail(int code)
{
    std::string text = sqlite3_errmsg(db_);
    NDbFailure failure = FailureOf(code);
    // The busy handler gives up at once when the work is stopped.
    if (failure == NDbFailure::busy && cancel_ && cancel_->IsCancelled()) failure = NDbFailure::cancelled;
    if (failure == NDbFailure::busy) text = "the archive file is locked by another program (" + text + ")";
    throw CDbError(failure, file_.string() + ": " + text);
}

sqlite3_stmt* CSqliteDb::Prepare(std::string_view sql, std::span<const TDbValue> params)
{
    // Looked up by view without building a string; the same SQL text reuses one compiled statement
    // for the connection's lifetime.
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* raw = nullptr;
        const int prepared = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                                SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        if (prepared != SQLITE_OK) Fail(prepared);
        it = statements_.emplace(std::string(sql), CStatement(raw)).first;
    }
    sqlite3_stmt* s = it->second.get();
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1; any not given stay NULL, because every run ends with
        // sqlite3_clear_bindings.
        const int at = static_cast<int>(i) + 1;
        const TDbValue& v = params[i];
        // Values are bound SQLITE_STATIC, without a copy: the caller's strings and bytes must stay
        // alive until Execute or Query returns.
        int bound = SQLITE_OK;
        // An empty byte buffer is bound as a zero-length blob, because a null data pointer would
        // bind NULL instead; any other alternative binds NULL.
        if (const auto* n = std::get_if<std::int64_t>(&v)) bound = sqlite3_bind_int64(s, at, *n);
        else if (const auto* d = std::get_if<double>(&v)) bound = sqlite3_bind_double(s, at, *d);
        else if (const auto* t = std::get_if<std::string>(&v))
            bound = sqlite3_bind_text64(s, at, t->data(), t->size(), SQLITE_STATIC, SQLITE_UTF8);
        else if (const auto* b = std::get_if<TBytes>(&v))
            bound = b->empty() ? sqlite3_bind_zeroblob(s, at, 0) : sqlite3_bind_blob64(s, at, b->data(), b->size(), SQLITE_STATIC);
        else if (const auto* text = std::get_if<STextView>(&v))
            bound = sqlite3_bind_text64(s, at, text->text.data(), text->text.size(), SQLITE_STATIC, SQLITE_UTF8);
        else if (const auto* view = std::get_if<TBytesView>(&v))
            bound = view->empty() ? sqlite3_bind_zeroblob(s, at, 0)
                                  : sqlite3_bind_blob64(s, at, view->data(), view->size(), SQLITE_STATIC);
        else bound = sqlite3_bind_null(s, at);
        if (bound != SQLITE_OK) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            Fail(bound);
        }
    }
    return s;
}

std::int64_t CSqliteDb::Execute(std::string_view sql, std::span<const TDbValue> params)
{
    sqlite3_stmt* s = Prepare(sql, params);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(s)) == SQLITE_ROW) {
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (step != SQLITE_DONE) Fail(step);
    // Rows changed by the most recent INSERT, UPDATE or DELETE on the connection; after other
    // statements it is the count left from an earlier one.
    return sqlite3_changes64(db_);
}

void CSqliteDb::Query(std::string_view sql, std::span<const TDbValue> params, const FDbRow& row)
{
    sqlite3_stmt* s = Prepare(sql, params);
    std::vector<TDbValue> values;
    int step = SQLITE_ROW;
    try {
        while ((step = sqlite3_step(s)) == SQLITE_ROW) {
            const int n = sqlite3_column_count(s);
            values.assign(static_cast<std::size_t>(n), TDbValue{});
            for (int c = 0; c < n; ++c) {
                TDbValue& v = values[static_cast<std::size_t>(c)];
                switch (sqlite3_column_type(s, c)) {
                case SQLITE_INTEGER: v = static_cast<std::int64_t>(sqlite3_column_int64(s, c)); break;
                case SQLITE_FLOAT: v = sqlite3_column_double(s, c); break;
                case SQLITE_TEXT: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                    // sqlite3_column_bytes is called after sqlite3_column_text so it gives the
                    // length of the text form; a null pointer becomes an empty string.
                    v = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
                    break;
                }
                case SQLITE_BLOB: {
                    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(s, c));
                    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(s, c));
                    v = data ? TBytes(data, data + size) : TBytes();
                    break;
                }
                default: break;
                }
            }
            row(CDbRow(values));
        }
    } catch (...) {
        // A throwing callback still leaves the statement reset, so it ends its read and the cache
        // entry stays reusable.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        throw;
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (step != SQLITE_DONE) Fail(step);
}

void CSqliteDb::Begin()
{
    // IMMEDIATE takes the write lock at the start, so a wait for another writer happens here, in
    // OnBusy, rather than at the first write inside the transaction.
    Execute("BEGIN IMMEDIATE");
}

void CSqliteDb::Commit()
{
    Execute("COMMIT");
}

void CSqliteDb::Rollback() noexcept
{
    // sqlite3_exec instead of Execute, so nothing throws; in autocommit mode no transaction is
    // open and nothing is done.
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace Archive
