#pragma once
// CSonarkDoc: the one project of the running program. It holds the objects
// twice (as downloaded and as edited), the summary, the curve library, the
// file path and the modified state, and tells its views about every change.
// Used on the user-interface thread only.

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "curves/CurveLibrary.h"
#include "data/DocumentUi.h"
#include "data/SonarkData.h"
#include "data/SummaryData.h"
#include "base/Version.h"

struct SProjectImage;

class CSonarkDoc : public ISonarkDataOwner, private ICurveMessages {
public:
    /// `curveFolder` is the curve library's folder; `ui` answers questions
    /// and shows messages (it must outlive the document).
    CSonarkDoc(std::filesystem::path curveFolder, IDocumentUi& ui);
    CSonarkDoc(const CSonarkDoc&) = delete;
    CSonarkDoc& operator=(const CSonarkDoc&) = delete;

    CSonarkData& Objects() { return objects_; }
    const CSonarkData& Objects() const { return objects_; }
    CSonarkData& OriginalData() { return originalData_; }
    const CSonarkData& OriginalData() const { return originalData_; }
    CSummaryData& Summary() { return summary_; }
    CCurveLibrary& Curves() { return curves_; }
    const CCurveLibrary& Curves() const { return curves_; }

    // --- views ---------------------------------------------------------------
    void RegisterView(IDocumentView* view);
    bool UnregisterView(IDocumentView* view);
    void UpdateAllViews(IDocumentView* except, int hint);

    // --- state (ISonarkDataOwner) ----------------------------------------------
    void SetModified() override { modified_ = true; }
    bool IsExtended() const override;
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
    /// The file name (stripped) or full path; "Unnamed" for a new project with objects.
    std::u16string GetName(bool stripFolder) const;
    /// "Zelvar Sonarklink", plus " - " and the full name when there is one.
    std::u16string GetTitle() const;

    bool refreshPending = false;
    bool counterReset = false;
    bool liveActive = false;
    bool GetLiveOptionA() const { return liveOptionA_; }
    bool GetLiveOptionB() const { return liveOptionB_; }
    void SetLiveOptionA(bool on);
    void SetLiveOptionB(bool on);

    // --- project operations ----------------------------------------------------
    /// Adds instrument objects; mode 0 replace, 1 append, 2 update the live
    /// object. False when the user cancelled the synchronize question.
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
    /// Appends a project's objects to this one.
    bool AddProject(const std::u16string& path);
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

    // --- summary membership --------------------------------------------------------
    void SetInSummary(int index, bool add);
    void SetSelectedInSummary(bool add);
    void SetAllInSummary(bool add);
    void RebuildSummary();

    // --- lookups ---------------------------------------------------------------------
    int FindIndexByGuid(const TGuid& guid) const;
    std::uint32_t GetIdByGuid(const TGuid& guid) const;
    void SetTime2Off(int index, bool off);

private:
    void ShowCurveMessage(const std::u16string& text) override;
    bool ReadProjectFile(const std::u16string& path, bool add);
    /// Reads a project from `stream name` into an image; false on a file error.
    bool ReadImage(const std::u16string& streamName, SProjectImage& image) const;
    /// Merges a completely read image: objects, curves (stored in the folder),
    /// data version, summary.
    void MergeImage(SProjectImage& image);
    void Message(int stringId, NMessageKind kind = NMessageKind::Information);
    void AfterSummaryChange(bool refused);

    IDocumentUi& ui_;
    CSonarkData originalData_;
    CSonarkData objects_;
    CSummaryData summary_;
    CCurveLibrary curves_;
    std::vector<IDocumentView*> views_;
    bool modified_ = false;
    std::u16string path_;
    bool liveOptionA_ = false;
    bool liveOptionB_ = false;
    CVersion dataVersion_;
    std::function<std::optional<std::u16string>()> instrumentName_;
};
