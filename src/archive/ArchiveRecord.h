#pragma once
// The values of the measurement archive as its callers see them: what goes
// in (an entry per object, with where it came from), what a find asks
// (the filter) and what it returns (one record per archived revision),
// and what adding did. Plain values.
//
// An archived measurement is known by its identity: the instrument's serial
// number, the object's id, its date and time and its GUID. Adding the same
// object again stores nothing; an object whose stored values, waveform or
// test point changed since is kept as the measurement's next revision,
// beside the ones before.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "archive/ArchiveDb.h"
#include "data/Object.h"

namespace Archive {

/// One object to archive as the user-interface thread read it: a copy of
/// the object (without the marks the views keep on it), the values the
/// program shows for it, and the project it came from.
struct SArchiveEntry {
    TObject object;
    std::optional<double> velocity;  // m/s with the correction factor; none without a velocity
    std::optional<double> strength;  // MPa; none where the program shows "--"
    std::u16string grade;            // the band's name; empty without a grade
    std::u16string projectFile;      // the project's path; empty for objects not yet saved
};

/// Who adds, and when.
struct SArchiveSource {
    std::u16string addedBy;    // the user's login name
    std::int64_t addedAt = 0;  // seconds since 1970 UTC
};

/// What one add did; every entry counts once.
struct SAddResult {
    int added = 0;      // measurements new to the archive
    int revised = 0;    // new revisions of archived measurements
    int unchanged = 0;  // archived already as they are

    int Total() const { return added + revised + unchanged; }
};

/// What a find asks for; each condition that is set must hold. Texts are
/// compared with their case ignored (ArchiveText.h).
struct SArchiveFilter {
    std::optional<std::u16string> serial;    // the instrument's serial number, exactly
    std::optional<std::int64_t> from;        // measured at or after (seconds since 1970 UTC)
    std::optional<std::int64_t> to;          // measured at or before
    std::optional<std::u16string> element;   // the survey element's name
    std::optional<std::u16string> text;      // found in the name or the comment
    std::optional<double> velocityMin;       // m/s, inclusive
    std::optional<double> velocityMax;
    std::optional<double> strengthMin;       // MPa, inclusive
    std::optional<double> strengthMax;
    std::optional<std::u16string> grade;     // the band's name
    bool latestOnly = false;                 // only each measurement's latest revision
    std::size_t limit = 0;                   // at most this many records, the earliest measured first; 0: all
};

/// One archived revision of a measurement, as a find lists it.
struct SArchiveRecord {
    std::int64_t id = 0;  // the record's number in the archive
    std::u16string serialNumber;
    std::uint32_t objectId = 0;
    std::int64_t dateTime = 0;  // measured, seconds since 1970 UTC
    TGuid guid;
    int revision = 1;
    std::u16string deviceName;
    std::u16string softwareVersion;
    std::u16string hardwareRevision;
    std::uint8_t measurementType = 0;
    std::uint32_t time1 = 0;     // 0.01 µs
    std::uint32_t time2 = 0;     // 0.01 µs
    std::uint32_t distance = 0;  // 0.00001 m
    std::optional<double> velocity;
    std::optional<double> strength;
    std::u16string curveName;
    std::u16string grade;
    std::u16string element;
    bool hasPoint = false;
    std::int32_t pointX = 0;  // 0.00001 m
    std::int32_t pointY = 0;
    std::u16string name;
    std::u16string comment;
    std::u16string projectFile;
    std::u16string addedBy;
    std::int64_t addedAt = 0;
    int sampleCount = 0;
};

/// What the archive holds.
struct SArchiveInfo {
    NEngine engine = NEngine::sqlite;
    std::string location;  // as shown: without a password
    int schemaVersion = 0;
    std::int64_t measurements = 0;
    std::int64_t records = 0;      // revisions included
    std::int64_t instruments = 0;  // serial numbers
    std::optional<std::int64_t> firstMeasured;
    std::optional<std::int64_t> lastMeasured;
};

}  // namespace Archive
