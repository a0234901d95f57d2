/*
 * Brings up the stream layer, port table and error sink before the device thread starts, and takes
 * them down only after it stops.
 */
#include "session/Runtime.h"

#include "streamio/PortTable.h"
#include "streamio/StreamRegistry.h"

CRuntime::CRuntime(SOptions options)
{
    StreamIO::InitStreams();
    StreamIO::SetPortTable(std::move(options.ports));
    Device::SetDeviceThreadErrorSink(std::move(options.errorSink));
    // Kept for DeviceThreadStarted; a failed start does not throw.
    deviceThread_ = Device::StartDeviceThread();
}

CRuntime::~CRuntime()
{
    Device::StopDeviceThread();
    Device::SetDeviceThreadErrorSink({});
    StreamIO::SetPortTable(nullptr);
    StreamIO::CloseAllStreams();
}
