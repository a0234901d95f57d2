#pragma once
// IArchiveDb: the one small interface through which the measurement archive
// talks to its database, so that SQLite (CSqliteDb) and PostgreSQL
// (CPostgresDb) share the schema, the statements and every code path above
// them.
//
// Statements are written once, in the SQL both engines understand, with
// `?` for each parameter; values are always bound, never written into the
// text. Two words of the schema differ between the engines and are written
// as tokens that the engine replaces: @ID@ (an integer key the database
// counts up) and @BLOB@ (a column of bytes).
//
// Failures throw CDbError with the kind of failure and the engine's text,
// from which every secret was taken out (ArchiveLocation.h). A connection
// belongs to one thread at a time.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Archive {

enum class NEngine : std::uint8_t { sqlite, postgresql };

using TBytes = std::vector<std::uint8_t>;

/// Bytes bound to a statement without a copy; they must outlive the call.
using TBytesView = std::span<const std::uint8_t>;
/// UTF-8 text bound to a statement without a copy; it must outlive the call.
struct STextView {
    std::string_view text;
};

/// A value bound to a statement or read from a row: null, a whole number,
/// a real number, UTF-8 text or bytes (rows hold them; statements also take
/// views of them).
using TDbValue = std::variant<std::monostate, std::int64_t, double, std::string, TBytes, TBytesView, STextView>;

/// What went wrong, as far as the caller can act on it.
enum class NDbFailure : std::uint8_t {
    cannotOpen,    // no file, no server, refused log-in, refused TLS
    connection,    // the connection broke during the work
    busy,          // another program holds the database longer than the wait allows
    readOnly,      // the database may not be written here
    retry,         // two writers met (serialization, deadlock): running the work again helps
    cancelled,     // the caller asked to stop
    other,
};

class CDbError : public std::runtime_error {
public:
    CDbError(NDbFailure failure, const std::string& text) : std::runtime_error(text), failure_(failure) {}
    NDbFailure Failure() const { return failure_; }

private:
    NDbFailure failure_;
};

/// One row of a query's result, valid during the callback.
class CDbRow {
public:
    explicit CDbRow(std::span<const TDbValue> values) : values_(values) {}

    std::size_t Size() const { return values_.size(); }
    bool IsNull(std::size_t i) const { return std::holds_alternative<std::monostate>(values_[i]); }
    /// A whole number; a real one is rounded towards zero, null and others give 0.
    std::int64_t Int(std::size_t i) const;
    /// A number; null and others give 0.
    double Real(std::size_t i) const;
    /// Text; null and others give an empty text.
    const std::string& Text(std::size_t i) const;
    /// Bytes; null and others give none.
    const TBytes& Bytes(std::size_t i) const;

private:
    std::span<const TDbValue> values_;
};

using FDbRow = std::function<void(const CDbRow& row)>;

/// Finds std::string keys by any text without making a string of it (the
/// engines' caches of prepared statements, looked up by statement text).
struct STextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

class IArchiveDb {
public:
    virtual ~IArchiveDb() = default;

    virtual NEngine Engine() const = 0;

    /// Runs one statement with `params` for its `?` in order; returns the
    /// number of rows it changed.
    virtual std::int64_t Execute(std::string_view sql, std::span<const TDbValue> params) = 0;
    /// Runs a query and calls `row` for each row of its result in order.
    virtual void Query(std::string_view sql, std::span<const TDbValue> params, const FDbRow& row) = 0;

    /// Starts a transaction that writes (SQLite takes the write lock at
    /// once, so that two writers never both wait for the other).
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    /// Never throws: a transaction a broken connection lost is gone anyway.
    virtual void Rollback() noexcept = 0;
    /// Inside a transaction: no other program changes the schema until it
    /// ends (migrations run one at a time).
    virtual void LockSchema() = 0;

    /// The schema text for this engine: the tokens @ID@ and @BLOB@ replaced.
    std::string SchemaText(std::string_view sql) const;

    std::int64_t Execute(std::string_view sql, std::initializer_list<TDbValue> params = {})
    {
        return Execute(sql, std::span<const TDbValue>(params.begin(), params.size()));
    }
    void Query(std::string_view sql, std::initializer_list<TDbValue> params, const FDbRow& row)
    {
        Query(sql, std::span<const TDbValue>(params.begin(), params.size()), row);
    }
};

/// A transaction that is rolled back unless committed.
class CDbTransaction {
public:
    explicit CDbTransaction(IArchiveDb& db) : db_(db) { db_.Begin(); }
    ~CDbTransaction()
    {
        if (!done_) db_.Rollback();
    }
    CDbTransaction(const CDbTransaction&) = delete;
    CDbTransaction& operator=(const CDbTransaction&) = delete;

    void Commit()
    {
        db_.Commit();
        done_ = true;
    }

private:
    IArchiveDb& db_;
    bool done_ = false;
};

}  // namespace Archive
