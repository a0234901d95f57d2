#include "device/search/SearchSummary.h"

namespace Device {

void CSearchSummary::Add(const SSearchEvent& event)
{
    switch (event.step) {
    case NSearchStep::trying: return;
    case NSearchStep::cannotOpen:
        if (event.failure != NPortFailure::missingDevice) lastFailure_ = event;
        else if (!event.devicePath.empty()) lastNamedMissing_ = event;
        else lastMissing_ = event;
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
    // A device the port table names that is gone (an unplugged adapter, a
    // stale entry of the user's) is a port that could not be opened.
    if (lastNamedMissing_) return lastNamedMissing_;
    // A search of every port passes numbers without a device; a search of
    // one port that has none could not open it.
    if (outcomes_ == 1) return lastMissing_;
    return std::nullopt;
}

}  // namespace Device
