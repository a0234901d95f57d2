#include "device/search/SearchPort.h"

#include "streamio/ErrorCodes.h"

namespace Device {

void CSearchPort::AbortPending()
{
    // Only the terminal's abort signal is touched: the stream's error state
    // belongs to the thread that transfers.
    if (terminal_) terminal_->AbortPending();
}

int CSearchPort::Read(void* buffer, int count)
{
    if (Cancelled()) {
        ClearError();
        SetError(StreamIO::errHandleEof);
        return 0;
    }
    return CRs232Stream::Read(buffer, count);
}

int CSearchPort::Write(const void* buffer, int count)
{
    if (Cancelled()) {
        ClearError();
        SetError(StreamIO::errTimeout);
        return 0;
    }
    return CRs232Stream::Write(buffer, count);
}

void CActivePort::Show(CSearchPort* port)
{
    std::lock_guard guard(lock_);
    port_ = port;
}

void CActivePort::Abort()
{
    std::lock_guard guard(lock_);
    if (port_) port_->AbortPending();
}

}  // namespace Device
