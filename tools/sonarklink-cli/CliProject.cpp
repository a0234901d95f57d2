/*
 * Opens and checks project files for the commands, turning any failure into one message that names
 * the file and its reason. ProjectProblem reads a file as a project image to find that reason. The
 * Open functions try the document's own open and report through it on failure.
 * LockProjectForChange guards a change.
 */
#include "CliProject.h"

#include "CliFiles.h"
#include "CliOutput.h"
#include "CliUi.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"

namespace cli {
namespace {

// Reads the whole file; the archive's error code when it fails.
int ReadInto(const std::string& file, SProjectImage& image)
{
    // Only CFileException is turned into a code; any other exception leaves this function.
    try {
        StreamIO::CZVArchive ar(Text::FromUtf8(file), StreamIO::CZVArchive::modeLoad);
        const CSonarkData none;
        ReadProject(ar, none, none, image);
        ar.Close();
        return StreamIO::errNone;
    } catch (const StreamIO::CFileException& e) {
        return e.GetError();
    }
}

std::u16string InsideReason(int error)
{
    // Two codes get their own wording, and any other is told by its number.
    switch (error) {
    case StreamIO::errInvalidData: return Strings::Load(StringId::noProjectHeader);
    case StreamIO::errHandleEof: return Strings::Load(StringId::projectEndsEarly);
    default: return Text::Format(Strings::Load(StringId::archiveStoppedWithError), {error});
    }
}

bool Report(const std::string& file)
{
    // Always returns false, so callers can return it directly; ProjectProblem works out the reason
    // again.
    Fail(file + ": " + ProjectProblem(file));
    return false;
}

// The document's own failure message is replaced by one that names the
// file and says why.
template <typename FOpen>
bool OpenWith(CCliUi& ui, const std::string& file, FOpen open)
{
    // A file that cannot be read is reported before the document tries it.
    if (ReadProblem(file)) return Report(file);
    CCliUi::CHold hold(ui);
    if (open()) return true;
    return Report(file);
}

}  // namespace

std::string ProjectProblem(const std::string& file)
{
    if (const auto problem = ReadProblem(file)) return *problem;
    StreamIO::InitStreams();
    SProjectImage image;
    const int error = ReadInto(file, image);
    // An empty string means the file reads as a project.
    if (error == StreamIO::errNone) return {};
    return Text::ToUtf8(Strings::Load(StringId::notAProjectFile) + u" (" + InsideReason(error) + u")");
}

bool OpenProject(CSonarkDoc& doc, CCliUi& ui, const std::string& file)
{
    return OpenWith(ui, file, [&] { return doc.OpenReadOnly(Text::FromUtf8(file)); });
}

bool OpenProjectValues(CSonarkDoc& doc, CCliUi& ui, const std::string& file)
{
    return OpenWith(ui, file, [&] { return doc.OpenValues(Text::FromUtf8(file)); });
}

bool OpenProjectForChange(CSonarkDoc& doc, CCliUi& ui, const std::string& file)
{
    return OpenWith(ui, file, [&] { return doc.Open(Text::FromUtf8(file)); });
}

std::unique_ptr<StreamIO::CChangeLock> LockProjectForChange(const std::u16string& path)
{
    // Asks for the lock with kProjectChangeWait; a refusal is reported here and gives nullptr.
    auto lock = std::make_unique<StreamIO::CChangeLock>(path, kProjectChangeWait);
    if (lock->Granted()) return lock;
    Fail(Text::Format(Strings::Load(StringId::projectBeingChanged), {path}));
    return nullptr;
}

std::unique_ptr<SProjectImage> ReadProjectImage(const std::string& file)
{
    StreamIO::InitStreams();
    auto image = std::make_unique<SProjectImage>();
    // On failure, Report reads the file again to word the reason.
    if (ReadProblem(file) || ReadInto(file, *image) != StreamIO::errNone) {
        Report(file);
        return nullptr;
    }
    return image;
}

}  // namespace cli
