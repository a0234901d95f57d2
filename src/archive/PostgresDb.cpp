/*
 * Implements IArchiveDb over a libpq connection. The constructor connects and sets lock_timeout;
 * given a cancel token, it also arranges for a cancel to end the statement that is then running on
 * the server. Run prepares each distinct statement once and sends parameters as text, or as binary
 * for bytes. It asks for binary results, which Query turns into TDbValues with Decode, while
 * Execute reports the changed row count. Every failed statement goes through Fail, which maps the
 * SQLSTATE to an NDbFailure and passes the message through Clean.
 */
#include "archive/PostgresDb.h"

#include <libpq-fe.h>

#include <thread>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Archive {
namespace {

// Type numbers of the server's catalogue (pg_type), for the binary results.
enum NTypeOid : unsigned {
    // Only these types are decoded; any other result column type makes Decode throw.
    oidBool = 16,
    oidBytea = 17,
    oidChar = 18,
    oidName = 19,
    oidInt8 = 20,
    oidInt2 = 21,
    oidInt4 = 23,
    oidText = 25,
    oidFloat4 = 700,
    oidFloat8 = 701,
    oidUnknown = 705,
    oidVarchar = 1043,
    oidVoid = 2278,
};

// Any number that names the archive's schema lock among the server's advisory locks.
constexpr std::int64_t kSchemaLock = 0x536f6e61726b41;  // "SonarkA"

std::uint64_t BigEndian(const char* p, int size)
{
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i) v = v << 8 | static_cast<std::uint8_t>(p[i]);
    return v;
}

TDbValue Decode(unsigned type, const char* data, int size)
{
    switch (type) {
    case oidBool: return std::int64_t{size > 0 && data[0] != 0};
    // The cast back to int16 restores the sign: bytes FF FE give 0xFFFE, then -2.
    case oidInt2: return static_cast<std::int64_t>(static_cast<std::int16_t>(BigEndian(data, 2)));
    case oidInt4: return static_cast<std::int64_t>(static_cast<std::int32_t>(BigEndian(data, 4)));
    case oidInt8: return static_cast<std::int64_t>(BigEndian(data, 8));
    // The bits arrive as an integer of the same width and are reinterpreted, not converted.
    case oidFloat4: return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(BigEndian(data, 4))));
    case oidFloat8: return std::bit_cast<double>(BigEndian(data, 8));
    case oidText:
    case oidVarchar:
    case oidName:
    case oidChar:
    // Text arrives as its bytes with the length given, so the value is not cut at a zero byte.
    case oidUnknown: return std::string(data, static_cast<std::size_t>(size));
    case oidBytea: {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
        return TBytes(bytes, bytes + size);
    }
    case oidVoid: return std::monostate{};
    default: throw CDbError(NDbFailure::other, "a result column of type " + std::to_string(type) + " cannot be read");
    }
}

// "?" becomes "$1", "$2", ... (the archive's statements hold no "?" inside quotes).
std::string Numbered(std::string_view sql)
{
    std::string out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (const char c : sql) {
        if (c == '?') out += "$" + std::to_string(++n);
        else out += c;
    }
    return out;
}

std::string RealText(double d)
{
    // These are the spellings PostgreSQL's float input takes; otherwise to_chars gives the
    // shortest form that reads back to the same double.
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

NDbFailure FailureOf(std::string_view state)
{
    // Class 08 is a connection exception; 57P01 to 57P03 are the server shutting down or not yet
    // accepting connections.
    if (state.starts_with("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return NDbFailure::connection;
    // Serialization failures, deadlocks and unique violations can pass on a new try, as when two
    // programs insert the same identity at once.
    if (state == "40001" || state == "40P01" || state == "23505") return NDbFailure::retry;
    // 55P03: a lock was not granted within lock_timeout.
    if (state == "55P03") return NDbFailure::busy;
    if (state == "57014") return NDbFailure::cancelled;
    // A read-only transaction or a missing privilege marks an archive that may only be read.
    if (state == "25006" || state == "42501") return NDbFailure::readOnly;
    return NDbFailure::other;
}

}  // namespace

// Gives the statement a number above zero from started and publishes it in running, which the
// cancel hook compares against.
CPostgresDb::CRunning::CRunning(SStatements* statements) : statements_(statements)
{
    if (!statements_) return;
    const std::lock_guard lock(statements_->mutex);
    statements_->running = ++statements_->started;
}

CPostgresDb::CRunning::~CRunning()
{
    if (!statements_) return;
    const std::lock_guard lock(statements_->mutex);
    // Taken under the mutex, so a cancel thread that has matched the number sends its request
    // before this statement is marked finished.
    statements_->running = 0;
}

void CPostgresDb::SClear::operator()(pg_result* r) const
{
    PQclear(r);
}

CPostgresDb::CPostgresDb(const SArchiveLocation& location, std::chrono::milliseconds busyWait, CCancelToken* cancel)
    : password_(location.password), sslPassword_(location.sslPassword), shown_(location.url)
{
    const auto params = PostgresParameters(location);
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : params) {
        keys.push_back(key.c_str());
        values.push_back(value.c_str());
    }
    // PQconnectdbParams needs keys and values ending in nullptr; with expand_dbname 1 a dbname
    // value may hold a connection string.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = PQconnectdbParams(keys.data(), values.data(), 1);
    // libpq returns null only when it cannot allocate; a connection that failed still needs
    // PQfinish, done below.
    if (conn_ == nullptr) throw CDbError(NDbFailure::cannotOpen, shown_ + ": out of memory");
    if (PQstatus(conn_) != CONNECTION_OK) {
        const std::string text = Clean(PQerrorMessage(conn_));
        PQfinish(conn_);
        conn_ = nullptr;
        throw CDbError(NDbFailure::cannotOpen, shown_ + ": " + text);
    }
    // The server's notices ("already exists, skipping") are no concern of
    // the user's; libpq would print them on standard error.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    try {
        // With false, set_config makes the value hold for the whole session; the count is sent as
        // text and read as milliseconds.
        Query("SELECT set_config('lock_timeout', ?, false)", {std::to_string(busyWait.count())}, [](const CDbRow&) {});
    } catch (const CDbError& e) {
        // Finished here because the destructor does not run when the constructor throws.
        PQfinish(conn_);
        conn_ = nullptr;
        throw CDbError(NDbFailure::cannotOpen, e.what());
    }
    // A statement waits on the server (a lock, a slow link): a cancel asks
    // the server to end it. The request makes a connection of its own, so it
    // goes from a thread of its own (the cancelling thread may be the user
    // interface's, which never waits on the network), and only while the
    // statement that ran at the cancel still runs: a late request must not
    // end the next one.
    pg_cancel* request = PQgetCancel(conn_);
    if (cancel && request) {
        // statements_ is shared with the hook and its threads, so the cancel request stays valid
        // while a late thread runs after the connection is gone.
        statements_ = std::make_shared<SStatements>();
        statements_->request.reset(request, PQfreeCancel);
        cancelHook_ = cancel->OnCancel([statements = statements_] {
            const std::uint64_t target = statements->running.load();
            if (target == 0) return;  // between statements: the caller looks at the token
            std::thread([statements, target] {
                const std::lock_guard lock(statements->mutex);
                if (statements->running != target) return;
                char error[256];
                PQcancel(statements->request.get(), error, sizeof error);
            }).detach();
        });
    } else if (request) {
        PQfreeCancel(request);
    }
}

CPostgresDb::~CPostgresDb()
{
    // Reset first so that the hook starts no more threads; a thread already started holds its own
    // share of statements_.
    cancelHook_.Reset();  // no cancel starts from here on
    if (conn_) PQfinish(conn_);
}

std::string CPostgresDb::Clean(std::string text) const
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Trailing newlines and spaces from libpq are trimmed, and then the text passes through
    // WithoutSecret for the password and again for the SSL password.
    return WithoutSecret(WithoutSecret(std::move(text), password_), sslPassword_);
}

int CPostgresDb::ServerProcess() const
{
    return PQbackendPID(conn_);
}

void CPostgresDb::Fail(const pg_result* result)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* message = result ? PQresultErrorMessage(result) : nullptr;
    std::string text = Clean(message && *message ? message : PQerrorMessage(conn_));
    NDbFailure failure = FailureOf(state ? state : "");
    // A broken connection overrides the kind the SQLSTATE gave.
    if (PQstatus(conn_) == CONNECTION_BAD) failure = NDbFailure::connection;
    if (failure == NDbFailure::busy) text = "the archive is locked by another program (" + text + ")";
    throw CDbError(failure, shown_ + ": " + text);
}

CPostgresDb::CResult CPostgresDb::Run(std::string_view sql, std::span<const TDbValue> params)
{
    if (PQstatus(conn_) == CONNECTION_BAD) throw CDbError(NDbFailure::connection, shown_ + ": the connection is lost");
    // Statements are prepared once per connection and keyed by their SQL text; the third distinct
    // one is named "s3".
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        const std::string name = "s" + std::to_string(prepared_.size() + 1);
        const CResult made(PQprepare(conn_, name.c_str(), Numbered(sql).c_str(), 0, nullptr));
        if (!made || PQresultStatus(made.get()) != PGRES_COMMAND_OK) Fail(made.get());
        it = prepared_.emplace(std::string(sql), name).first;
    }
    const std::size_t n = params.size();
    std::vector<std::string> texts(n);
    std::vector<const char*> values(n, nullptr);
    std::vector<int> lengths(n, 0);
    std::vector<int> formats(n, 0);
    // Parameters go as text except bytes; with no parameter types given, the server infers each
    // type from the statement.
    for (std::size_t i = 0; i < n; ++i) {
        const TDbValue& v = params[i];
        if (const auto* whole = std::get_if<std::int64_t>(&v)) texts[i] = std::to_string(*whole);
        else if (const auto* real = std::get_if<double>(&v)) texts[i] = RealText(*real);
        else if (const auto* view = std::get_if<STextView>(&v)) texts[i] = std::string(view->text);  // needs its end mark
        else if (const auto* text = std::get_if<std::string>(&v)) {
            // A std::string already ends in a zero, so its own buffer is passed without a copy.
            values[i] = text->c_str();
            continue;
        } else if (std::holds_alternative<TBytes>(v) || std::holds_alternative<TBytesView>(v)) {
            // Binary, so that the bytes need no escaping; an empty value still is one.
            const TBytesView bytes = std::holds_alternative<TBytes>(v) ? TBytesView(std::get<TBytes>(v))
                                                                         : std::get<TBytesView>(v);
            static const char none = 0;
            // An empty byte value gets a non-null pointer with length 0, because a null pointer
            // would send SQL NULL.
            values[i] = bytes.empty() ? &none : reinterpret_cast<const char*>(bytes.data());
            lengths[i] = static_cast<int>(bytes.size());
            formats[i] = 1;
            continue;
        } else {
            continue;  // null
        }
        values[i] = texts[i].c_str();
    }
    CResult result;
    {
        // The statement's number is published only while PQexecPrepared runs; the last argument 1
        // asks for results in binary.
        const CRunning running(statements_.get());
        result.reset(PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(n), values.data(), lengths.data(),
                                    formats.data(), 1));
    }
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result.get());
    return result;
}

std::int64_t CPostgresDb::Execute(std::string_view sql, std::span<const TDbValue> params)
{
    const CResult result = Run(sql, params);
    const char* changed = PQcmdTuples(result.get());
    // PQcmdTuples gives the count as text, and for commands such as BEGIN it is empty, which
    // counts as 0.
    return changed && *changed ? std::stoll(changed) : 0;
}

void CPostgresDb::Query(std::string_view sql, std::span<const TDbValue> params, const FDbRow& row)
{
    const CResult result = Run(sql, params);
    const int rows = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    // One vector is refilled for each row; a null column becomes the empty TDbValue.
    std::vector<TDbValue> values(static_cast<std::size_t>(columns));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            values[static_cast<std::size_t>(c)] =
                PQgetisnull(result.get(), r, c)
                    ? TDbValue{}
                    : Decode(PQftype(result.get(), c), PQgetvalue(result.get(), r, c), PQgetlength(result.get(), r, c));
        }
        row(CDbRow(values));
    }
}

void CPostgresDb::Begin()
{
    Execute("BEGIN");
}

void CPostgresDb::Commit()
{
    Execute("COMMIT");
}

void CPostgresDb::Rollback() noexcept
{
    // Goes around Run and ignores errors, so nothing throws and nothing is sent on a connection
    // that is not OK.
    if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) return;
    PQclear(PQexec(conn_, "ROLLBACK"));
}

void CPostgresDb::LockSchema()
{
    // A transaction-level advisory lock is held until the transaction commits or rolls back, and a
    // wait for it ends with the busy failure once lock_timeout passes.
    Query("SELECT pg_advisory_xact_lock(CAST(? AS BIGINT))", {kSchemaLock}, [](const CDbRow&) {});
}

}  // namespace Archive
