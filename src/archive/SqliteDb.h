#pragma once
// CSqliteDb: the archive's database in an SQLite file, through sqlite3.
//
// The file is kept in write-ahead-log mode, so that finds go on while
// another program adds; writers take the lock when their transaction
// begins and wait for each other (up to the wait given, or until the
// cancel token is set). A file that may not be written is opened for
// reading: finds work, writes fail with NDbFailure::readOnly. Statements are
// prepared once per connection and kept.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "archive/ArchiveDb.h"

struct sqlite3;
struct sqlite3_stmt;
class CCancelToken;

namespace Archive {

class CSqliteDb : public IArchiveDb {
public:
    /// Opens (creating when missing) the file; throws CDbError (cannotOpen)
    /// when it cannot be opened or is no database. `cancel` may be null; it
    /// must outlive the connection.
    CSqliteDb(const std::filesystem::path& file, std::chrono::milliseconds busyWait, const CCancelToken* cancel);
    ~CSqliteDb() override;
    CSqliteDb(const CSqliteDb&) = delete;
    CSqliteDb& operator=(const CSqliteDb&) = delete;

    NEngine Engine() const override { return NEngine::sqlite; }
    using IArchiveDb::Execute;
    using IArchiveDb::Query;
    std::int64_t Execute(std::string_view sql, std::span<const TDbValue> params) override;
    void Query(std::string_view sql, std::span<const TDbValue> params, const FDbRow& row) override;
    void Begin() override;
    void Commit() override;
    void Rollback() noexcept override;
    void LockSchema() override {}

private:
    struct SFinalize {
        void operator()(sqlite3_stmt* s) const;
    };
    using CStatement = std::unique_ptr<sqlite3_stmt, SFinalize>;

    sqlite3_stmt* Prepare(std::string_view sql, std::span<const TDbValue> params);
    [[noreturn]] void Fail(int code);
    static int OnBusy(void* self, int count);
    static int OnProgress(void* self);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::chrono::milliseconds busyWait_;
    const CCancelToken* cancel_;
    std::chrono::steady_clock::time_point busySince_;
    std::unordered_map<std::string, CStatement, STextHash, std::equal_to<>> statements_;
};

}  // namespace Archive
