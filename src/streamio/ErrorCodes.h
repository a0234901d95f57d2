#pragma once
// Windows system error codes that the stream layer reports. Callers compare
// against these numbers, so they keep their Windows values on every platform.

#include <string>

namespace StreamIO {

enum NErrorCode : int {
    errNone = 0,
    errFileNotFound = 2,
    errPathNotFound = 3,
    errAccessDenied = 5,
    errInvalidHandle = 6,
    errInvalidData = 13,
    errOutOfMemory = 14,
    errSeek = 25,               // bad seek origin
    errWriteFault = 29,         // write on a stream not open for writing
    errReadFault = 30,          // read on a stream not open for reading
    errGenFailure = 31,         // a system failure without a closer code
    errSharingViolation = 32,   // also: a serial port in use
    errHandleEof = 38,          // end of data (a short read)
    errNotSupported = 50,       // also: Open on a stream that is already open
    errFileExists = 80,
    errInvalidParameter = 87,   // also: bad serial settings tag
    errOpenFailed = 110,
    errDiskFull = 112,
    errInsufficientBuffer = 122,
    errInvalidName = 123,
    errNegativeSeek = 131,
    errSeekOnDevice = 132,      // seek beyond the end of a RAM file
    errFilenameTooLong = 206,
    errIoDevice = 1117,
    errTimeout = 1460,          // a write that moved nothing in time
};

/// Maps a POSIX errno value to the Windows code the stream layer reports.
int ErrorFromErrno(int posixError);

/// The reason of a code in the system's words ("No space left on device"),
/// through the errno value that stands for it; "error N" for a code
/// without one.
std::string ErrorDescription(int error);

}  // namespace StreamIO
