#pragma once
// The project file layout (".zvl"), shared by project files, the clipboard
// block and deep copies of object lists. Readers build into fresh lists so
// that a damaged file changes nothing; the caller merges a complete image.
// Archive errors propagate as StreamIO::CFileException.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Version.h"
#include "curves/ConvCurve.h"
#include "data/ProjectExtras.h"
#include "data/SonarkData.h"

namespace StreamIO {
class CZVArchive;
}

/// Error code thrown when the header text does not match (invalid data).
inline constexpr int kProjectHeaderError = 13;
inline constexpr char16_t kProjectHeader[] = u"Zelvar Sonarklink project file";

/// The project kind (item after the writer's version): extended projects
/// carry the Lab+ fields and the curves.
enum NProjectKind : std::uint16_t { pkBasic = 0, pkExtended = 2 };

/// The program's own version, written into every project file.
CVersion ProgramVersion();
/// The data version from which objects carry the extended (Lab+) fields; a
/// document holding extended data has at least this version.
CVersion ExtendedDataVersion();

/// What a project write needs from the document.
struct SProjectSource {
    const CSonarkData* originalData = nullptr;
    const CSonarkData* objects = nullptr;
    bool extended = false;
    const std::vector<TConvCurve>* curves = nullptr;
    /// One flag per object of `objects`; when set, only flagged objects are
    /// written and the downloaded list is left out (clipboard).
    const std::vector<bool>* selection = nullptr;
    /// What follows the curves besides the test points (which come from
    /// `objects`); a selection (clipboard) leaves it out.
    const SProjectExtras* extras = nullptr;
};

/// A project as read, before it is merged into a document.
struct SProjectImage {
    CVersion writerVersion;
    std::uint16_t kind = pkBasic;
    bool hasOriginal = false;
    CSonarkData original;
    bool hasObjects = false;
    CSonarkData objects;
    std::vector<TConvCurve> curves;
    SProjectExtras extras;
    bool extrasUnread = false;  // bytes after the curves that are no block of ours
};

void WriteProject(StreamIO::CZVArchive& ar, const SProjectSource& source);

/// How much of a project a reader keeps: all of it, or the working objects'
/// values alone (no samples, no downloaded list), for views that print values
/// and take the samples object by object (CProjectSamples).
enum class NProjectRead { whole, values };

/// Reads a project. GUIDs clashing with `existingObjects` (or with records
/// read before from the same file) are replaced; `selected` is set on the
/// read objects when the existing list is not empty.
void ReadProject(StreamIO::CZVArchive& ar, const CSonarkData& existingOriginal,
                 const CSonarkData& existingObjects, SProjectImage& image,
                 NProjectRead what = NProjectRead::whole);

/// The samples of a project file's working objects, read one object at a
/// time in list order while a view writes each object: memory holds one
/// object's samples, never the project's. Throws StreamIO::CFileException.
class CProjectSamples {
public:
    explicit CProjectSamples(const std::u16string& path);
    ~CProjectSamples();
    CProjectSamples(const CProjectSamples&) = delete;
    CProjectSamples& operator=(const CProjectSamples&) = delete;

    /// The samples of working object `index`. Indexes go forward; the last
    /// one may be asked for again (a file written once more).
    TSamples Load(int index);

private:
    struct SState;
    std::unique_ptr<SState> state_;
};

/// One object's record as a project file holds it, for a store that keeps
/// objects one by one (the measurement archive). Without `withSamples` the
/// waveform is left out: the record says 0 samples.
void WriteObjectRecord(StreamIO::CZVArchive& ar, const TObject& o, bool withSamples);

/// Reads one record that a program of `fileVersion` wrote into `o`, a fresh
/// object; its samples go to the heap. Throws as a list read does.
void ReadObjectRecord(StreamIO::CZVArchive& ar, const CVersion& fileVersion, TObject& o);

/// Writes one object list: count, records, sort mode.
void WriteObjectList(StreamIO::CZVArchive& ar, const CSonarkData& list, const std::vector<bool>* selection);

/// Reads one object list into `into` (expected empty), checking GUIDs also
/// against `existing`. Fields newer than `fileVersion` get their defaults.
/// Without `samples` the records' samples are passed over.
void ReadObjectList(StreamIO::CZVArchive& ar, const CVersion& fileVersion, const CSonarkData& existing,
                    CSonarkData& into, bool samples = true);

/// Gives a fresh GUID to each object of `list` whose GUID an earlier one
/// carries: a project's objects are told apart by their GUIDs (test points
/// name them so).
void ReplaceGuidClashes(CSonarkData& list);

/// Moves the objects read into `into` onto the end of `target`: clears
/// `selected` on target's objects when anything is involved, takes over the
/// sort mode read from the file.
void MergeObjectList(CSonarkData& target, CSonarkData& read);
