/*
 * Manages the curve folder, where each curve lives in its own file. ReadLocalCurves reads those
 * files into curves_, and saves and deletes usually reload that list so it mirrors the folder. A
 * name becomes a path only after IsSafeName accepts it. Curves arriving with other names get the
 * first unused dwnld_N name from FirstFreeDownloadName. In read-only mode nothing on disk changes:
 * saves go into held_, which every reload lays over the folder's curves, and deletes only drop
 * held curves. CreateCurve checks editor input by sampling the formula across the velocity range
 * before saving.
 */
#include "curves/CurveLibrary.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "base/Text.h"
#include "curves/CurveArchive.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/AtomicFile.h"
#include "streamio/FileException.h"
#include "streamio/ZVArchive.h"

namespace fs = std::filesystem;

namespace {

// Written as the first string of every curve file and compared on reading; a file whose first
// string differs is rejected as no curve file.
constexpr char16_t kCurveHeader[] = u"Zelvar Sonarklink curve file";
constexpr std::size_t kMaxSafeName = 64;
constexpr std::uint32_t kArchiveBuffer = 1024;
// The largest bound a 16-bit slot field holds; CreateCurve refuses anything above it.
constexpr double kMaxVelocity = 65535;
constexpr char kCurveExtension[] = ".zvc";
constexpr std::size_t kCurveExtensionLength = sizeof(kCurveExtension) - 1;

bool IsEditorChar(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'#' || c == u'%' || c == u'-' || c == u'.' || c == u' ';
}

std::u16string PathText(const fs::path& p)
{
    return Text::FromUtf8(p.string());
}

std::u16string Trim(std::u16string_view s)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::u16string(s);
}

// Puts `curve` into `list` in the place of the curve of its name, or at the end.
void Put(std::vector<TConvCurve>& list, const TConvCurve& curve)
{
    // Matching is by exact name, so a replaced curve keeps its position in the list.
    const auto it = std::find_if(list.begin(), list.end(), [&](const TConvCurve& c) { return c.name == curve.name; });
    if (it == list.end()) list.push_back(curve);
    else *it = curve;
}

// The first "dwnld_N" that `taken` refuses not; empty when the names run up
// to ten characters (from dwnld_1000 on) and that one is taken too.
template <typename FTaken>
std::u16string FirstFreeDownloadName(FTaken taken)
{
    // Example: i = 1 gives "dwnld_1" (7 units); the name first reaches 10 units at i = 1000, so at
    // most 1000 names are tried.
    for (int i = 1;; ++i) {
        std::u16string name = Text::Format(u"dwnld_%d", {i});
        if (!taken(name)) return name;
        if (name.size() >= 10) return {};
    }
}

}  // namespace

CCurveLibrary::CCurveLibrary(fs::path folder, ICurveMessages* messages)
    : folder_(std::move(folder)), messages_(messages)
{
}

void CCurveLibrary::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    // Held curves are dropped here, but curves_ still contains them until the next reload.
    if (!readOnly_) held_.clear();
}

void CCurveLibrary::Hold(const TConvCurve& curve)
{
    Put(held_, curve);
}

bool CCurveLibrary::IsSafeName(std::u16string_view name)
{
    if (name.empty() || name.size() > kMaxSafeName) return false;
    // On top of the character check, this keeps a name from forming a parent-directory component.
    if (name.find(u"..") != std::u16string_view::npos) return false;
    for (char16_t c : name)
        if (!IsEditorChar(c)) return false;
    return true;
}

fs::path CCurveLibrary::CurvePath(std::u16string_view name) const
{
    return folder_ / (Text::ToUtf8(name) + kCurveExtension);
}

void CCurveLibrary::Show(int stringId, const fs::path& path)
{
    if (!messages_) return;
    const std::u16string text = Strings::Load(stringId);
    // A text with a path gets it substituted through Text::Format; without a path the loaded text
    // is shown as is.
    messages_->ShowCurveMessage(path.empty() ? text : Text::Format(text, {PathText(path)}));
}

fs::path CCurveLibrary::GetCurveFolder()
{
    // A read-only library never creates the folder, even when it is missing.
    if (readOnly_) return folder_;
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) {
        fs::create_directories(folder_, ec);
        // The error code keeps failures from throwing; the message is shown only when the folder
        // is still missing after the creation attempt.
        if (!fs::is_directory(folder_, ec)) Show(StringId::curveFolderNotCreated, folder_);
    }
    return folder_;
}

bool CCurveLibrary::ReadCurveFile(const fs::path& path, TConvCurve& curve, bool& older)
{
    try {
        StreamIO::CZVArchive ar(PathText(path), StreamIO::CZVArchive::modeLoad, kArchiveBuffer);
        if (ar.ReadString() != kCurveHeader) return false;
        // Any archive failure, including a short record, becomes a false result rather than an
        // exception.
        curve = ReadCurveRecord(ar);
        ar.Close();
    } catch (const StreamIO::CFileException&) {
        return false;
    }
    const CVersion current(2, 1, 0, 0);
    // older is only ever set to true, so one flag can collect the result over many files.
    if (curve.version < current) {
        curve.version = current;
        older = true;
    }
    return true;
}

bool CCurveLibrary::LoadLocalCurves()
{
    if (!readOnly_) {
        // A save killed before its rename leaves its temporary beside the curve.
        StreamIO::CAtomicFile::RemoveStaleTemporariesIn(GetCurveFolder(), kCurveExtension);
    }
    return ReadLocalCurves();
}

bool CCurveLibrary::ReadLocalCurves()
{
    // The list is rebuilt from scratch, so a curve that is neither on disk nor held disappears
    // from it.
    curves_.clear();
    bool older = false;
    std::error_code ec;
    if (fs::is_directory(folder_, ec)) {
        // A directory error ends the scan without throwing; the curves read before it stay in the
        // list.
        for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path path = it->path();
            const std::string file = path.filename().string();
            // Exactly ".zvc", case-sensitive: "B.ZVC" and "x.zvcx" are not curve files.
            if (file.size() < kCurveExtensionLength ||
                file.compare(file.size() - kCurveExtensionLength, kCurveExtensionLength, kCurveExtension) != 0)
                continue;
            TConvCurve curve;
            if (ReadCurveFile(path, curve, older)) curves_.push_back(std::move(curve));
            else Show(StringId::curveFileNotLoaded, path);
        }
    }
    // Held curves are laid over last, each replacing a folder curve of its name or appended after
    // them.
    for (const TConvCurve& c : held_) Put(curves_, c);
    return older;
}

void CCurveLibrary::ResaveAllCurves()
{
    if (readOnly_) return;
    // Looping over a copy means nothing that changes curves_ during the saves can disturb the
    // iteration.
    const std::vector<TConvCurve> copy = curves_;
    for (const auto& c : copy) SaveCurveFile(c, false);
}

bool CCurveLibrary::SaveCurveFile(const TConvCurve& curve, bool reload)
{
    bool written = false;
    if (readOnly_) {
        if (curve.name.empty() || !IsSafeName(curve.name)) return false;
        Hold(curve);
        written = true;
    } else {
        std::error_code ec;
        // GetCurveFolder tries to create a missing folder and reports failure before the name is
        // looked at.
        if (!fs::is_directory(GetCurveFolder(), ec)) return false;
        if (curve.name.empty() || !IsSafeName(curve.name)) return false;
        written = WriteCurveFile(curve);
    }
    // The reload runs even when writing failed, so the list matches the folder afterwards.
    if (reload) LoadLocalCurves();
    return written;
}

bool CCurveLibrary::WriteCurveFile(const TConvCurve& curve)
{
    const fs::path path = CurvePath(curve.name);
    // Written beside the target and renamed over it, so a failed write keeps the old curve.
    bool written = false;
    try {
        StreamIO::CAtomicFile file(PathText(path));
        // An exception from any write or Close skips Commit, so the target file is left as it was.
        StreamIO::CZVArchive ar(file.GetHandle(), StreamIO::CZVArchive::modeStore, kArchiveBuffer);
        ar.WriteString(kCurveHeader);
        WriteCurveRecord(ar, curve);
        ar.Close();
        file.Commit();
        written = true;
    } catch (const StreamIO::CFileException&) {
        written = false;
    }
    if (!written) Show(StringId::curveFileNotSaved, path);
    return written;
}

bool CCurveLibrary::DeleteCurveFile(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= curves_.size()) return false;
    const std::u16string name = curves_[static_cast<std::size_t>(index)].name;
    const fs::path path = CurvePath(name);
    if (readOnly_) {
        // Only held curves can be removed here; a folder curve of the same name shows up again
        // after ReadLocalCurves.
        const auto it = std::find_if(held_.begin(), held_.end(), [&](const TConvCurve& c) { return c.name == name; });
        const bool removed = it != held_.end();
        if (removed) held_.erase(it);
        else Show(StringId::curveFileNotDeleted, path);
        ReadLocalCurves();
        return removed;
    }
    std::error_code ec;
    // An unsafe name never reaches remove, and success also requires the file to be gone
    // afterwards; a file that was already missing counts as a failure.
    const bool removed = IsSafeName(name) && fs::remove(path, ec) && !fs::exists(path, ec);
    if (!removed) Show(StringId::curveFileNotDeleted, path);
    LoadLocalCurves();
    return removed;
}

bool CCurveLibrary::MakeDownloadName(TConvCurve& curve) const
{
    std::u16string name = FirstFreeDownloadName([&](std::u16string_view n) { return HasCurveName(curves_, n); });
    if (name.empty()) return false;
    curve.name = std::move(name);
    return true;
}

bool CCurveLibrary::AddDownloadedCurve(TConvCurve curve)
{
    // An equal curve under any name means the download is already kept, so this returns true
    // without saving.
    if (ContainsEqualCurve(curves_, curve)) return true;
    if (!IsSafeName(curve.name) || HasCurveName(curves_, curve.name))
        if (!MakeDownloadName(curve)) return false;
    // The curve is appended before saving, and the save's reload then rebuilds the list.
    curves_.push_back(curve);
    return SaveCurveFile(curve, true);
}

std::vector<SCurvePlacement> CCurveLibrary::PlaceForeignCurves(const std::vector<TConvCurve>& incoming) const
{
    // The library as it is once the safe curves have taken their places, so
    // that a download name never lands on a name one of them brings along.
    std::vector<TConvCurve> after = curves_;
    for (const TConvCurve& c : incoming)
        if (IsSafeName(c.name)) Put(after, c);
    std::vector<SCurvePlacement> placements;
    placements.reserve(incoming.size());
    for (const TConvCurve& c : incoming) {
        if (IsSafeName(c.name)) {
            placements.push_back({c.name, true});
            continue;
        }
        // The comparison runs against after, so an unsafe curve can also match a safe curve from
        // the same batch.
        const auto equal = std::find_if(after.begin(), after.end(), [&](const TConvCurve& x) { return CurvesEqual(x, c); });
        if (equal != after.end()) {
            placements.push_back({equal->name, false});
            continue;
        }
        TConvCurve placed = c;
        placed.name = FirstFreeDownloadName([&](std::u16string_view n) { return HasCurveName(after, n); });
        // An empty name means every download name up to dwnld_1000 is taken; store is then false
        // and nothing is added.
        placements.push_back({placed.name, !placed.name.empty()});
        // Adding the renamed curve makes the next unsafe curve in the batch pick a different
        // download name.
        if (!placed.name.empty()) after.push_back(std::move(placed));
    }
    return placements;
}

std::u16string CCurveLibrary::StoreForeignCurve(TConvCurve curve)
{
    const SCurvePlacement placement = PlaceForeignCurves({curve}).front();
    if (placement.name.empty()) return {};
    // An equal curve already has this name, so nothing is written.
    if (!placement.store) return placement.name;
    const bool renamed = placement.name != curve.name;
    curve.name = placement.name;
    if (renamed) curves_.push_back(curve);  // keeps the next download name free until a reload
    return SaveCurveFile(curve, false) ? curve.name : std::u16string();
}

bool CCurveLibrary::CreateCurve(const SCurveInput& in)
{
    // Surrounding blanks are trimmed before the checks, so " A " becomes "A".
    const std::u16string name = Trim(in.name);
    if (name.empty() || !IsSafeName(name)) return Show(StringId::curveNameInvalid), false;
    // In edit mode the curve keeps its own name, and saving then overwrites that file.
    if (!in.editMode && HasCurveName(curves_, name)) return Show(StringId::curveNameTaken), false;
    // Whole numbers: fractional digits are ignored.
    const double vMinTyped = std::trunc(Text::ToNumber(in.vMin));
    const double vMaxTyped = std::trunc(Text::ToNumber(in.vMax));
    // Example: 2000 and 2050 differ by 50 and are refused, while 2000 and 2100 pass; a maximum
    // below the minimum fails here too.
    if (vMaxTyped - vMinTyped < 100) return Show(StringId::curveRangeTooSmall), false;
    // The instrument keeps the range in 16 bits; outside it a bound would wrap,
    // and a huge range would keep the monotony sampling busy for minutes.
    if (vMinTyped < 0 || vMaxTyped > kMaxVelocity) return Show(StringId::curveRangeTooSmall), false;
    const auto vMin = static_cast<long long>(vMinTyped);
    const auto vMax = static_cast<long long>(vMaxTyped);

    std::array<double, 4> c{};
    for (std::size_t k = 0; k < 4; ++k) c[k] = Text::ToNumber(in.coef[k]);
    const double f = ConvertStrength(in.displayUnit, suNmm2);
    const auto eval = [&](double x) { return EvaluateCurve(in.kind, x, in.rebound, c[0], c[1], c[2], c[3], f); };
    if (eval(static_cast<double>(vMin)) < 0) return Show(StringId::curveNegativeValues), false;
    double previous = eval(static_cast<double>(vMin));
    // The curve is sampled in steps of 0.1 m/s, so 2000 to 6000 takes about 40000 evaluations, and
    // it must rise strictly at every step.
    for (double x = static_cast<double>(vMin) + 0.1; x <= static_cast<double>(vMax); x += 0.1) {
        const double y = eval(x);
        if (y - previous <= 0) return Show(StringId::curveNotRising), false;
        previous = y;
    }

    TConvCurve curve;
    curve.name = name;
    curve.type = in.kind;
    curve.vMin = static_cast<std::uint32_t>(vMin);
    curve.vMax = static_cast<std::uint32_t>(vMax);
    // Exponential curves scale only a, SONREB curves a but not b or c, and polynomial curves all
    // four coefficients by f.
    switch (in.kind) {
    case ctExponential: curve.coef = {c[0] * f, c[1], 0.0, 0.0}; break;
    case ctSonReb: curve.coef = {c[0] * f, c[1], c[2], 0.0}; break;
    default: curve.coef = {c[0] * f, c[1] * f, c[2] * f, c[3] * f}; break;
    }
    // The rise has just been verified, so the value at vMax is the largest in the range, and this
    // one check bounds every point.
    if (eval(static_cast<double>(vMax)) > 400) return Show(StringId::curveValuesOutOfRange), false;
    if (!SaveCurveFile(curve, true)) return false;  // 1346 was shown
    Show(StringId::curveCreated);
    return true;
}
