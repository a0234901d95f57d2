#pragma once
// CPostgresDb: the archive's database on a PostgreSQL server, through libpq.
//
// Statements are prepared on the server once per connection; parameters
// travel as text, bytes as binary, and results come back binary and are
// decoded by their column types. Lock waits on the server end after the
// wait given (lock_timeout). A broken connection stays broken: every later
// call fails with NDbFailure::connection, and the caller opens a new one.
//
// The password (when the location has one) is given to libpq apart from
// the URL, and every text taken from libpq has it replaced by "***".

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "archive/ArchiveDb.h"
#include "archive/ArchiveLocation.h"
#include "base/CancelToken.h"

struct pg_conn;
struct pg_result;
struct pg_cancel;

namespace Archive {

class CPostgresDb : public IArchiveDb {
public:
    /// Connects; throws CDbError (cannotOpen) with libpq's reason when the
    /// server cannot be reached, refuses the log-in or the TLS demand fails.
    /// `cancel` (may be null; must outlive this) stops the statement running
    /// on the server: it then fails with NDbFailure::cancelled.
    CPostgresDb(const SArchiveLocation& location, std::chrono::milliseconds busyWait, CCancelToken* cancel = nullptr);
    ~CPostgresDb() override;
    CPostgresDb(const CPostgresDb&) = delete;
    CPostgresDb& operator=(const CPostgresDb&) = delete;

    NEngine Engine() const override { return NEngine::postgresql; }
    using IArchiveDb::Execute;
    using IArchiveDb::Query;
    std::int64_t Execute(std::string_view sql, std::span<const TDbValue> params) override;
    void Query(std::string_view sql, std::span<const TDbValue> params, const FDbRow& row) override;
    void Begin() override;
    void Commit() override;
    void Rollback() noexcept override;
    void LockSchema() override;

    /// The server's process that serves this connection.
    int ServerProcess() const;

private:
    struct SClear {
        void operator()(pg_result* r) const;
    };
    using CResult = std::unique_ptr<pg_result, SClear>;

    CResult Run(std::string_view sql, std::span<const TDbValue> params);
    [[noreturn]] void Fail(const pg_result* result);
    std::string Clean(std::string text) const;

    pg_conn* conn_ = nullptr;
    // The statement running on the server, for a cancel from another thread.
    // A statement's end waits for a cancel request being sent (the mutex);
    // the cancelling thread only reads the number, never waiting.
    struct SStatements {
        std::mutex mutex;
        std::uint64_t started = 0;
        std::atomic<std::uint64_t> running{0};  // its number; 0: none
        std::shared_ptr<pg_cancel> request;
    };
    // Marks a statement running for its lifetime.
    class CRunning {
    public:
        explicit CRunning(SStatements* statements);
        ~CRunning();
        CRunning(const CRunning&) = delete;
        CRunning& operator=(const CRunning&) = delete;

    private:
        SStatements* statements_;
    };
    std::shared_ptr<SStatements> statements_;  // null without a cancel token
    CCancelToken::CRegistration cancelHook_;
    std::string password_;
    std::string sslPassword_;
    std::string shown_;  // the URL without its password
    std::unordered_map<std::string, std::string, STextHash, std::equal_to<>> prepared_;  // statement text -> its name on the server
};

}  // namespace Archive
