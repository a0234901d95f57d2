/*
 * Finds each object's twin in another list and lets the copy share the twin's sample array when
 * the samples are equal. Find tries the same position first. After that it uses a multimap from a
 * key of time and id, built on the first miss. Twins makes the decision.
 */
#include "data/SampleTwins.h"

#include "data/SonarkData.h"

const TSamples* CSampleTwins::Find(const TObject& o, std::size_t samples, int index)
{
    if (index >= 0 && index < list_.GetCount() && Twins(list_.At(index), o, samples)) return &list_.At(index).waveform;
    if (!indexed_) {
        byKey_.reserve(static_cast<std::size_t>(list_.GetCount()));
        for (int i = 0; i < list_.GetCount(); ++i) byKey_.emplace(Key(list_.At(i)), i);
        indexed_ = true;
    }
    // Equal keys only narrow the search. Twins checks every field, so objects whose keys collide
    // are still told apart.
    const auto [first, last] = byKey_.equal_range(Key(o));
    for (auto it = first; it != last; ++it)
        if (Twins(list_.At(it->second), o, samples)) return &list_.At(it->second).waveform;
    return nullptr;
}

bool CSampleTwins::Twins(const TObject& listed, const TObject& o, std::size_t samples)
{
    return listed.objectId == o.objectId && listed.dateTime == o.dateTime && listed.waveform.size() == samples &&
           listed.serialNumber == o.serialNumber;
}

std::uint64_t CSampleTwins::Key(const TObject& o)
{
    return static_cast<std::uint64_t>(o.dateTime) * 0x9E3779B97F4A7C15ull ^ o.objectId;
}

void ShareEqualSamples(const CSonarkData& from, CSonarkData& into)
{
    CSampleTwins twins(from);
    for (int i = 0; i < into.GetCount(); ++i) {
        TSamples& mine = into.GetObject(i)->waveform;
        if (mine.empty() || mine.IsShared()) continue;  // shared already, most often with its twin
        const TSamples* twin = twins.Find(into.At(i), mine.size(), i);
        // Assigning a TSamples shares its array, so mine drops its own copy and holds the twin's.
        if (twin != nullptr && !twin->SharesWith(mine) && *twin == mine) mine = *twin;
    }
}
