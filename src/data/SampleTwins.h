#pragma once
// CSampleTwins: finds the object of a list that holds the same measurement
// as an object of another list, so that a measurement's downloaded and
// working copy keep its samples once. Twins come from the same instrument
// object (id, serial number) at the same time and have as many samples; the
// caller compares the samples themselves before it shares them.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "data/Object.h"

class CSonarkData;

class CSampleTwins {
public:
    explicit CSampleTwins(const CSonarkData& list) : list_(list) {}

    /// The samples of the list's twin of `o`, which has (or will have)
    /// `samples` samples, or null. The twin is looked for at `index` first,
    /// where a list in the same order has it.
    const TSamples* Find(const TObject& o, std::size_t samples, int index);

private:
    static bool Twins(const TObject& listed, const TObject& o, std::size_t samples);
    static std::uint64_t Key(const TObject& o);

    const CSonarkData& list_;
    std::unordered_multimap<std::uint64_t, int> byKey_;  // built at the first miss
    bool indexed_ = false;
};

/// Lets each object of `into` that shares its samples with nothing share
/// those of its twin in `from` where they are equal.
void ShareEqualSamples(const CSonarkData& from, CSonarkData& into);
