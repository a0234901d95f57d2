/*
 * Passes Qt's bytes to a stream registered under a handle, looked up again at each write, in
 * chunks an int count can hold. The first failure's code sticks in error_, and every later write
 * returns -1 at once.
 */
#include "gui/paint/StreamDevice.h"

#include <algorithm>

#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"
#include "streamio/StreamRegistry.h"

namespace {

constexpr qint64 kMaxWrite = qint64{1} << 30;  // a stream takes an int count

}  // namespace

CStreamDevice::CStreamDevice(std::uint32_t handle) : handle_(handle)
{
    open(QIODevice::WriteOnly);
}

qint64 CStreamDevice::readData(char*, qint64)
{
    // Reading is refused: the device is only ever opened write-only.
    return -1;
}

qint64 CStreamDevice::writeData(const char* data, qint64 size)
{
    if (error_ != StreamIO::errNone) return -1;
    StreamIO::CIoStream* stream = StreamIO::LookupStream(handle_);
    if (stream == nullptr) {
        error_ = StreamIO::errInvalidHandle;
        return -1;
    }
    try {
        for (qint64 done = 0; done < size;) {
            const int count = static_cast<int>(std::min(size - done, kMaxWrite));
            if (stream->Write(data + done, count) != count) {
                error_ = StreamIO::errWriteFault;
                return -1;
            }
            done += count;
        }
    } catch (const StreamIO::CFileException& e) {
        error_ = e.GetError();
        return -1;
    }
    return size;
}
