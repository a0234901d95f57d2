#pragma once
// Archived objects as a project: what a find's results become when they
// are opened as a new project or written into a project file. The objects
// are the project's working objects as they were archived; the project is
// extended when one of them carries the Lab+ fields, and then holds the
// curves the objects name (each object's own, the first of a name).

#include "data/ProjectFile.h"

namespace Archive {

/// Moves the objects of `objects` into `image` (cleared first) as the
/// working list of a project this program wrote.
void MakeProjectImage(CSonarkData& objects, SProjectImage& image);

}  // namespace Archive
