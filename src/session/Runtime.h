#pragma once
// CRuntime: the process-wide parts every front end starts before it works
// with an instrument and stops after: the stream layer (with the RAM disk),
// the serial-port table, the device thread and where its unexpected errors
// go. Construction starts them in that order, destruction stops them in
// the reverse order (the device thread first, at most a few seconds).
//
// One per process, created on the user-interface thread before the
// connection and the document, destroyed after them.

#include <memory>

#include "device/search/DeviceThread.h"

namespace StreamIO {
class IPortTable;
}

class CRuntime {
public:
    struct SOptions {
        /// The port numbers' devices; null: the system's serial ports.
        std::shared_ptr<const StreamIO::IPortTable> ports;
        /// Where an exception escaping a device-thread job is reported;
        /// empty: one line on standard error.
        Device::DeviceThreadErrorSink errorSink;
    };

    explicit CRuntime(SOptions options);
    ~CRuntime();
    CRuntime(const CRuntime&) = delete;
    CRuntime& operator=(const CRuntime&) = delete;

    /// The device thread could not be started (searches fail then).
    bool DeviceThreadStarted() const { return deviceThread_; }

private:
    bool deviceThread_ = false;
};
