#pragma once
// What the archive takes from a project: one entry per object, read on the
// thread that owns the list (the user-interface thread), so that the add
// itself can run on a worker. The values come from the list's accessors,
// the field description and the grading table; nothing is computed here.

#include <span>
#include <string>
#include <vector>

#include "archive/ArchiveRecord.h"

class CSonarkData;
struct TGradingTable;

namespace Archive {

/// The entries of the objects at `indexes` of `list` (all objects when
/// `indexes` is empty; indexes beyond the end are skipped), from the
/// project at `projectFile` (empty: not saved yet). The copies leave out
/// the marks the views keep (selected, changed, expanded, in the summary):
/// they are no part of a measurement.
std::vector<SArchiveEntry> ArchiveEntries(const CSonarkData& list, const TGradingTable& grading,
                                          const std::u16string& projectFile, std::span<const int> indexes = {});

/// This user's login name, and now.
SArchiveSource ArchiveSourceNow();

}  // namespace Archive
