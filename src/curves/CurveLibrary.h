#pragma once
// The local curve library: one ".zvc" file per curve in the curve folder,
// cached as an ordered list. Files are the source of truth; the list is
// reloaded after every save and delete.
//
// Curve names become file names, so a name is used as a path only when it
// is "safe": made of the curve editor's characters (A-Z a-z 0-9 _ # % - .
// and space), without "..", at most 64 units. Curves with other names from
// outside (instrument, project, clipboard) are stored under a download name.
//
// A read-only library never creates, writes or removes anything in the
// folder: the curves it is asked to save are held in memory over the
// folder's (one of the same name takes the place of the folder's curve) and
// stay there across reloads.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "curves/ConvCurve.h"

/// Receives the library's messages (an information box with an OK button).
class ICurveMessages {
public:
    virtual ~ICurveMessages() = default;
    virtual void ShowCurveMessage(const std::u16string& text) = 0;
};

/// A curve as typed into the curve editor.
struct SCurveInput {
    std::u16string name;
    std::uint8_t kind = ctPolynomial;
    std::array<std::u16string, 4> coef;  // a-d as typed, in the display unit
    std::u16string vMin;
    std::u16string vMax;
    int displayUnit = suMPa;
    bool editMode = false;  // editing an existing curve: its name may be reused
    double rebound = 90.0;  // R for SONREB checks
};

/// What became of a curve file brought in from outside the curve folder.
enum class NCurveImport {
    stored,        // its curve is in the library now (perhaps under a download name)
    alreadyThere,  // an equal curve of that name was there already
    unreadable,    // no curve file (message 1349)
    nameTaken,     // another curve has its name (message 1335)
    notStored,     // writing it failed (the library's message)
};

struct SCurveImport {
    NCurveImport result = NCurveImport::unreadable;
    std::u16string name;  // the name it has in the library (stored, alreadyThere)
};

/// Where one curve of a project or clipboard block goes in the library.
struct SCurvePlacement {
    std::u16string name;  // the name it joins under; empty when no download name is free
    bool store = false;   // false: an equal curve already has that name
};

class CCurveLibrary {
public:
    /// `folder` is the curve folder; `messages` may be null (no messages).
    CCurveLibrary(std::filesystem::path folder, ICurveMessages* messages);

    const std::vector<TConvCurve>& GetCurves() const { return curves_; }
    std::vector<TConvCurve>& GetCurves() { return curves_; }

    /// Switches to read-only use (see above); switching back drops the
    /// curves held in memory at the next reload.
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return readOnly_; }

    /// The folder; a writable library creates it when missing (message 1348
    /// when that fails).
    std::filesystem::path GetCurveFolder();
    /// Reloads the list from the folder; true when a file had an older
    /// version. A writable library first creates a missing folder and removes
    /// the temporaries that interrupted saves left there.
    bool LoadLocalCurves();
    /// Reloads the list from the folder, creating and removing nothing.
    bool ReadLocalCurves();
    /// Rewrites every curve file (nothing in read-only use).
    void ResaveAllCurves();
    /// Writes the curve's file (atomically); false without folder, without
    /// name, for an unsafe name, or when writing failed (message 1346).
    /// Read-only: holds the curve in memory instead.
    bool SaveCurveFile(const TConvCurve& curve, bool reload);
    /// Read-only: only a curve held in memory can be deleted.
    bool DeleteCurveFile(int index);
    /// Renames the curve to the first free "dwnld_N"; false when a name of
    /// ten or more characters (from dwnld_1000 on) is taken too.
    bool MakeDownloadName(TConvCurve& curve) const;
    /// Keeps a curve read from the instrument unless an equal one exists.
    bool AddDownloadedCurve(TConvCurve curve);
    /// The names under which the curves of one project or clipboard block
    /// join the library, in their order. A safe name is kept: the curve takes
    /// the place of a library curve of that name. An unsafe one takes the
    /// name of an equal curve, else the first download name that neither the
    /// library nor any other of `incoming` uses.
    std::vector<SCurvePlacement> PlaceForeignCurves(const std::vector<TConvCurve>& incoming) const;
    /// Stores one curve from outside (no reload) as PlaceForeignCurves places
    /// it. Returns the name it was stored under (empty when it could not be stored).
    std::u16string StoreForeignCurve(TConvCurve curve);
    /// Reads a curve file from anywhere and keeps its curve: an equal curve of
    /// its name counts as there, another curve of its name refuses it, a name
    /// that is no safe file name becomes a download name. Reloads the list
    /// after storing. (CurveLibraryImport.cpp)
    SCurveImport ImportCurveFile(const std::filesystem::path& file);
    /// Validates and stores a curve from the editor (messages 1334-1340); a
    /// velocity bound outside 0-65535 is refused like a too small range.
    bool CreateCurve(const SCurveInput& input);

    static bool IsSafeName(std::u16string_view name);
    std::filesystem::path CurvePath(std::u16string_view name) const;

private:
    void Show(int stringId, const std::filesystem::path& path = {});
    bool ReadCurveFile(const std::filesystem::path& path, TConvCurve& curve, bool& older);
    bool WriteCurveFile(const TConvCurve& curve);
    void Hold(const TConvCurve& curve);

    std::filesystem::path folder_;
    ICurveMessages* messages_;
    std::vector<TConvCurve> curves_;
    bool readOnly_ = false;
    std::vector<TConvCurve> held_;  // read-only: saved curves, over the folder's
};
