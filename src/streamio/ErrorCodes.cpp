#include "streamio/ErrorCodes.h"

#include <cerrno>

namespace StreamIO {

int ErrorFromErrno(int posixError)
{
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

}  // namespace StreamIO
