#pragma once
// CSearchSummary: a whole search summed up from its events.

#include <optional>

#include "device/search/SearchEvent.h"

namespace Device {

/// A whole search summed up from its events, to tell "no instrument
/// answered" from "the port could not be opened". Not thread-safe: feed it
/// from one thread or under the caller's lock.
class CSearchSummary {
public:
    void Add(const SSearchEvent& event);

    /// When no port opened: the port failure that kept the search from
    /// reaching an instrument - the last port that failed for another reason
    /// than a missing device, else the last port whose named device is
    /// missing, else the only port tried whatever its reason. Nothing when a
    /// port opened or every port tried had no device at all.
    std::optional<SSearchEvent> PortFailure() const;

private:
    int outcomes_ = 0;
    int opened_ = 0;
    std::optional<SSearchEvent> lastFailure_;       // other than a missing device
    std::optional<SSearchEvent> lastNamedMissing_;  // a device path that does not exist
    std::optional<SSearchEvent> lastMissing_;       // a port number without a device
};

}  // namespace Device
