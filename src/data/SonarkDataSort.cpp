// The 26 sort orders of the object list: each orders by one field of the
// object fields' description (data/ObjectFields), ascending or descending.
#include <algorithm>
#include <cstdint>

#include "data/ObjectFields.h"
#include "data/SonarkData.h"

namespace {

// Ascending order by `field`. Names compare by UTF-16 code unit and have no
// second key; the id order is refined by date, every other key by the id.
bool Precedes(const TObject& a, const TObject& b, const SObjectField& field)
{
    if (field.field == NObjectField::name) return a.name < b.name;
    const std::int64_t ka = field.sortKey(a);
    const std::int64_t kb = field.sortKey(b);
    if (ka != kb) return ka < kb;
    if (field.field == NObjectField::objectId) return a.dateTime < b.dateTime;
    return a.objectId < b.objectId;
}

/// The order of sort mode `mode` by `field`, ascending or descending as the mode says.
auto OrderOf(const SObjectField& field, int mode)
{
    const bool descending = mode == field.descending;
    return [&field, descending](const TObject& a, const TObject& b) {
        return descending ? Precedes(b, a, field) : Precedes(a, b, field);
    };
}

}  // namespace

std::vector<const TObject*> CSonarkData::InOrder(int mode) const
{
    std::vector<const TObject*> order;
    order.reserve(objects_.size());
    for (const auto& o : objects_) order.push_back(o.get());
    if (const SObjectField* field = FieldSortedBy(mode)) {
        // Stable, as Sort is.
        const auto precedes = OrderOf(*field, mode);
        std::ranges::stable_sort(order, [&precedes](const TObject* a, const TObject* b) { return precedes(*a, *b); });
    }
    return order;
}

void CSonarkData::Sort(int mode)
{
    if (const SObjectField* field = FieldSortedBy(mode)) {
        // Stable, so objects with equal keys keep their previous order.
        const auto precedes = OrderOf(*field, mode);
        std::ranges::stable_sort(objects_, [&precedes](const auto& a, const auto& b) { return precedes(*a, *b); });
    }
    sortMode_ = static_cast<std::uint8_t>(mode);
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->position = static_cast<std::int32_t>(i);
    MarkModified();
}
