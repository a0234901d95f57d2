#pragma once
// Results of the instrument operations. The numbers reach callers that
// compare them, so they are fixed; new values go at the end.

namespace Device {

enum NError_code : int {
    ecSuccess = 0,
    ecBadArgument = 1,      // no stream, no command channel or a bad argument
    ecCommunication = 6,    // no or short answer, write failed, time-out, refusal status
    ecCancelled = 9,        // the exchange's cancel token was set
    ecBufferTooSmall = 12,  // reply larger than the caller's buffer (drained)
    ecChecksum = 13,        // extended reply whose checksum does not match
};

}  // namespace Device
