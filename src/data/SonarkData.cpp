#include "data/SonarkData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Truncates a non-negative computed value into a 32-bit field; values out of
// range (or not a number) saturate rather than wrap.
std::uint32_t ToField32(double v)
{
    if (!(v > 0)) return 0;
    if (v >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}

const TObject& NeutralObject()
{
    static const TObject neutral = [] {
        TObject o;
        o.samplingRate = 2000;
        o.correctionFactor = 0;
        o.time2Off = 0;
        o.densityUnit.clear();
        o.reserved = 0;
        o.position = 0;
        o.curve.type = 0;
        o.curve.vMin = 0;
        o.curve.vMax = 0;
        o.curve.version = CVersion();
        return o;
    }();
    return neutral;
}

}  // namespace

double EffectiveVelocity(const TObject& o)
{
    return o.velocity / 100.0 * o.correctionFactor / 100.0;
}

double LengthFactor(const TObject& o, bool metric)
{
    return !metric && o.unitSystem == 1 ? kFeetPerMetre : 1.0;
}

TObject* CSonarkData::Find(int index) const
{
    if (index < 0) throw std::invalid_argument("CSonarkData: negative index");
    return static_cast<std::size_t>(index) < objects_.size() ? objects_[static_cast<std::size_t>(index)].get()
                                                             : nullptr;
}

void CSonarkData::MarkModified()
{
    if (owner_) owner_->MarkModified();
}

bool CSonarkData::IsExtended() const
{
    return owner_ && owner_->IsExtended();
}

TObject* CSonarkData::GetObject(int index) { return Find(index); }
const TObject* CSonarkData::GetObject(int index) const { return Find(index); }

const TObject& CSonarkData::At(int index) const
{
    const TObject* o = Find(index);
    return o ? *o : NeutralObject();
}

void CSonarkData::RemoveAll()
{
    objects_.clear();
    sortMode_ = 0;
}

void CSonarkData::RemoveAt(int index)
{
    if (!Find(index)) return;
    objects_.erase(objects_.begin() + index);
    MarkModified();
}

void CSonarkData::Append(std::unique_ptr<TObject> object)
{
    if (object) objects_.push_back(std::move(object));
}

void CSonarkData::TakeObjectsFrom(CSonarkData& other)
{
    objects_.reserve(objects_.size() + other.objects_.size());
    for (auto& o : other.objects_) objects_.push_back(std::move(o));
    other.objects_.clear();
}

int CSonarkData::FindByGuid(const TGuid& guid, bool fromEnd) const
{
    const int n = GetCount();
    for (int k = 0; k < n; ++k) {
        const int i = fromEnd ? n - 1 - k : k;
        if (objects_[static_cast<std::size_t>(i)]->guid == guid) return i;
    }
    return -1;
}

CSonarkData::SOverlap CSonarkData::FindOverlap(const CSonarkData& downloaded) const
{
    const int n = GetCount();
    const int m = downloaded.GetCount();
    const auto same = [](const TObject& a, const TObject& b) {
        return a.objectId == b.objectId && a.serialNumber == b.serialNumber && a.deviceName == b.deviceName &&
               a.hardwareRevision == b.hardwareRevision;
    };
    for (int i = std::max(0, n - m); i < std::min(n, m); ++i) {
        bool match = true;
        for (int k = 0; i + k < n && match; ++k) match = same(At(i + k), downloaded.At(k));
        if (match) return {i, n - i};
    }
    return {};
}

std::uint32_t CSonarkData::GetMaxTime1() const
{
    std::uint32_t best = 0;
    for (const auto& o : objects_) best = std::max(best, o->time1);
    return best;
}

void CSonarkData::ClearSelection()
{
    for (auto& o : objects_) o->selected = 0;
}

// --- setters -----------------------------------------------------------------

void CSonarkData::SetName(int index, std::u16string_view name)
{
    if (TObject* o = Find(index)) { o->name = name; MarkModified(); }
}

void CSonarkData::SetComment(int index, std::u16string_view comment)
{
    if (TObject* o = Find(index)) { o->comment = comment; MarkModified(); }
}

void CSonarkData::SetMeasurementType(int index, std::uint8_t type)
{
    if (TObject* o = Find(index)) { o->measurementType = type; MarkModified(); }
}

void CSonarkData::SetCorrectionFactor(int index, std::uint16_t factor)
{
    TObject* o = Find(index);
    if (!o) return;
    o->correctionFactor = factor;
    MarkModified();
    if (IsExtended()) RecalcStrength(index);
}

void CSonarkData::SetDensity(int index, double density)
{
    if (TObject* o = Find(index)) { o->density = density; MarkModified(); }
}

void CSonarkData::SetEModulus(int index, double eModulus)
{
    if (TObject* o = Find(index)) { o->eModulus = eModulus; MarkModified(); }
}

void CSonarkData::SetEModulusUnit(int index, std::uint8_t unit)
{
    if (TObject* o = Find(index)) { o->eModulusUnit = unit; MarkModified(); }
}

void CSonarkData::SetVelocity2(int index, double velocity2)
{
    if (TObject* o = Find(index)) { o->velocity2 = velocity2; MarkModified(); }
}

void CSonarkData::SetExpanded(int index, bool expanded)
{
    if (TObject* o = Find(index)) { o->expanded = expanded ? 1 : 0; MarkModified(); }
}

void CSonarkData::SetUnitSystem(int index, std::uint8_t unitSystem)
{
    if (TObject* o = Find(index)) o->unitSystem = unitSystem;
}

void CSonarkData::SetStrengthUnit(int index, std::uint8_t unit)
{
    if (TObject* o = Find(index)) o->strengthUnit = unit;
}

void CSonarkData::SetTime1(int index, std::uint32_t time1)
{
    TObject* o = Find(index);
    if (!o) return;
    o->time1 = time1;
    if (o->distanceFromVelocity == 1) {
        o->distance = ToField32(EffectiveVelocity(*o) * time1 / 1000.0);
    } else if (time1 != 0) {
        o->velocity = ToField32((o->distance / 100000.0) / (time1 / 1e8) * 100.0 + 0.5);
    } else {
        // A zero transit time has no finite velocity; 0 shows "no value" instead of overflowing.
        o->velocity = 0;
    }
}

void CSonarkData::ResetTime1(int index)
{
    if (const TObject* o = Find(index)) SetTime1(index, o->measuredTime1);
}

void CSonarkData::SetTime2(int index, std::uint32_t time2)
{
    if (TObject* o = Find(index)) o->time2 = time2;
}

void CSonarkData::SetPoissonsRatio(int index, double ratio)
{
    if (TObject* o = Find(index)) o->poissonsRatio = ratio;
}

void CSonarkData::SetTime2Off(int index, bool off)
{
    if (TObject* o = Find(index)) o->time2Off = off ? 1 : 0;
}

void CSonarkData::SetLinkedGuid(int index, const TGuid& guid)
{
    if (TObject* o = Find(index)) o->linkedGuid = guid;
}

void CSonarkData::SetCurve(int index, const TConvCurve& curve)
{
    TObject* o = Find(index);
    if (!o) return;
    o->curve = curve;
    RecalcStrength(index);
}

void CSonarkData::SetReboundValue(int index, double value)
{
    TObject* o = Find(index);
    if (!o) return;
    const double tenths = value * 10.0 + 0.5;
    o->reboundValue = tenths <= 0 ? 0 : tenths >= 65535.0 ? 65535 : static_cast<std::uint16_t>(tenths);
    RecalcStrength(index);
}

void CSonarkData::SetSelected(int index, bool selected)
{
    if (TObject* o = Find(index)) o->selected = selected ? 1 : 0;
}

void CSonarkData::SetChanged(int index, bool changed)
{
    if (TObject* o = Find(index)) o->changed = changed ? 1 : 0;
}

void CSonarkData::SetInSummary(int index, bool inSummary)
{
    if (TObject* o = Find(index)) o->inSummary = inSummary ? 1 : 0;
}

void CSonarkData::SetDateTime(int index, std::int64_t dateTime)
{
    if (TObject* o = Find(index)) o->dateTime = dateTime;
}

void CSonarkData::RecalcStrength(int index)
{
    TObject* o = Find(index);
    if (!o) return;
    // Without a document there is no library, so no curve is found.
    o->curve = owner_ ? owner_->FindCurve(o->curve.name) : TConvCurve{};
    const double v = EffectiveVelocity(*o);
    const double r = HasNoStrength(o->measurementType) ? 0.0 : o->reboundValue / 10.0;
    const double s = EvaluateCurve(o->curve, v, r, 1.0);
    if (o->curve.type != ctNone) o->compressiveStrength = ToField32(s * 10.0 + 0.5);
}

// --- values ------------------------------------------------------------------

double CSonarkData::GetTime1Us(int index) const { return At(index).time1 / 100.0; }
double CSonarkData::GetTime2Us(int index) const { return At(index).time2 / 100.0; }

double CSonarkData::GetDistance(int index, bool metric) const
{
    const TObject& o = At(index);
    return o.distance / 100000.0 * LengthFactor(o, metric);
}

double CSonarkData::GetCrackDepth(int index, bool metric) const
{
    const TObject& o = At(index);
    return o.crackDepth / 100000.0 * LengthFactor(o, metric);
}

double CSonarkData::GetVelocity(int index, bool metric) const
{
    const TObject& o = At(index);
    return EffectiveVelocity(o) * LengthFactor(o, metric);
}

double CSonarkData::GetReboundValue(int index) const
{
    const TObject& o = At(index);
    return HasNoStrength(o.measurementType) ? 0.0 : o.reboundValue / 10.0;
}

double CSonarkData::GetStrength(int index, bool metric, int targetUnit) const
{
    const TObject& o = At(index);
    if (HasNoStrength(o.measurementType) || o.curve.type == ctNone) return 0.0;
    double value = o.compressiveStrength / 10.0;
    if (!metric) value *= ConvertStrength(suMPa, o.strengthUnit);
    if (targetUnit >= 0 && targetUnit <= 3) value *= ConvertStrength(suMPa, targetUnit);
    return value;
}
