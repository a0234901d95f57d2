// A curve file from outside the curve folder (a double-clicked .zvc) joins
// the library by the rules of curves from projects and the instrument.
#include <algorithm>

#include "curves/CurveLibrary.h"
#include "resources/StringIds.h"

SCurveImport CCurveLibrary::ImportCurveFile(const std::filesystem::path& file)
{
    TConvCurve curve;
    bool older = false;
    if (!ReadCurveFile(file, curve, older)) {
        Show(StringId::curveFileNotLoaded, file);
        return {NCurveImport::unreadable, {}};
    }
    const auto same = std::find_if(curves_.begin(), curves_.end(),
                                   [&](const TConvCurve& c) { return c.name == curve.name; });
    if (same != curves_.end()) {
        if (CurvesEqual(*same, curve)) return {NCurveImport::alreadyThere, curve.name};
        Show(StringId::curveNameTaken);
        return {NCurveImport::nameTaken, {}};
    }
    const std::u16string stored = StoreForeignCurve(std::move(curve));
    LoadLocalCurves();
    if (stored.empty()) return {NCurveImport::notStored, {}};
    return {NCurveImport::stored, stored};
}
