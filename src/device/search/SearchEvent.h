#pragma once
// What a search reports about each port it tries, as a value: the port and
// its device, how far the search got there, why the port did not open, and
// the instrument's identification. Front ends decide from these values and
// make their status texts from them (SearchEventText.h); CSearchSummary
// sums up a whole search.

#include <string>

#include "device/ZvDevice.h"

namespace Device {

/// How far the search got on a port. Every port tried reports `trying`,
/// then exactly one of the others (unless the search was cancelled).
enum class NSearchStep {
    trying,        // the port is about to be opened
    cannotOpen,    // it could not be opened or set up as a serial line
    noInstrument,  // it opened, but nothing identified itself as the instrument
    found,         // an instrument identified itself
};

/// Why a port could not be opened.
enum class NPortFailure {
    none,
    missingDevice,  // no device behind the number, or the device path does not exist
    noPermission,   // the user may not open the device (not in its group)
    busy,           // another program or stream holds the port
    other,          // anything else, e.g. a device that is no serial line
};

struct SSearchEvent {
    int port = 0;                               // port number (COMn)
    std::u16string devicePath;                  // device behind it; empty when the port table has none
    std::u16string driverName;                  // display name of the driver searched with
    NSearchStep step = NSearchStep::trying;
    NPortFailure failure = NPortFailure::none;  // with cannotOpen
    int error = 0;                              // with cannotOpen: the stream's error code
    SDeviceInfo identity;                       // with found
};

/// The reason behind the error code of a failed port open (ErrorCodes.h).
NPortFailure PortFailureFromError(int error);

}  // namespace Device
