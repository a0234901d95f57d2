/*
 * Translates between POSIX errno values and the Windows codes of ErrorCodes.h: ErrorFromErrno
 * folds several errno values into one code, and ErrorDescription goes back through one chosen
 * errno to get the system's text.
 */
#include "streamio/ErrorCodes.h"

#include <cerrno>
#include <cstring>

namespace StreamIO {

int ErrorFromErrno(int posixError)
{
    // Many-to-one: EACCES, EPERM, EISDIR and EROFS all give 5, and any errno not listed gives 31.
    switch (posixError) {
    case 0: return errNone;
    case ENOENT:
    case ENXIO:
    case ENODEV: return errFileNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return errAccessDenied;
    case EBADF: return errInvalidHandle;
    case ENOMEM: return errOutOfMemory;
    case EAGAIN:
    case EBUSY: return errSharingViolation;
    case EEXIST: return errFileExists;
    case EINVAL: return errInvalidParameter;
    case ENOSPC:
    case EDQUOT: return errDiskFull;
    case ENAMETOOLONG: return errFilenameTooLong;
    case ENOTDIR: return errPathNotFound;
    case ELOOP: return errInvalidName;
    case ESPIPE:
    case ENOTTY: return errNotSupported;
    case EIO: return errIoDevice;
    case EMFILE:
    case ENFILE: return errOpenFailed;
    default: return errGenFailure;
    }
}

std::string ErrorDescription(int error)
{
    int posix = 0;
    // Each code picks one errno, so the text may name a different errno than the one that produced
    // the code: EPERM becomes 5, which is described as EACCES. Codes without a case, such as 87 or
    // 31, give "error N".
    switch (error) {
    case errFileNotFound: posix = ENOENT; break;
    case errPathNotFound: posix = ENOTDIR; break;
    case errAccessDenied: posix = EACCES; break;
    case errOutOfMemory: posix = ENOMEM; break;
    case errSharingViolation: posix = EBUSY; break;
    case errFileExists: posix = EEXIST; break;
    case errDiskFull: posix = ENOSPC; break;
    case errInvalidName: posix = ELOOP; break;  // the one errno mapped to it
    case errFilenameTooLong: posix = ENAMETOOLONG; break;
    case errIoDevice: posix = EIO; break;
    case errOpenFailed: posix = EMFILE; break;
    default: return "error " + std::to_string(error);
    }
    return std::strerror(posix);
}

}  // namespace StreamIO
