#pragma once
// What a project keeps beyond its objects and curves: the report's title
// block, filled once per project, and the survey's test points of the
// working objects. It follows the last curve of the file as one block that
// readers of the older layout never reach (they stop after the curves), so
// a project with extras opens there with the same objects.
//
// The block: the text "Sonarklink project extras", a word format version,
// a double word count of sections, and per section its name, a double word
// byte length and the bytes. A reader skips a section it does not know and
// keeps it for the next save. docs/PROJECT_EXTRAS.md describes the bytes.
//
// The test points name their objects by GUID, so that they stay with their
// objects when a program that keeps the section without knowing it sorts
// or deletes them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/Guid.h"
#include "data/TestPoint.h"

namespace StreamIO {
class CZVArchive;
}

/// The fields of the report's title block that the user fills in.
struct SReportDetails {
    std::u16string client;
    std::u16string structure;  // structure or element tested
    std::u16string location;
    std::u16string testedBy;
    std::u16string testDate;  // as the user writes it; empty: the measurement dates
    std::u16string standard;  // followed, e.g. "EN 12504-4"
    /// Keys of a newer writer, kept as read.
    std::vector<std::pair<std::u16string, std::u16string>> others;

    bool operator==(const SReportDetails&) const = default;
    bool Empty() const;
};

/// A section this program does not know, kept byte for byte.
struct SExtraSection {
    std::u16string name;
    std::vector<std::uint8_t> bytes;

    bool operator==(const SExtraSection&) const = default;
};

struct SProjectExtras {
    SReportDetails report;
    std::vector<SExtraSection> unknown;

    bool operator==(const SProjectExtras&) const = default;
    bool Empty() const { return report.Empty() && unknown.empty(); }
};

inline constexpr char16_t kProjectExtrasHeader[] = u"Sonarklink project extras";
inline constexpr std::uint16_t kProjectExtrasFormat = 1;

/// A test point as the project keeps it: the GUID its object has in the file.
struct STestPointEntry {
    TGuid guid;
    STestPoint point;

    friend bool operator==(const STestPointEntry&, const STestPointEntry&) = default;
};

/// Writes the block; nothing when `extras` and `points` are empty (the file
/// stays in the older layout).
void WriteProjectExtras(StreamIO::CZVArchive& ar, const SProjectExtras& extras,
                        const std::vector<STestPointEntry>& points = {});

/// Reads the block when the archive has more after the curves. False when
/// bytes follow that are not a block this program can read (they are
/// ignored, as older readers ignore them); `extras` and `points` are then
/// empty.
bool ReadProjectExtras(StreamIO::CZVArchive& ar, SProjectExtras& extras, std::vector<STestPointEntry>& points);
