/*
 * Maps the stream error code of a failed port open to the reason a search reports for that port.
 */
#include "device/search/SearchEvent.h"

#include "streamio/ErrorCodes.h"

namespace Device {

NPortFailure PortFailureFromError(int error)
{
    switch (error) {
    case StreamIO::errNone: return NPortFailure::none;
    // Both codes mean there is no device behind the port number.
    case StreamIO::errFileNotFound:
    case StreamIO::errPathNotFound: return NPortFailure::missingDevice;
    case StreamIO::errAccessDenied: return NPortFailure::noPermission;
    case StreamIO::errSharingViolation: return NPortFailure::busy;
    default: return NPortFailure::other;
    }
}

}  // namespace Device
