/*
 * Keeps the archive's schema versions as lists of SQL statements and brings a database up to the
 * newest. PrepareSchema first reads the version outside any transaction and writes nothing when it
 * is current. Otherwise it takes the schema lock inside a transaction, creates archive_schema,
 * reads the version again, runs each missing version's statements followed by a row recording that
 * version, and then commits. ReadVersion serves both PrepareSchema and SchemaVersion, and it reads
 * a failure of kind other as a table that is not there yet.
 */
#include "archive/ArchiveSchema.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Archive {
namespace {

// @ID@ and @BLOB@ are left for db.SchemaText to replace for the engine before each statement runs.
constexpr std::string_view kVersion1[] = {
    "CREATE TABLE measurement ("
    " id @ID@,"
    " serial TEXT NOT NULL,"
    " object_id BIGINT NOT NULL,"
    " measured_at BIGINT NOT NULL,"
    " guid TEXT NOT NULL,"
    " revisions INTEGER NOT NULL,"
    // The identity, in the order that also serves finds by instrument and time.
    " UNIQUE (serial, measured_at, object_id, guid))",
    "CREATE INDEX measurement_time ON measurement (measured_at)",
    "CREATE TABLE record ("
    " id @ID@,"
    " measurement_id BIGINT NOT NULL REFERENCES measurement (id),"
    " revision INTEGER NOT NULL,"
    " content @BLOB@ NOT NULL,"
    " device_name TEXT NOT NULL,"
    " firmware TEXT NOT NULL,"
    " hardware_revision TEXT NOT NULL,"
    " measurement_type INTEGER NOT NULL,"
    " time1 BIGINT NOT NULL,"
    " time2 BIGINT NOT NULL,"
    " distance BIGINT NOT NULL,"
    " velocity DOUBLE PRECISION,"
    " strength DOUBLE PRECISION,"
    " curve_name TEXT NOT NULL,"
    " grade TEXT NOT NULL,"
    " grade_key TEXT NOT NULL,"
    " element TEXT NOT NULL,"
    " element_key TEXT NOT NULL,"
    " has_point INTEGER NOT NULL,"
    " point_x BIGINT NOT NULL,"
    " point_y BIGINT NOT NULL,"
    " name TEXT NOT NULL,"
    " comment TEXT NOT NULL,"
    " search_text TEXT NOT NULL,"
    " project_file TEXT NOT NULL,"
    " added_by TEXT NOT NULL,"
    " added_at BIGINT NOT NULL,"
    " record_version TEXT NOT NULL,"
    " record @BLOB@ NOT NULL,"
    " sample_count INTEGER NOT NULL,"
    " waveform @BLOB@ NOT NULL,"
    // A measurement's revisions, and a revision recognised by its content.
    " UNIQUE (measurement_id, content))",
    "CREATE INDEX record_velocity ON record (velocity)",
    "CREATE INDEX record_element ON record (element_key)",
};

// Entry v-1 holds version v, and the number of entries is LatestSchemaVersion, so appending a
// kVersion2 here raises the latest version to 2.
constexpr std::array<std::span<const std::string_view>, 1> kVersions{{kVersion1}};

// Reads the version; nothing when the table is not there yet.
std::optional<int> ReadVersion(IArchiveDb& db)
{
    int version = 0;
    try {
        db.Query("SELECT MAX(version) FROM archive_schema", {},
                 [&](const CDbRow& row) { version = static_cast<int>(row.Int(0)); });
    } catch (const CDbError& e) {
        // Only a failure of kind other is read as a missing table; a lost connection or a cancel
        // still reaches the caller.
        if (e.Failure() != NDbFailure::other) throw;
        return std::nullopt;
    }
    return version;
}

}  // namespace

CNewerSchema::CNewerSchema(int found, int known)
    : std::runtime_error("schema " + std::to_string(found) + " is newer than " + std::to_string(known)),
      found_(found), known_(known)
{
}

int LatestSchemaVersion()
{
    return static_cast<int>(kVersions.size());
}

int SchemaVersion(IArchiveDb& db)
{
    return ReadVersion(db).value_or(0);
}

int PrepareSchema(IArchiveDb& db, std::int64_t now)
{
    const std::optional<int> seen = ReadVersion(db);
    if (seen && *seen > LatestSchemaVersion()) throw CNewerSchema(*seen, LatestSchemaVersion());
    if (seen && *seen == LatestSchemaVersion()) return *seen;

    CDbTransaction transaction(db);
    db.LockSchema();
    db.Execute("CREATE TABLE IF NOT EXISTS archive_schema (version INTEGER NOT NULL, applied_at BIGINT NOT NULL)");
    // Another program may have brought it up meanwhile.
    const int found = ReadVersion(db).value_or(0);
    if (found > LatestSchemaVersion()) throw CNewerSchema(found, LatestSchemaVersion());
    // Example: found 0 with latest 1 runs kVersion1's statements and inserts version 1; found
    // equal to latest, as after another program's upgrade, runs no version and the transaction
    // commits only the CREATE TABLE IF NOT EXISTS.
    for (int v = found + 1; v <= LatestSchemaVersion(); ++v) {
        for (const std::string_view statement : kVersions[static_cast<std::size_t>(v - 1)])
            db.Execute(db.SchemaText(statement));
        db.Execute("INSERT INTO archive_schema (version, applied_at) VALUES (?, ?)",
                   {std::int64_t{v}, now});
    }
    transaction.Commit();
    // Returns the version seen under the lock, not the one reached, so 0 tells the caller the
    // archive was just built.
    return found;
}

}  // namespace Archive
