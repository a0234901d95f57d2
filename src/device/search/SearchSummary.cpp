#include "device/search/SearchSummary.h"

namespace Device {

void CSearchSummary::Add(const SSearchEvent& event)
{
    switch (event.step) {
    case NSearchStep::trying: return;
    case NSearchStep::cannotOpen:
        if (event.failure == NPortFailure::missingDevice) lastMissing_ = event;
        else lastFailure_ = event;
        break;
    case NSearchStep::noInstrument:
    case NSearchStep::found: ++opened_; break;
    }
    ++outcomes_;
}

std::optional<SSearchEvent> CSearchSummary::PortFailure() const
{
    if (opened_ > 0) return std::nullopt;
    if (lastFailure_) return lastFailure_;
    // A search of every port passes numbers without a device; a search of
    // one port that has none could not open it.
    if (outcomes_ == 1) return lastMissing_;
    return std::nullopt;
}

}  // namespace Device
