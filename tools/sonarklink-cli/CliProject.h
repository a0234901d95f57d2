#pragma once
// Project files for the commands that read them. A file that cannot be used
// is reported once, naming it and saying why: the system's reason when it
// cannot be opened, else the program's "not a project file" text with what
// was wrong inside.

#include <chrono>
#include <memory>
#include <string>

#include "data/ProjectFile.h"
#include "streamio/ChangeLock.h"

class CSonarkDoc;

namespace cli {

class CCliUi;

/// Opens the project into `doc` as the desktop program shows it, without
/// changing anything on disk (CSonarkDoc::OpenReadOnly); false after
/// reporting why it could not.
bool OpenProject(CSonarkDoc& doc, CCliUi& ui, const std::string& file);

/// OpenProject with the working objects' values alone (CSonarkDoc::OpenValues).
bool OpenProjectValues(CSonarkDoc& doc, CCliUi& ui, const std::string& file);

/// Opens the project into `doc` for changing it (CSonarkDoc::Open).
bool OpenProjectForChange(CSonarkDoc& doc, CCliUi& ui, const std::string& file);

/// How long a change of a project waits for another program that changes
/// it (its change lock, ChangeLock.h); a reading holds it for seconds.
inline constexpr std::chrono::seconds kProjectChangeWait{30};

/// The change lock of the project at `path`, or null after saying that
/// another program held it for all of kProjectChangeWait.
std::unique_ptr<StreamIO::CChangeLock> LockProjectForChange(const std::u16string& path);

/// The project as stored, read completely; null after reporting why it
/// could not be read.
std::unique_ptr<SProjectImage> ReadProjectImage(const std::string& file);

/// Why the file is no readable project: the system's reason, or the
/// program's text with the reason inside the file. Empty when it reads.
std::string ProjectProblem(const std::string& file);

}  // namespace cli
