#include "data/SonarkDoc.h"

#include <algorithm>

#include "base/Text.h"
#include "data/ProjectFile.h"
#include "resources/StringTable.h"

namespace {

// Turns the curve folder name rules into the platform separator.
constexpr char16_t kSeparator = u'/';

}  // namespace

CSonarkDoc::CSonarkDoc(std::filesystem::path curveFolder, IDocumentUi& ui)
    : ui_(ui), curves_(std::move(curveFolder), this)
{
    originalData_.SetOwner(this);
    objects_.SetOwner(this);
    // Older curve files are rewritten in the current format once.
    if (curves_.LoadLocalCurves()) curves_.ResaveAllCurves();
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

void CSonarkDoc::UpdateAllViews(IDocumentView* except, int hint)
{
    // A view may unregister while handling a hint; work on a copy.
    const auto views = views_;
    for (IDocumentView* v : views)
        if (v != except) v->OnDocumentUpdate(hint);
}

// --- state -------------------------------------------------------------------------

bool CSonarkDoc::SetModified(bool modified)
{
    const bool previous = modified_;
    modified_ = modified;
    return previous;
}

void CSonarkDoc::SetInstrumentNameProvider(std::function<std::optional<std::u16string>()> provider)
{
    instrumentName_ = std::move(provider);
}

bool CSonarkDoc::IsExtended() const
{
    if (instrumentName_) {
        if (const auto name = instrumentName_()) return Text::EqualsNoCase(*name, u"Sonark Lab+");
    }
    return dataVersion_ >= CVersion(2, 0, 0, 0);
}

TConvCurve CSonarkDoc::FindCurve(std::u16string_view name) const
{
    return ::FindCurve(curves_.GetCurves(), name);
}

void CSonarkDoc::SetLiveOptionA(bool on)
{
    liveOptionA_ = on;
    if (objects_.GetCount() > 0) UpdateAllViews(nullptr, 0);
}

void CSonarkDoc::SetLiveOptionB(bool on)
{
    liveOptionB_ = on;
    if (objects_.GetCount() > 0) UpdateAllViews(nullptr, 0);
}

std::u16string CSonarkDoc::GetName(bool stripFolder) const
{
    if (path_.empty()) return objects_.GetCount() == 0 ? std::u16string() : Strings::Load(1171);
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
    std::u16string title = Strings::Load(1135);
    const std::u16string name = GetName(false);
    if (!name.empty()) title += u" - " + name;
    return title;
}

// --- instrument objects ----------------------------------------------------------------

bool CSonarkDoc::AddObjects(std::span<const TSonarkObject> records, int mode, bool synchronize, bool live,
                            bool& needRefresh)
{
    std::vector<TSonarkObject> kept(records.begin(), records.end());
    if (synchronize) {
        CSonarkData sorted;
        sorted.CopyFrom(objects_);
        sorted.Sort(3);
        CSonarkData downloaded;
        downloaded.AddFromDevice(kept, amReplace, false);
        const auto overlap = sorted.FindOverlap(downloaded);
        if (overlap.start >= 0) {
            const int total = static_cast<int>(kept.size());
            const int answer = ui_.AskSynchronize(total, total - overlap.count);
            if (answer != answerAll && answer != answerNewOnly) return false;
            if (answer == answerNewOnly && overlap.count > 0)
                kept.erase(kept.begin(), kept.begin() + std::min<std::size_t>(overlap.count, kept.size()));
        }
    }
    if (live && mode == amAppend) UpdateAllViews(nullptr, hintCollapse);
    originalData_.AddFromDevice(kept, mode, live);
    objects_.AddFromDevice(kept, mode, live);
    if (live) {
        const bool wasActive = liveActive;
        liveActive = false;
        const std::uint8_t before = objects_.GetSortMode();
        originalData_.Sort(4);
        objects_.Sort(4);
        objects_.SetExpanded(0, true);
        if (before != objects_.GetSortMode() ||
            (needRefresh && (objects_.GetCount() > 0 || originalData_.GetCount() > 0))) {
            UpdateAllViews(nullptr, hintRebuild);
            needRefresh = false;
        }
        liveActive = wasActive;
    } else {
        objects_.Sort(objects_.GetSortMode());
    }
    modified_ = true;
    UpdateAllViews(nullptr, mode == amAppend ? hintAppended : mode == amUpdateLive ? 0 : hintRebuild);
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
    if (!modified_ || (objects_.GetCount() == 0 && originalData_.GetCount() == 0)) return true;
    const int answer = ui_.AskYesNoCancel(Strings::Load(1142));
    if (answer == ynCancel) return false;
    return answer != ynYes || Save();
}

void CSonarkDoc::Clear()
{
    ui_.SetBusy(true);
    const bool hadObjects = objects_.GetCount() > 0;
    summary_.Clear();
    objects_.RemoveAll();
    originalData_.RemoveAll();
    path_.clear();
    modified_ = false;
    if (hadObjects) UpdateAllViews(nullptr, hintRebuild);
    dataVersion_ = CVersion();
    ui_.SetBusy(false);
}

bool CSonarkDoc::Open(const std::u16string& path)
{
    return ReadProjectFile(path, false);
}

bool CSonarkDoc::AddProject(const std::u16string& path)
{
    return ReadProjectFile(path, true);
}

bool CSonarkDoc::ReadProjectFile(const std::u16string& given, bool add)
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
    ui_.SetBusy(true);
    const bool read = ReadImage(path, image);
    ui_.SetBusy(false);
    if (!read) {
        Message(1140);
        return false;
    }
    if (!add) {
        if (!Close()) return false;
        modified_ = false;
    } else {
        modified_ = true;
    }
    const std::uint8_t sortMode = objects_.GetSortMode();
    MergeImage(image);
    if (add) {
        objects_.Sort(sortMode);
        UpdateAllViews(nullptr, hintAppended);
    } else {
        path_ = path;
        modified_ = false;
        UpdateAllViews(nullptr, hintRebuild);
    }
    return true;
}

bool CSonarkDoc::Save()
{
    return path_.empty() ? SaveAs() : WriteFile(path_);
}

bool CSonarkDoc::SaveAs()
{
    const auto chosen = ui_.AskSavePath(GetName(true));
    if (!chosen) return false;
    if (!WriteFile(*chosen)) return false;
    path_ = *chosen;
    return true;
}

void CSonarkDoc::RestoreOriginal()
{
    objects_.CopyFrom(originalData_);
    RebuildSummary();
    modified_ = true;
    refreshPending = true;
    UpdateAllViews(nullptr, hintRebuild);
}

// --- summary ---------------------------------------------------------------------------

void CSonarkDoc::AfterSummaryChange(bool refused)
{
    if (refused) Message(40152);
    modified_ = true;
    summary_.Recalculate(objects_, IsExtended());
    UpdateAllViews(nullptr, hintSummary);
}

void CSonarkDoc::SetInSummary(int index, bool add)
{
    bool refused = false;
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
    if (summary_.GetMemberCount() > 0) UpdateAllViews(nullptr, hintSummary);
}

// --- lookups -----------------------------------------------------------------------------

int CSonarkDoc::FindIndexByGuid(const TGuid& guid) const
{
    return objects_.FindByGuid(guid, false);
}

std::uint32_t CSonarkDoc::GetIdByGuid(const TGuid& guid) const
{
    const int i = FindIndexByGuid(guid);
    return i < 0 ? 0 : objects_.At(i).objectId;
}

void CSonarkDoc::SetTime2Off(int index, bool off)
{
    const TObject* o = objects_.GetObject(index);
    if (!o) return;
    if (!off) {
        const TGuid linked = o->linkedGuid;
        objects_.SetLinkedGuid(index, TGuid{});
        if (!linked.IsZero()) {
            const int other = FindIndexByGuid(linked);
            if (other >= 0) objects_.SetLinkedGuid(other, TGuid{});
        }
    }
    objects_.SetTime2Off(index, off);
}
