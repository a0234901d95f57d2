// The 26 sort orders of the object list.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/SonarkData.h"

namespace {

// Sort keys in the order of the modes (SortMode.h): key k serves modes 2k+1
// (ascending) and 2k+2 (descending).
enum NSortKey {
    skObjectId, skDateTime, skName, skMeasurementType, skVelocity, skTime1, skTime2,
    skDistance, skCrackDepth, skCorrectionFactor, skTemperature, skStrength, skRebound,
    skCount
};

// The velocity as the grid shows it, so that rows that look equal sort by their id.
std::int64_t ShownVelocity(const TObject& o)
{
    return std::llround(EffectiveVelocity(o) * LengthFactor(o, false));
}

std::int64_t NumericKey(const TObject& o, int key)
{
    switch (key) {
    case skObjectId: return o.objectId;
    case skDateTime: return o.dateTime;
    case skMeasurementType: return o.measurementType;
    case skVelocity: return ShownVelocity(o);
    case skTime1: return o.time1;
    case skTime2: return o.time2;
    case skDistance: return o.distance;
    case skCrackDepth: return o.crackDepth;
    case skCorrectionFactor: return o.correctionFactor;
    case skTemperature: return o.temperature;
    case skStrength: return o.compressiveStrength;
    case skRebound: return o.reboundValue;
    default: return 0;
    }
}

// Ascending order of `key`. Names compare by UTF-16 code unit and have no
// second key; the id order is refined by date, every other key by the id.
bool Precedes(const TObject& a, const TObject& b, int key)
{
    if (key == skName) return a.name < b.name;
    const std::int64_t ka = NumericKey(a, key);
    const std::int64_t kb = NumericKey(b, key);
    if (ka != kb) return ka < kb;
    if (key == skObjectId) return a.dateTime < b.dateTime;
    return a.objectId < b.objectId;
}

}  // namespace

static_assert(2 * skCount == smReboundDescending, "two sort modes per key");

void CSonarkData::Sort(int mode)
{
    if (mode >= smIdAscending && mode <= smReboundDescending) {
        const int key = (mode - 1) / 2;
        const bool descending = mode % 2 == 0;
        // Stable, so objects with equal keys keep their previous order.
        std::ranges::stable_sort(objects_, [key, descending](const auto& a, const auto& b) {
            return descending ? Precedes(*b, *a, key) : Precedes(*a, *b, key);
        });
    }
    sortMode_ = static_cast<std::uint8_t>(mode);
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->position = static_cast<std::int32_t>(i);
    MarkModified();
}
