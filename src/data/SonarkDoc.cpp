/*
 * Keeps the project's two object lists: originalData_ holds the records as downloaded, and
 * objects_ holds the working copy that is edited and shown. It also holds the summary, the curve
 * library and the registered views. Both lists report their edits back through this document as
 * ISonarkDataOwner. Every visible change reaches the views through Notify with an SDocChange. The
 * modified flag changes only through ChangeModified. A project file is read completely into an
 * SProjectImage before the open document is touched. Saving takes a change lock and compares the
 * file's stamp with the one taken when it was read.
 */
#include "data/SonarkDoc.h"

#include <algorithm>
#include <chrono>

#include "base/Text.h"
#include "data/ProjectFile.h"
#include "data/SampleTwins.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/ChangeLock.h"
#include "streamio/FileException.h"

namespace {

// GetName looks only for this separator; a path without it strips to an empty name.
constexpr char16_t kSeparator = u'/';
// Compared without regard to case in IsExtended.
constexpr char16_t kExtendedInstrument[] = u"Sonark Lab+";
// How long a save waits for another program that changes the file (the
// command line's read holds it for one reading).
constexpr std::chrono::seconds kChangeWait{5};

}  // namespace

CSonarkDoc::CSonarkDoc(std::filesystem::path curveFolder, IDocumentUi& ui)
    : ui_(ui), curves_(std::move(curveFolder), this)
{
    // Both lists are given this document as owner before anything is read, so their edits mark the
    // project and look up curves here.
    originalData_.SetOwner(this);
    objects_.SetOwner(this);
    curves_.ReadLocalCurves();
}

void CSonarkDoc::ShowCurveMessage(const std::u16string& text)
{
    ui_.ShowMessage(text, NMessageKind::Information);
}

void CSonarkDoc::Message(int stringId, NMessageKind kind)
{
    ui_.ShowMessage(Strings::Load(stringId), kind);
}

// --- views -----------------------------------------------------------------------

void CSonarkDoc::RegisterView(IDocumentView* view)
{
    views_.push_back(view);
}

bool CSonarkDoc::UnregisterView(IDocumentView* view)
{
    const auto it = std::find(views_.begin(), views_.end(), view);
    if (it == views_.end()) return false;
    views_.erase(it);
    return true;
}

void CSonarkDoc::Notify(const SDocChange& change)
{
    // A view may unregister while handling a change; work on a copy.
    const auto views = views_;
    for (IDocumentView* v : views) v->OnDocumentChanged(change);
}

// --- state -------------------------------------------------------------------------

void CSonarkDoc::ChangeModified(bool modified)
{
    // Views hear only real changes; repeated marks do not notify again.
    if (modified_ == modified) return;
    modified_ = modified;
    Notify({NDocChange::modifiedChanged});
}

bool CSonarkDoc::SetModified(bool modified)
{
    const bool previous = modified_;
    ChangeModified(modified);
    return previous;
}

void CSonarkDoc::SetInstrumentNameProvider(std::function<std::optional<std::u16string>()> provider)
{
    instrumentName_ = std::move(provider);
}

bool CSonarkDoc::IsExtended() const
{
    // A name from the provider decides alone; without a provider, or when it returns nothing, the
    // data version of the last read file decides.
    if (instrumentName_) {
        if (const auto name = instrumentName_()) return Text::EqualsNoCase(*name, kExtendedInstrument);
    }
    return dataVersion_ >= ExtendedDataVersion();
}

TConvCurve CSonarkDoc::FindCurve(std::u16string_view name) const
{
    return ::FindCurve(curves_.GetCurves(), name);
}

std::u16string CSonarkDoc::GetName(bool stripFolder) const
{
    // An unsaved project with objects still gets the "unnamed" text; an empty one has no name at
    // all.
    if (path_.empty()) return objects_.GetCount() == 0 ? std::u16string() : Strings::Load(StringId::unnamedProject);
    if (!stripFolder) return path_;
    const auto slash = path_.rfind(kSeparator);
    if (slash == std::u16string::npos) return {};
    std::u16string name = path_.substr(slash + 1);
    // A dot anywhere in the path drops the last four characters, extension or not.
    if (path_.find(u'.') != std::u16string::npos) name.resize(name.size() >= 4 ? name.size() - 4 : 0);
    return name;
}

std::u16string CSonarkDoc::GetTitle() const
{
    std::u16string title = Strings::Load(StringId::mainWindowTitle);
    const std::u16string name = GetName(false);
    // The separator appears only when there is a name, so an empty new project shows the bare
    // window title.
    if (!name.empty()) title += u" - " + name;
    return title;
}

// --- instrument objects ----------------------------------------------------------------

bool CSonarkDoc::AddObjects(std::span<const TSonarkObject> records, int mode, bool synchronize, bool live,
                            bool& needRefresh)
{
    // A copy, so the part already in the project can be cut off without touching the caller's
    // records.
    std::vector<TSonarkObject> kept(records.begin(), records.end());
    if (synchronize) {
        const auto overlap = objects_.FindOverlap(kept);
        if (overlap.start >= 0) {
            const int total = static_cast<int>(kept.size());
            // Example: 10 downloaded records, 4 of them already present, ask about 10 in all and 6
            // new; "new only" drops the first 4. Any other answer returns false with nothing
            // changed.
            const int answer = ui_.AskSynchronize(total, total - overlap.count);
            if (answer != answerAll && answer != answerNewOnly) return false;
            if (answer == answerNewOnly && overlap.count > 0)
                kept.erase(kept.begin(), kept.begin() + std::min<std::size_t>(overlap.count, kept.size()));
        }
    }
    if (live && mode == amAppend) Notify({NDocChange::collapse});
    // Both lists receive the same records in the same mode, and each list gives its new objects
    // its own random guids. originalData_ keeps the downloaded values for RestoreOriginal.
    originalData_.AddFromDevice(kept, mode, live);
    objects_.AddFromDevice(kept, mode, live);
    ShareEqualSamples(originalData_, objects_);
    if (live) {
        const std::uint8_t before = objects_.GetSortMode();
        originalData_.Sort(smDateDescending);
        objects_.Sort(smDateDescending);
        objects_.SetExpanded(0, true);
        // Rows are rebuilt only when the sort order changed or a pending refresh applies to a
        // non-empty project; the pending refresh is then used up.
        if (before != objects_.GetSortMode() ||
            (needRefresh && (objects_.GetCount() > 0 || originalData_.GetCount() > 0))) {
            Notify({NDocChange::rowsRebuilt});
            needRefresh = false;
        }
    } else {
        // Re-applying the current mode puts the new objects in place and renumbers positions.
        objects_.Sort(objects_.GetSortMode());
    }
    ChangeModified(true);
    // The live object is the newest, so after the date sort it is object 0.
    if (mode == amAppend) Notify({NDocChange::appended});
    else if (mode == amUpdateLive) Notify({NDocChange::objectChanged, 0, SObjectValues::All()});
    else Notify({NDocChange::rowsRebuilt});
    return true;
}

// --- close, open, save -----------------------------------------------------------------

bool CSonarkDoc::Close()
{
    if (!AskToSaveChanges()) return false;
    Clear();
    return true;
}

bool CSonarkDoc::AskToSaveChanges()
{
    // No question when nothing changed or both lists are empty.
    if (!modified_ || (objects_.GetCount() == 0 && originalData_.GetCount() == 0)) return true;
    const int answer = ui_.AskYesNoCancel(Strings::Load(StringId::saveChangesQuestion));
    if (answer == ynCancel) return false;
    // "No" discards the changes; "Yes" continues only if the save succeeds.
    return answer != ynYes || Save();
}

void CSonarkDoc::Clear()
{
    ui_.SetBusy(true);
    // Counted before clearing, so views are told only about what they were showing.
    const bool hadObjects = objects_.GetCount() > 0;
    const bool hadMembers = summary_.GetMemberCount() > 0;
    summary_.Clear();
    objects_.RemoveAll();
    originalData_.RemoveAll();
    extras_ = {};
    path_.clear();
    diskStamp_ = {};
    samples_.reset();
    valuesOnly_ = false;
    ChangeModified(false);
    if (hadObjects) Notify({NDocChange::rowsRebuilt});
    if (hadMembers) Notify({NDocChange::summaryChanged});
    dataVersion_ = CVersion();
    ui_.SetBusy(false);
}

bool CSonarkDoc::Open(const std::u16string& path)
{
    return ReadProjectFile(path, false);
}

bool CSonarkDoc::OpenReadOnly(const std::u16string& path)
{
    // The curve library stays read-only even if the read fails.
    curves_.SetReadOnly(true);
    return ReadProjectFile(path, false);
}

bool CSonarkDoc::OpenValues(const std::u16string& path)
{
    curves_.SetReadOnly(true);
    return ReadProjectFile(path, false, NProjectRead::values);
}

bool CSonarkDoc::TakeSamples(int index)
{
    try {
        // Samples are opened once per opened file and kept until the next open or Clear.
        if (!samples_) {
            auto samples = std::make_unique<CProjectSamples>(path_);
            // Opened first, then compared: a file saved over since its values
            // were read holds other samples, perhaps of other objects.
            if (IsChangedOnDisk()) return false;
            samples_ = std::move(samples);
        }
        // Load failures are also caught below and answered with false.
        objects_.GetObject(index)->waveform = samples_->Load(index);
        return true;
    } catch (const StreamIO::CFileException&) {
        return false;
    }
}

void CSonarkDoc::ReleaseSamples(int index)
{
    // Dropping the waveform frees its memory; TakeSamples can load it again.
    objects_.GetObject(index)->waveform = TSamples();
}

bool CSonarkDoc::AddProject(const std::u16string& path)
{
    return ReadProjectFile(path, true);
}

bool CSonarkDoc::OpenImage(SProjectImage& image)
{
    // Close may ask to save; when it is refused, the image is not used.
    if (!Close()) return false;
    MergeImage(image);
    extras_ = std::move(image.extras);
    // An image has no file, so the result is an unsaved, modified project.
    ChangeModified(true);
    Notify({NDocChange::rowsRebuilt});
    if (!image.curves.empty()) Notify({NDocChange::curvesChanged});
    return true;
}

bool CSonarkDoc::ReadProjectFile(const std::u16string& given, bool add, NProjectRead what)
{
    std::u16string path = given;
    if (path.empty()) {
        const auto chosen = ui_.AskOpenPath();
        if (!chosen) return false;
        path = *chosen;
    }
    // The whole file is read before anything changes: a damaged file leaves
    // the open project as it was.
    SProjectImage image;
    // The stamp is taken before the read, so a change made while reading shows as a later
    // difference.
    const StreamIO::SFileStamp stamp = StreamIO::StampOf(path);  // before: a later change shows
    ui_.SetBusy(true);
    const bool read = ReadImage(path, add, image, what);
    ui_.SetBusy(false);
    if (!read) {
        Message(StringId::notAProjectFile);
        return false;
    }
    // Close comes only after a successful read; refusing it drops the image and leaves the open
    // project untouched.
    if (!add && !Close()) return false;
    ChangeModified(add);
    // The sort mode is saved before the merge and reapplied afterwards to the added project's
    // objects.
    const std::uint8_t sortMode = objects_.GetSortMode();
    MergeImage(image);
    if (add) {
        objects_.Sort(sortMode);
        Notify({NDocChange::appended});
    } else {
        extras_ = std::move(image.extras);  // an added project's title block is not this one's
        path_ = path;
        samples_.reset();
        valuesOnly_ = what == NProjectRead::values;
        diskStamp_ = stamp;
        // Set again after the merge, so a freshly opened project ends unmodified whatever the
        // merge marked.
        ChangeModified(false);
        Notify({NDocChange::rowsRebuilt});
    }
    if (!image.curves.empty()) Notify({NDocChange::curvesChanged});
    return true;
}

void CSonarkDoc::SetReportDetails(const SReportDetails& details)
{
    // Equal details change nothing and mark nothing.
    if (details == extras_.report) return;
    extras_.report = details;
    ChangeModified(true);
}

bool CSonarkDoc::IsChangedOnDisk() const
{
    // A project never saved, or a file missing when it was read, is never reported as changed.
    if (path_.empty() || !diskStamp_.exists) return false;
    const StreamIO::SFileStamp now = StreamIO::StampOf(path_);
    // A file that has since vanished counts as unchanged; only a differing stamp on an existing
    // file counts.
    return now.exists && now != diskStamp_;
}

bool CSonarkDoc::Save()
{
    if (path_.empty()) return SaveAs();
    // No other program changes the file while it is checked and written.
    StreamIO::CChangeLock lock(path_, kChangeWait);
    // The lock waits up to kChangeWait before giving up.
    if (!lock.Granted()) {
        ui_.ShowMessage(Text::Format(Strings::Load(StringId::projectBeingChanged), {path_}), NMessageKind::Error);
        return false;
    }
    // Any answer other than yes cancels the save, leaving the file as the other program wrote it.
    if (IsChangedOnDisk() &&
        ui_.AskDestructive(Text::Format(Strings::Load(StringId::projectChangedOnDisk), {path_})) != ynYes)
        return false;
    if (!WriteFile(path_)) return false;
    // The new stamp is taken, so the next save does not mistake this write for someone else's
    // change.
    diskStamp_ = StreamIO::StampOf(path_);
    return true;
}

bool CSonarkDoc::SaveAs()
{
    const auto chosen = ui_.AskSavePath(GetName(true));
    if (!chosen) return false;
    // path_ changes only after a successful write, so a failed Save As keeps the old name.
    if (!WriteFile(*chosen)) return false;
    path_ = *chosen;
    diskStamp_ = StreamIO::StampOf(path_);
    return true;
}

void CSonarkDoc::RestoreOriginal()
{
    // The copy goes through the project layout, so the restored objects come back unselected and
    // changed. After that, samples are shared, strengths are refreshed from the current library,
    // and the summary is rebuilt from the stored flags.
    objects_.CopyFrom(originalData_);
    ShareEqualSamples(originalData_, objects_);
    RefreshStrengths();
    RebuildSummary();
    ChangeModified(true);
    refreshPending_ = true;
    Notify({NDocChange::rowsRebuilt});
}

// --- summary ---------------------------------------------------------------------------

void CSonarkDoc::AfterSummaryChange(bool refused)
{
    if (refused) Message(StringId::sameTypeOnlyInSummary);
    ChangeModified(true);
    // Recalculates even after a refusal, since other members may have been added in the same call.
    summary_.Recalculate(objects_, IsExtended());
    Notify({NDocChange::summaryChanged});
}

void CSonarkDoc::SetInSummary(int index, bool add)
{
    bool refused = false;
    // Only an Incompatible result counts as refused; any other result is taken as done.
    if (add) refused = summary_.Add(objects_, index) == CSummaryData::NAddResult::Incompatible;
    else summary_.Remove(objects_, index);
    AfterSummaryChange(refused);
}

void CSonarkDoc::SetSelectedInSummary(bool add)
{
    bool refused = false;
    if (add) refused = summary_.AddAll(objects_, true);
    else summary_.RemoveAll(objects_, true);
    AfterSummaryChange(refused);
}

void CSonarkDoc::SetAllInSummary(bool add)
{
    bool refused = false;
    if (add) refused = summary_.AddAll(objects_, false);
    else summary_.RemoveAll(objects_, false);
    AfterSummaryChange(refused);
}

void CSonarkDoc::RebuildSummary()
{
    summary_.Clear(false);
    for (int i = 0; i < objects_.GetCount(); ++i) {
        if (!objects_.At(i).inSummary) continue;
        // A stored membership that no longer fits the summary's type is dropped.
        summary_.Add(objects_, i);
    }
    summary_.Recalculate(objects_, IsExtended());
    // Views hear of the summary only when it ended up with members.
    if (summary_.GetMemberCount() > 0) Notify({NDocChange::summaryChanged});
}

void CSonarkDoc::SetSummaryQuantity(int quantity)
{
    summary_.SetQuantity(quantity);
    Notify({NDocChange::summaryChanged});
}

void CSonarkDoc::CycleSummaryQuantity()
{
    summary_.CycleQuantity(IsExtended());
    Notify({NDocChange::summaryChanged});
}

void CSonarkDoc::SetSummaryOrder(int order)
{
    summary_.SetOrder(order);
    Notify({NDocChange::summaryChanged});
}

void CSonarkDoc::CycleSummaryOrder()
{
    summary_.CycleOrder();
    Notify({NDocChange::summaryChanged});
}

void CSonarkDoc::SetSummaryComment(std::u16string comment)
{
    summary_.SetComment(std::move(comment));
    Notify({NDocChange::summaryChanged});
}

// --- lookups -----------------------------------------------------------------------------

int CSonarkDoc::FindIndexByGuid(const TGuid& guid) const
{
    // Searches from the start, so the first object with the guid is found.
    return objects_.FindByGuid(guid, false);
}

std::uint32_t CSonarkDoc::GetIdByGuid(const TGuid& guid) const
{
    const int i = FindIndexByGuid(guid);
    // An unknown guid gives 0.
    return i < 0 ? 0 : objects_.At(i).objectId;
}
