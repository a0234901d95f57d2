#pragma once
// CSonarkDoc: the one project of the running program. It holds the objects
// twice (as downloaded and as edited), the summary, the curve library, the
// file path and the modified state. Everything is read through const
// accessors and changed through the document's operations, each of which
// tells the views what changed (DocumentView.h). Used on the user-interface
// thread only.
//
// Strengths of the working objects follow the curve library: whenever the
// library is loaded or changed (which every open, added project and paste
// does) and after a restore, each object whose strength is shown takes the
// library's curve of its name and its strength is computed again. Objects
// from the instrument keep the instrument's values until then.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/Version.h"
#include "curves/CurveLibrary.h"
#include "data/DocumentUi.h"
#include "data/DocumentView.h"
#include "data/ProjectExtras.h"
#include "data/ProjectFile.h"
#include "data/SonarkData.h"
#include "data/SummaryData.h"
#include "streamio/ChangeLock.h"

struct SProjectImage;

class CSonarkDoc : private ISonarkDataOwner, private ICurveMessages {
public:
    /// `curveFolder` is the curve library's folder, read at once (nothing is
    /// written there before the first operation that stores or deletes a
    /// curve); `ui` answers questions and shows messages (it must outlive
    /// the document).
    CSonarkDoc(std::filesystem::path curveFolder, IDocumentUi& ui);
    CSonarkDoc(const CSonarkDoc&) = delete;
    CSonarkDoc& operator=(const CSonarkDoc&) = delete;

    const CSonarkData& Objects() const { return objects_; }
    const CSonarkData& OriginalData() const { return originalData_; }
    const CSummaryData& Summary() const { return summary_; }
    const CCurveLibrary& Curves() const { return curves_; }
    /// The report's title block as the user filled it for this project.
    const SReportDetails& ReportDetails() const { return extras_.report; }
    /// Keeps `details` with the project; marks it modified when they differ.
    void SetReportDetails(const SReportDetails& details);

    // --- views ---------------------------------------------------------------
    void RegisterView(IDocumentView* view);
    bool UnregisterView(IDocumentView* view);

    // --- state -----------------------------------------------------------------
    bool IsExtended() const override;
    /// The library curve named exactly `name`, or a default record (type 255).
    TConvCurve FindCurve(std::u16string_view name) const override;
    bool IsModified() const { return modified_; }
    /// Sets the flag; returns the previous value.
    bool SetModified(bool modified);
    const CVersion& GetDataVersion() const { return dataVersion_; }
    void SetDataVersion(const CVersion& v) { dataVersion_ = v; }
    /// Name of the connected instrument, when one is connected; decides the
    /// extended mode while connected.
    void SetInstrumentNameProvider(std::function<std::optional<std::u16string>()> provider);

    const std::u16string& GetPath() const { return path_; }
    /// Another program wrote the project file since it was read or saved
    /// here (the next Save asks before it replaces it).
    bool IsChangedOnDisk() const;
    /// The file name (stripped) or full path; "Unnamed" for a new project with objects.
    std::u16string GetName(bool stripFolder) const;
    /// "Zelvar Sonarklink", plus " - " and the full name when there is one.
    std::u16string GetTitle() const;

    /// The working objects were replaced by the downloaded ones (restore):
    /// the next live reading starts a new object and rebuilds the rows.
    bool IsRefreshPending() const { return refreshPending_; }
    void ClearRefreshPending() { refreshPending_ = false; }

    // --- object edits (working list; each tells objectChanged) ----------------
    // Every edit of a stored value marks the project modified; selection and
    // the redraw mark do not. Each edit recomputes the values that depend on
    // it (DerivedValues.h) and tells the views every value that changed; the
    // summary follows when a member's value it reads changed. An index at or
    // beyond the end changes nothing; a negative one throws
    // std::invalid_argument.
    void SetName(int index, std::u16string_view name);
    void SetComment(int index, std::u16string_view comment);
    void SetMeasurementType(int index, std::uint8_t type);
    void SetCorrectionFactor(int index, std::uint16_t factor);
    void SetDensity(int index, double density);
    void SetEModulusUnit(int index, std::uint8_t unit);
    void SetVelocity2(int index, double velocity2);
    void SetExpanded(int index, bool expanded);
    void SetUnitSystem(int index, std::uint8_t unitSystem);
    void SetStrengthUnit(int index, std::uint8_t unit);
    void SetTime1(int index, std::uint32_t time1);
    /// Back to the measured Time 1.
    void ResetTime1(int index);
    void SetTime2(int index, std::uint32_t time2);
    /// Switching Time 2 back on also clears the link on this object and on
    /// the object it was linked with.
    void SetTime2Off(int index, bool off);
    void SetLinkedGuid(int index, const TGuid& guid);
    /// In extended documents the object takes the library's curve of that name.
    void SetCurve(int index, const TConvCurve& curve);
    /// Value in units of 1.
    void SetReboundValue(int index, double value);
    void SetDateTime(int index, std::int64_t dateTime);
    /// Sets or clears the test points of the working objects named, as one
    /// operation: when anything changed, marks the project modified and
    /// tells the views once (objectsChanged with the values that changed).
    /// An index at or beyond the end is passed over; a negative one throws
    /// std::invalid_argument.
    void SetTestPoints(std::span<const STestPointEdit> edits);
    void SetSelected(int index, bool selected);
    void SetChanged(int index, bool changed);
    void ClearSelection();
    // The object grid's marks, set in one pass without telling the views
    // (the grid that sets them shows them already). `selected` holds one
    // flag per working object; missing ones count as false.
    void SetSelectedMarks(const std::vector<bool>& selected);
    /// Clears every working object's `changed` flag (its rows are built).
    void ClearChangedMarks();
    /// Every working object's `expanded` flag; marks the project modified
    /// when one changed (told as modifiedChanged only).
    void SetAllExpanded(bool expanded);
    /// Deletes one working object (rowsRebuilt).
    void RemoveObject(int index);
    /// Sorts the working list by an NSortMode (rowsRebuilt).
    void SortObjects(int mode);

    // --- project operations ----------------------------------------------------
    /// Adds instrument objects; see NAddMode. False when the user cancelled
    /// the synchronize question.
    bool AddObjects(std::span<const TSonarkObject> records, int mode, bool synchronize, bool live,
                    bool& needRefresh);
    /// Asks to save a modified project; false when the user cancelled.
    bool Close();
    /// Close's save question alone: true when the project may go now (no
    /// changes, saved, or the user chose not to save).
    bool AskToSaveChanges();
    /// Empties the project without a question (Close after its question).
    void Clear();
    /// Opens a project (asking for the file when `path` is empty).
    bool Open(const std::u16string& path);
    /// Opens a project without changing anything on disk: from now on this
    /// document holds curves in memory instead of writing them into the
    /// curve folder (a project curve takes the place of a local one of the
    /// same name), and neither creates, upgrades nor cleans that folder. The
    /// project file itself is written only by an explicit save.
    bool OpenReadOnly(const std::u16string& path);
    /// Opens a project as OpenReadOnly does with the working objects' values
    /// alone: no samples, no downloaded list. For views that write object by
    /// object, taking each one's samples from the file (TakeSamples). Such a
    /// document is never written: it holds no samples to write.
    bool OpenValues(const std::u16string& path);
    /// In a document opened with OpenValues: working object `index` gets its
    /// samples from the file (indexes go forward; the last one may come
    /// again), or gives them back. False when the file cannot be read or was
    /// saved over since its values were read.
    bool TakeSamples(int index);
    void ReleaseSamples(int index);
    /// Appends a project's objects to this one.
    bool AddProject(const std::u16string& path);
    /// Opens objects that come from no file (a find in the measurement
    /// archive) as a new project, as Open opens a read project: the save
    /// question of the open project first (false when it was cancelled),
    /// then the image's curves and objects join. The new project has no
    /// file and is modified, so that closing it asks to save it.
    bool OpenImage(SProjectImage& image);
    bool Save();
    bool SaveAs();
    /// Writes the whole project atomically; false (with a message, the
    /// project staying modified) when it could not be written.
    bool WriteFile(const std::u16string& path);
    /// Working objects = a copy of the downloaded ones.
    void RestoreOriginal();

    // --- clipboard block ---------------------------------------------------------
    /// The length-prefixed block for the selected objects (one flag per object);
    /// nullopt when it could not be built.
    std::optional<std::vector<std::uint8_t>> BuildClipboardBlock(const std::vector<bool>& selection) const;
    /// Pastes a block; false (with a message, nothing changed) when it is damaged.
    bool PasteClipboardBlock(std::span<const std::uint8_t> block);

    // --- summary (each tells summaryChanged) ------------------------------------
    void SetInSummary(int index, bool add);
    void SetSelectedInSummary(bool add);
    void SetAllInSummary(bool add);
    void RebuildSummary();
    void SetSummaryQuantity(int quantity);
    void CycleSummaryQuantity();
    void SetSummaryOrder(int order);
    void CycleSummaryOrder();
    void SetSummaryComment(std::u16string comment);

    // --- curve library (each tells curvesChanged) -------------------------------
    /// Reloads the library from the curve folder.
    void ReloadCurves();
    /// Keeps the curves read from the instrument's slots (type "none" skipped)
    /// that the library has no equal of, under a download name when their own
    /// is taken, and reloads the library.
    void KeepInstrumentCurves(const std::vector<TConvCurve>& slots);
    /// Brings a curve file from outside into the library (see
    /// CCurveLibrary::ImportCurveFile; messages as the library shows them).
    SCurveImport ImportCurveFile(const std::filesystem::path& file);
    /// Validates and stores a curve from the editor (messages as the library shows them).
    bool CreateCurve(const SCurveInput& input);
    /// Deletes the library's curve `index` (message 1347 when that fails).
    bool DeleteCurve(int index);

    // --- lookups ---------------------------------------------------------------------
    int FindIndexByGuid(const TGuid& guid) const;
    std::uint32_t GetIdByGuid(const TGuid& guid) const;

private:
    void MarkModified() override { ChangeModified(true); }
    void ShowCurveMessage(const std::u16string& text) override;
    void Notify(const SDocChange& change);
    /// Sets the modified flag and tells modifiedChanged when it flips.
    void ChangeModified(bool modified);
    /// Runs `edit` (a list setter, returning the values it changed) when
    /// `index` names a working object (a negative index throws), then
    /// AfterObjectEdit.
    template <typename FEdit>
    void Edit(int index, bool marksModified, FEdit edit);
    /// After an edit of working object `index` that changed `values`.
    void AfterObjectEdit(int index, bool marksModified, SObjectValues values);
    bool ReadProjectFile(const std::u16string& path, bool add, NProjectRead what = NProjectRead::whole);
    /// Reads a project from `stream name` into an image; GUIDs are checked
    /// against the working lists when `add`; false on a file error.
    bool ReadImage(const std::u16string& streamName, bool add, SProjectImage& image,
                   NProjectRead what = NProjectRead::whole) const;
    /// Merges a completely read image: curves, objects, data version, summary.
    void MergeImage(SProjectImage& image);
    /// Stores (or holds) the image's curves and renames the image's objects
    /// whose curve joins under another name.
    void PlaceImageCurves(SProjectImage& image);
    /// Brings the curve folder up to date before the first write into it.
    void PrepareCurveFolder();
    /// Refreshes the strengths from the library and tells curvesChanged.
    void AfterCurvesChanged();
    void RefreshStrengths();
    void Message(int stringId, NMessageKind kind = NMessageKind::Information);
    void AfterSummaryChange(bool refused);

    IDocumentUi& ui_;
    CSonarkData originalData_;
    CSonarkData objects_;
    CSummaryData summary_;
    CCurveLibrary curves_;
    std::vector<IDocumentView*> views_;
    bool modified_ = false;
    bool refreshPending_ = false;
    bool curveFolderReady_ = false;
    std::u16string path_;
    // The project file as this program last read or wrote it: a save asks
    // before it replaces what another program wrote there since.
    StreamIO::SFileStamp diskStamp_;
    CVersion dataVersion_;
    SProjectExtras extras_;  // kept with the file, after the curves
    std::unique_ptr<CProjectSamples> samples_;  // opened with values alone: the file's samples
    bool valuesOnly_ = false;                   // opened with values alone: never written
    std::function<std::optional<std::u16string>()> instrumentName_;
};
