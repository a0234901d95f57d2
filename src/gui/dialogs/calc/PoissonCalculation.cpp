/*
 * Computes the calculator's results from the edits' texts. Recalculate covers both velocities,
 * RecalculatePWaveOnly covers Vp and an assumed ν; both first check the velocities and return only
 * that check when it fails. WaveProblemField and WaveProblemText turn a failed check into the
 * field and message that are shown. PairSetup fills the dialog from two objects, and
 * WritePairResult writes the confirmed result into them.
 */
#include "gui/dialogs/calc/PoissonCalculation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "base/Text.h"
#include "calc/Material.h"
#include "curves/ConvCurve.h"
#include "data/SonarkData.h"
#include "data/SonarkDoc.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

/// A plain decimal number with blanks around it allowed; nullopt otherwise.
std::optional<double> StrictNumber(std::u16string_view text)
{
    // Blanks are trimmed because from_chars accepts none. A leading '+' is skipped because
    // from_chars refuses it. The fixed format refuses exponents, and ptr != end refuses trailing
    // text: " 0.25 " gives 0.25, while "0.25x", "1e-1" and an all-blank text give nullopt.
    std::string utf8 = Text::ToUtf8(text);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!utf8.empty() && blank(utf8.back())) utf8.pop_back();
    std::size_t first = 0;
    while (first < utf8.size() && blank(utf8[first])) ++first;
    const char* begin = utf8.data() + first;
    const char* end = utf8.data() + utf8.size();
    if (begin != end && *begin == '+') ++begin;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (begin == end || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::u16string TwoDecimals(double value)
{
    return Text::Format(u"%.2f", {value});
}

/// `unit` kept on one line where a message wraps: a word joiner after each
/// slash ("m/s" would otherwise break after the "/").
std::u16string Unbroken(std::u16string_view unit)
{
    std::u16string out;
    for (const char16_t c : unit) {
        out += c;
        // U+2060 is the word joiner.
        if (c == u'/') out += u'\u2060';
    }
    return out;
}

/// The check of the velocities that were given; an empty edit is not yet
/// typed and refuses nothing.
Material::NWaveCheck CheckTypedWaves(double vp, double vs, bool haveVp, bool haveVs)
{
    using enum Material::NWaveCheck;
    // Only when both are given is their relation checked; a single velocity is checked only for
    // being positive.
    if (haveVp && haveVs) return Material::CheckWaves(vp, vs);
    if (haveVp && !Material::IsVelocity(vp)) return vpNotPositive;
    if (haveVs && !Material::IsVelocity(vs)) return vsNotPositive;
    return ok;
}

}  // namespace

SCalcResult Recalculate(const SCalcTexts& texts, double lengthFactor, double eUnitFactor,
                        std::optional<SFixedVelocities> fixed)
{
    SCalcResult r;
    // A length factor of 0 or less counts as 1, so the division neither fails nor flips the sign.
    const double factor = lengthFactor > 0.0 ? lengthFactor : 1.0;
    r.vp = fixed ? fixed->vp : Text::ToNumber(texts.vp) / factor;
    r.vs = fixed ? fixed->vs : Text::ToNumber(texts.vs) / factor;
    // Fixed velocities count as given even when the velocity texts are empty.
    r.waves = CheckTypedWaves(r.vp, r.vs, fixed || !texts.vp.empty(), fixed || !texts.vs.empty());
    if (r.waves != Material::NWaveCheck::ok) return r;
    // ν depends on the texts being non-empty, even with fixed velocities; otherwise poisson stays
    // 0.
    if (texts.vp.empty() || texts.vs.empty()) {
        r.poissonText = u"0.0";
    } else {
        r.poisson = Material::PoissonsRatio(r.vp, r.vs);
        r.poissonText = Text::Format(u"%.2f", {r.poisson});
    }
    if (!texts.density.empty()) {
        r.rho = Text::ToNumber(texts.density);
        // E is computed whenever there is a density, using the poisson value above, which may be
        // the default 0.
        r.eValue = Material::EModulus(*r.rho, r.vs, r.poisson, eUnitFactor);
        r.eText = TwoDecimals(*r.eValue);
        if (!texts.vs.empty()) {
            r.gValue = Material::ShearModulus(*r.rho, r.vs, eUnitFactor);
            r.gText = TwoDecimals(*r.gValue);
            if (!texts.vp.empty()) r.kValue = Material::BulkModulus(*r.rho, r.vp, r.vs, eUnitFactor);
            // A K that was not computed leaves kText empty.
            if (r.kValue) r.kText = TwoDecimals(*r.kValue);
        }
    }
    return r;
}

SPWaveResult RecalculatePWaveOnly(const SPWaveTexts& texts, double lengthFactor, double eUnitFactor)
{
    SPWaveResult r;
    const double factor = lengthFactor > 0.0 ? lengthFactor : 1.0;
    r.vp = Text::ToNumber(texts.vp) / factor;
    // Only Vp is checked; Vs is passed as 0 and marked not given.
    r.waves = CheckTypedWaves(r.vp, 0.0, !texts.vp.empty(), false);
    if (r.waves != Material::NWaveCheck::ok) return r;
    const std::optional<double> poisson = StrictNumber(texts.poisson);
    // A ν outside the valid range is dropped as well, so no E follows.
    if (poisson && Material::IsAssumedPoissonValid(*poisson)) r.poisson = poisson;
    if (!texts.density.empty()) r.rho = Text::ToNumber(texts.density);
    if (r.rho && r.poisson) r.eValue = Material::PWaveEModulus(*r.rho, r.vp, *r.poisson, eUnitFactor);
    if (r.eValue) r.eText = TwoDecimals(*r.eValue);
    return r;
}

NWaveField WaveProblemField(Material::NWaveCheck check)
{
    using enum Material::NWaveCheck;
    switch (check) {
    case ok: return NWaveField::none;
    case vpNotPositive: return NWaveField::vp;
    case vsNotPositive:
    case vsNotBelowVp:
    case vsNotBelowLimit: return NWaveField::vs;
    }
    // Reached only for a value outside the enum's named cases.
    return NWaveField::none;
}

std::u16string WaveProblemText(Material::NWaveCheck check, double vp, double lengthFactor,
                               std::u16string_view velocityUnit)
{
    using enum Material::NWaveCheck;
    switch (check) {
    case ok: return {};
    case vpNotPositive:
    case vsNotPositive: return Strings::Load(StringId::waveVelocityNotPositive);
    case vsNotBelowVp: return Strings::Load(StringId::sWaveNotBelowPWave);
    case vsNotBelowLimit: {
        const double factor = lengthFactor > 0.0 ? lengthFactor : 1.0;
        // The limit comes in m/s and is shown in the display unit. For example, Vp 3000 m/s with
        // factor 1 shows about 2121.32.
        return Text::Format(Strings::Load(StringId::sWaveNotBelowLimit),
                            {Material::ShearVelocityLimit(vp) * factor, Unbroken(velocityUnit)});
    }
    }
    return {};
}

std::u16string AssumedPoissonText(double poisson)
{
    return TwoDecimals(poisson);
}

SCalcSetup PairSetup(const TObject& a, const TObject& b)
{
    SCalcSetup s;
    const double va = EffectiveVelocity(a);
    const double vb = EffectiveVelocity(b);
    s.vp = std::max(va, vb);
    s.vs = std::min(va, vb);
    s.lengthFactor = LengthFactor(a, false);
    s.velocityUnit = Text::Format(Strings::Load(StringId::velocityUnit), {LengthUnitName(a.unitSystem)});
    // Only a's density is used.
    s.rho = a.density;
    s.velocitiesEditable = false;
    return s;
}

void WritePairResult(CSonarkDoc& doc, int a, int b, const SPairResult& result)
{
    const CSonarkData& objects = doc.Objects();
    // An index out of range writes nothing.
    if (a < 0 || b < 0 || a >= objects.GetCount() || b >= objects.GetCount()) return;
    // Everything read from the objects is copied before the first Set call, because each call
    // changes the objects that `objects` refers to.
    const double va = EffectiveVelocity(objects.At(a));
    const double vb = EffectiveVelocity(objects.At(b));
    const std::uint32_t time1A = objects.At(a).time1;
    const TGuid guidA = objects.At(a).guid;
    const TGuid guidB = objects.At(b).guid;

    // Time 2 first: the document recomputes Velocity 2 from it, which the
    // other object's velocity then replaces. Poisson's ratio and the
    // E-modulus follow from both velocities and the density.
    doc.SetTime2(a, Material::PairTime2(objects.GetDistance(a, true), vb));
    doc.SetVelocity2(a, vb);
    doc.SetTime2(b, time1A);
    doc.SetVelocity2(b, va);
    // Both objects get the same settings, each linked to the other by the GUID captured above.
    for (const auto& [k, other] : {std::pair{a, guidB}, std::pair{b, guidA}}) {
        doc.SetTime2Off(k, true);
        doc.SetEModulusUnit(k, static_cast<std::uint8_t>(result.eUnitId));
        doc.SetDensity(k, result.rho);
        doc.SetLinkedGuid(k, other);
    }
}
