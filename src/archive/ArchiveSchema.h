#pragma once
// The archive's schema, one for both engines, and its versions: each
// version is the list of statements that brings the one before it up to
// it, applied in one transaction with the schema locked, so that programs
// that open a new archive at the same time build it once. The versions
// applied are kept in the table archive_schema. Never change a version
// once released: add the next.
//
// The tables: measurement (one row per identity: serial number, object id,
// date and time, GUID; the number of its revisions) and record (one row
// per revision: the values a find reads, the folded texts it compares, the
// packed object and waveform, and the content's digest that recognises the
// revision when it is added again).

#include <cstdint>
#include <stdexcept>

#include "archive/ArchiveDb.h"

namespace Archive {

/// The newest schema version this program knows.
int LatestSchemaVersion();

/// The archive was brought to a version this program does not know.
class CNewerSchema : public std::runtime_error {
public:
    CNewerSchema(int found, int known);
    int Found() const { return found_; }
    int Known() const { return known_; }

private:
    int found_;
    int known_;
};

/// The version of the archive's schema; 0 for a database without one.
/// Throws CDbError.
int SchemaVersion(IArchiveDb& db);

/// Brings the schema up to LatestSchemaVersion when it is older (nothing is
/// written when it is current, so that an archive that may only be read
/// opens). Returns the version it found. Throws CNewerSchema for a schema
/// newer than this program's, CDbError when it cannot be read or written.
int PrepareSchema(IArchiveDb& db, std::int64_t now);

}  // namespace Archive
