// The document's side of the curve library: the curves a project, a
// clipboard block or the instrument brings along, the editor's operations,
// and the strengths that follow the library.
#include <algorithm>
#include <map>

#include "data/ProjectFile.h"
#include "data/SonarkDoc.h"

void CSonarkDoc::PrepareCurveFolder()
{
    // Reading alone leaves the folder as it is; the first write brings it up
    // to date: created, temporaries of interrupted saves removed, and older
    // curve files rewritten in the current format once.
    if (curveFolderReady_ || curves_.IsReadOnly()) return;
    curveFolderReady_ = true;
    if (curves_.LoadLocalCurves()) curves_.ResaveAllCurves();
}

void CSonarkDoc::PlaceImageCurves(SProjectImage& image)
{
    if (image.curves.empty()) return;
    PrepareCurveFolder();
    const std::vector<SCurvePlacement> placements = curves_.PlaceForeignCurves(image.curves);
    std::map<std::u16string, std::u16string> renamed;  // name in the image -> name in the library
    for (std::size_t k = 0; k < placements.size(); ++k) {
        const SCurvePlacement& placement = placements[k];
        const TConvCurve& given = image.curves[k];
        if (placement.name.empty()) continue;
        if (placement.store) {
            TConvCurve stored = given;
            stored.name = placement.name;
            if (!curves_.SaveCurveFile(stored, false)) continue;
        }
        if (placement.name != given.name) renamed.try_emplace(given.name, placement.name);
    }
    for (CSonarkData* list : {&image.original, &image.objects})
        for (int i = 0; i < list->GetCount(); ++i) {
            const auto it = renamed.find(list->At(i).curve.name);
            if (it != renamed.end()) list->GetObject(i)->curve.name = it->second;
        }
}

void CSonarkDoc::RefreshStrengths()
{
    // Only where a strength is shown (extended documents, objects with a
    // curve whose type has a strength): the recompute table decides.
    if (!IsExtended()) return;
    for (int i = 0; i < objects_.GetCount(); ++i) objects_.RecalcStrength(i);
}

void CSonarkDoc::AfterCurvesChanged()
{
    RefreshStrengths();
    Notify({NDocChange::curvesChanged});
    if (summary_.GetMemberCount() > 0) {
        summary_.Recalculate(objects_, IsExtended());
        Notify({NDocChange::summaryChanged});
    }
}

void CSonarkDoc::ReloadCurves()
{
    PrepareCurveFolder();
    curves_.LoadLocalCurves();
    AfterCurvesChanged();
}

void CSonarkDoc::KeepInstrumentCurves(const std::vector<TConvCurve>& slots)
{
    PrepareCurveFolder();
    for (const TConvCurve& curve : slots)
        if (curve.type != ctNone) curves_.AddDownloadedCurve(curve);
    curves_.LoadLocalCurves();
    AfterCurvesChanged();
}

SCurveImport CSonarkDoc::ImportCurveFile(const std::filesystem::path& file)
{
    PrepareCurveFolder();
    const SCurveImport imported = curves_.ImportCurveFile(file);
    if (imported.result == NCurveImport::stored) AfterCurvesChanged();
    return imported;
}

bool CSonarkDoc::CreateCurve(const SCurveInput& input)
{
    PrepareCurveFolder();
    if (!curves_.CreateCurve(input)) return false;
    AfterCurvesChanged();
    return true;
}

bool CSonarkDoc::DeleteCurve(int index)
{
    const std::vector<TConvCurve>& list = curves_.GetCurves();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return false;
    // Preparing may reload the list in another order: the curve is found again by name.
    const std::u16string name = list[static_cast<std::size_t>(index)].name;
    PrepareCurveFolder();
    const std::vector<TConvCurve>& now = curves_.GetCurves();
    const auto it = std::find_if(now.begin(), now.end(), [&](const TConvCurve& c) { return c.name == name; });
    const bool removed = it != now.end() && curves_.DeleteCurveFile(static_cast<int>(it - now.begin()));
    AfterCurvesChanged();
    return removed;
}
