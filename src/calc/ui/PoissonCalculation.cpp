/*
 * Runs the Poisson calculator without a window. PairSetup derives starting values from two
 * objects, and Recalculate turns the edit texts into ν and E in m/s and the chosen E unit.
 * WritePairResult stores a confirmed result into both objects of the pair and links each one to
 * the other.
 */
#include "calc/ui/PoissonCalculation.h"

#include <algorithm>

#include "base/Text.h"
#include "calc/Material.h"
#include "curves/ConvCurve.h"
#include "data/SonarkData.h"
#include "data/SonarkDoc.h"
#include "resources/StringTable.h"

namespace {

constexpr int kVelocityUnitText = 60841;

}  // namespace

SCalcResult Recalculate(const SCalcTexts& texts, double lengthFactor, double eUnitFactor)
{
    SCalcResult r;
    // A factor not above 0 falls back to 1; dividing converts display units to m/s, e.g. 13120
    // with 3.28 per metre gives 4000 m/s.
    const double factor = lengthFactor > 0.0 ? lengthFactor : 1.0;
    r.vp = Text::ToNumber(texts.vp) / factor;
    r.vs = Text::ToNumber(texts.vs) / factor;
    if (texts.vp.empty() || texts.vs.empty()) {
        r.poissonText = u"0.0";
    } else {
        r.poisson = Material::PoissonsRatio(r.vp, r.vs);
        r.poissonText = Text::Format(u"%.2f", {r.poisson});
    }
    // E uses r.poisson, which stays 0 while a velocity text is empty.
    if (!texts.density.empty()) {
        r.rho = Text::ToNumber(texts.density);
        r.eValue = Material::EModulus(*r.rho, r.vs, r.poisson, eUnitFactor);
        r.eText = Text::Format(u"%.2f", {*r.eValue});
    }
    return r;
}

SCalcSetup PairSetup(const TObject& a, const TObject& b)
{
    SCalcSetup s;
    const double va = EffectiveVelocity(a);
    const double vb = EffectiveVelocity(b);
    // Max and min make the faster velocity Vp, whichever object comes first.
    s.vp = std::max(va, vb);
    s.vs = std::min(va, vb);
    s.lengthFactor = LengthFactor(a, false);
    s.velocityUnit = Text::Format(Strings::Load(kVelocityUnitText), {LengthUnitName(a.unitSystem)});
    s.rho = a.density;
    s.velocitiesEditable = false;
    return s;
}

void WritePairResult(CSonarkDoc& doc, int a, int b, const SPairResult& result)
{
    const CSonarkData& objects = doc.Objects();
    if (a < 0 || b < 0 || a >= objects.GetCount() || b >= objects.GetCount()) return;
    const double va = EffectiveVelocity(objects.At(a));
    const double vb = EffectiveVelocity(objects.At(b));
    // These are read before any setter runs, so the writes below use the pair's values as they
    // were.
    const std::uint32_t time1A = objects.At(a).time1;
    const TGuid guidA = objects.At(a).guid;
    const TGuid guidB = objects.At(b).guid;

    doc.SetTime2(a, Material::PairTime2(objects.GetDistance(a, true), vb));
    doc.SetVelocity2(a, vb);
    doc.SetTime2(b, time1A);
    doc.SetVelocity2(b, va);
    for (const auto& [k, other] : {std::pair{a, guidB}, std::pair{b, guidA}}) {
        doc.SetTime2Off(k, true);
        doc.SetPoissonsRatio(k, result.poisson);
        doc.SetEModulus(k, result.eModulusMPa);
        doc.SetEModulusUnit(k, static_cast<std::uint8_t>(result.eUnitId));
        doc.SetDensity(k, result.rho);
        doc.SetLinkedGuid(k, other);
    }
}
