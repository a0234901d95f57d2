#include "curves/CurveLibrary.h"

#include <cmath>
#include <system_error>

#include "base/Text.h"
#include "curves/CurveArchive.h"
#include "resources/StringTable.h"
#include "streamio/AtomicFile.h"
#include "streamio/FileException.h"
#include "streamio/ZVArchive.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t kCurveHeader[] = u"Zelvar Sonarklink curve file";
constexpr std::size_t kMaxSafeName = 64;
constexpr std::uint32_t kArchiveBuffer = 1024;
constexpr double kMaxVelocity = 65535;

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

}  // namespace

CCurveLibrary::CCurveLibrary(fs::path folder, ICurveMessages* messages)
    : folder_(std::move(folder)), messages_(messages)
{
}

bool CCurveLibrary::IsSafeName(std::u16string_view name)
{
    if (name.empty() || name.size() > kMaxSafeName) return false;
    if (name.find(u"..") != std::u16string_view::npos) return false;
    for (char16_t c : name)
        if (!IsEditorChar(c)) return false;
    return true;
}

fs::path CCurveLibrary::CurvePath(std::u16string_view name) const
{
    return folder_ / (Text::ToUtf8(name) + ".zvc");
}

void CCurveLibrary::Show(int stringId, const fs::path& path)
{
    if (!messages_) return;
    const std::u16string text = Strings::Load(stringId);
    messages_->ShowCurveMessage(path.empty() ? text : Text::Format(text, {PathText(path)}));
}

fs::path CCurveLibrary::GetCurveFolder()
{
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) {
        fs::create_directories(folder_, ec);
        if (!fs::is_directory(folder_, ec)) Show(1348, folder_);
    }
    return folder_;
}

bool CCurveLibrary::ReadCurveFile(const fs::path& path, TConvCurve& curve, bool& older)
{
    try {
        StreamIO::CZVArchive ar(PathText(path), StreamIO::CZVArchive::modeLoad, kArchiveBuffer);
        if (ar.ReadString() != kCurveHeader) return false;
        curve = ReadCurveRecord(ar);
        ar.Close();
    } catch (const StreamIO::CFileException&) {
        return false;
    }
    const CVersion current(2, 1, 0, 0);
    if (curve.version < current) {
        curve.version = current;
        older = true;
    }
    return true;
}

bool CCurveLibrary::LoadLocalCurves()
{
    curves_.clear();
    const fs::path folder = GetCurveFolder();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    bool older = false;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path path = it->path();
        const std::string file = path.filename().string();
        // Exactly ".zvc", case-sensitive: "B.ZVC" and "x.zvcx" are not curve files.
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".zvc") != 0) continue;
        TConvCurve curve;
        if (ReadCurveFile(path, curve, older)) curves_.push_back(std::move(curve));
        else Show(1349, path);
    }
    return older;
}

void CCurveLibrary::ResaveAllCurves()
{
    const std::vector<TConvCurve> copy = curves_;
    for (const auto& c : copy) SaveCurveFile(c, false);
}

bool CCurveLibrary::SaveCurveFile(const TConvCurve& curve, bool reload)
{
    std::error_code ec;
    if (!fs::is_directory(GetCurveFolder(), ec)) return false;
    if (curve.name.empty() || !IsSafeName(curve.name)) return false;
    const fs::path path = CurvePath(curve.name);
    // Written beside the target and renamed over it, so a failed write keeps the old curve.
    bool written = false;
    try {
        StreamIO::CAtomicFile file(PathText(path));
        StreamIO::CZVArchive ar(file.GetHandle(), StreamIO::CZVArchive::modeStore, kArchiveBuffer);
        ar.WriteString(kCurveHeader);
        WriteCurveRecord(ar, curve);
        ar.Close();
        file.Commit();
        written = true;
    } catch (const StreamIO::CFileException&) {
        written = false;
    }
    if (!written) Show(1346, path);
    if (reload) LoadLocalCurves();
    return written;
}

bool CCurveLibrary::DeleteCurveFile(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= curves_.size()) return false;
    const std::u16string name = curves_[static_cast<std::size_t>(index)].name;
    const fs::path path = CurvePath(name);
    std::error_code ec;
    const bool removed = IsSafeName(name) && fs::remove(path, ec) && !fs::exists(path, ec);
    if (!removed) Show(1347, path);
    LoadLocalCurves();
    return removed;
}

bool CCurveLibrary::MakeDownloadName(TConvCurve& curve) const
{
    for (int i = 1;; ++i) {
        const std::u16string name = Text::Format(u"dwnld_%d", {i});
        if (!HasCurveName(curves_, name)) {
            curve.name = name;
            return true;
        }
        if (name.size() >= 10) return false;
    }
}

bool CCurveLibrary::AddDownloadedCurve(TConvCurve curve)
{
    if (ContainsEqualCurve(curves_, curve)) return true;
    if (!IsSafeName(curve.name) || HasCurveName(curves_, curve.name))
        if (!MakeDownloadName(curve)) return false;
    curves_.push_back(curve);
    return SaveCurveFile(curve, true);
}

std::u16string CCurveLibrary::StoreForeignCurve(TConvCurve curve)
{
    if (!IsSafeName(curve.name)) {
        if (ContainsEqualCurve(curves_, curve)) {
            for (const auto& c : curves_)
                if (CurvesEqual(c, curve)) return c.name;
        }
        if (!MakeDownloadName(curve)) return {};
        curves_.push_back(curve);  // keeps the next download name free
    }
    return SaveCurveFile(curve, false) ? curve.name : std::u16string();
}

bool CCurveLibrary::CreateCurve(const SCurveInput& in)
{
    const std::u16string name = Trim(in.name);
    if (name.empty() || !IsSafeName(name)) return Show(1334), false;
    if (!in.editMode && HasCurveName(curves_, name)) return Show(1335), false;
    // Whole numbers: fractional digits are ignored.
    const double vMinTyped = std::trunc(Text::ToNumber(in.vMin));
    const double vMaxTyped = std::trunc(Text::ToNumber(in.vMax));
    if (vMaxTyped - vMinTyped < 100) return Show(1336), false;
    // The instrument keeps the range in 16 bits; outside it a bound would wrap,
    // and a huge range would keep the monotony sampling busy for minutes.
    if (vMinTyped < 0 || vMaxTyped > kMaxVelocity) return Show(1336), false;
    const auto vMin = static_cast<long long>(vMinTyped);
    const auto vMax = static_cast<long long>(vMaxTyped);

    std::array<double, 4> c{};
    for (std::size_t k = 0; k < 4; ++k) c[k] = Text::ToNumber(in.coef[k]);
    const double f = ConvertStrength(in.displayUnit, suNmm2);
    const auto eval = [&](double x) { return EvaluateCurve(in.kind, x, in.rebound, c[0], c[1], c[2], c[3], f); };
    if (eval(static_cast<double>(vMin)) < 0) return Show(1337), false;
    double previous = eval(static_cast<double>(vMin));
    for (double x = static_cast<double>(vMin) + 0.1; x <= static_cast<double>(vMax); x += 0.1) {
        const double y = eval(x);
        if (y - previous <= 0) return Show(1338), false;
        previous = y;
    }

    TConvCurve curve;
    curve.name = name;
    curve.type = in.kind;
    curve.vMin = static_cast<std::uint32_t>(vMin);
    curve.vMax = static_cast<std::uint32_t>(vMax);
    switch (in.kind) {
    case ctExponential: curve.coef = {c[0] * f, c[1], 0.0, 0.0}; break;
    case ctSonReb: curve.coef = {c[0] * f, c[1], c[2], 0.0}; break;
    default: curve.coef = {c[0] * f, c[1] * f, c[2] * f, c[3] * f}; break;
    }
    if (eval(static_cast<double>(vMax)) > 400) return Show(1339), false;
    if (!SaveCurveFile(curve, true)) return false;  // 1346 was shown
    Show(1340);
    return true;
}
