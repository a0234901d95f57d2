/*
 * Runs one search job: CSearch creates the requested driver. On each port from SearchPorts it
 * opens a CSearchPort with the driver's serial settings, attaches the driver and tries to identify
 * an instrument, reporting each step through the callback. The cancel function is checked before
 * every callback and between ports. The active port is shown while the driver transfers on it, so
 * a cancelling thread can abort that transfer.
 */
#include "device/search/SearchJob.h"

#include "device/Callback.h"
#include "device/search/DeviceThread.h"
#include "device/search/SearchEvent.h"
#include "device/search/SearchPort.h"
#include "device/ZvDevice.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/PortTable.h"

namespace Device {
namespace {

struct SOpenedPort {
    std::unique_ptr<CSearchPort> stream;  // null when the port did not open
    int error = StreamIO::errNone;        // why not
};

// The port opened with the driver's serial settings, or why it could not be
// opened or set up (a missing device, no permission, a port in use, a file
// that is no terminal).
SOpenedPort OpenSearchPort(int port, CZvDevice& driver, const std::function<bool()>& cancelled)
{
    auto stream = std::make_unique<CSearchPort>();
    stream->SetCancelCheck(cancelled);
    try {
        if (!stream->OpenPort(port, StreamIO::ioRead | StreamIO::ioWrite, driver.GetSerialSettings())) {
            const int error = stream->GetLastError();
            // A failed open that left no error code still counts as a failure, so a cannotOpen
            // event never carries errNone.
            return {nullptr, error != StreamIO::errNone ? error : StreamIO::errGenFailure};
        }
    } catch (const StreamIO::CFileException& e) {
        return {nullptr, e.GetError()};
    }
    return {std::move(stream), StreamIO::errNone};
}

class CSearch {
public:
    CSearch(CCallback& callback, const SSearchRequest& request, const std::function<bool()>& cancelled,
            CActivePort& active)
        : callback_(callback), request_(request), cancelled_(cancelled), active_(active)
    {
    }

    void Run()
    {
        driver_ = CreateDriver(request_.deviceType);
        if (driver_) {
            for (int port : SearchPorts(request_)) {
                // Checked before each port, so a cancel ends the search between ports; with
                // stopAtFirst, one found instrument stops the walk.
                if (cancelled_() || (found_ && request_.stopAtFirst)) break;
                TryPort(port);
            }
        }
        // The end mark is skipped after a cancel, so a cancelled job makes no further callback.
        if (!cancelled_()) callback_.OnDeviceFound(nullptr);
    }

private:
    void Tell(const SSearchEvent& event)
    {
        if (!cancelled_()) callback_.OnSearchEvent(event);
    }

    void Tell(SSearchEvent& event, NSearchStep step)
    {
        event.step = step;
        Tell(event);
    }

    void TryPort(int port)
    {
        // The previous driver was handed over with the instrument it found, so searching on needs
        // a new one.
        if (!driver_) driver_ = CreateDriver(request_.deviceType);
        SSearchEvent event;
        event.port = port;
        event.devicePath = StreamIO::GetPortTable()->DevicePath(port);
        event.driverName = driver_->GetDisplayName();
        Tell(event);
        SOpenedPort opened = OpenSearchPort(port, *driver_, cancelled_);
        if (!opened.stream) {
            event.failure = PortFailureFromError(opened.error);
            event.error = opened.error;
            Tell(event, NSearchStep::cannotOpen);
            return;
        }
        CSearchPort* stream = opened.stream.get();
        // Shown from open through identification and hidden again before the driver is detached or
        // handed over, so Abort never touches a port that is leaving the search.
        active_.Show(stream);
        std::unique_ptr<StreamIO::CIoStream> owned = std::move(opened.stream);
        const bool identified = driver_->Attach(owned, portSerial) && IdentifyAtAnyRate(event.identity);
        active_.Show(nullptr);
        if (!identified) {
            event.identity = SDeviceInfo{};  // what a foreign answer left there
            Tell(event, NSearchStep::noInstrument);
            driver_->Detach();
            return;
        }
        // The handed-over port must keep transferring after the search, so its cancel check is
        // removed.
        stream->SetCancelCheck(nullptr);
        Tell(event, NSearchStep::found);
        found_ = true;
        // A cancel that comes after identification drops the driver and closes its port rather
        // than making a callback after the cancel.
        if (cancelled_()) driver_.reset();
        else callback_.OnDeviceFound(std::move(driver_));
    }

    // An instrument left at a fast link by a program that ended is brought
    // back to the port's rate and identified there.
    bool IdentifyAtAnyRate(SDeviceInfo& identity)
    {
        if (driver_->Identify(identity)) return true;
        identity = SDeviceInfo{};
        return !cancelled_() && driver_->FindAtOtherRates() && driver_->Identify(identity);
    }

    CCallback& callback_;
    const SSearchRequest& request_;
    const std::function<bool()>& cancelled_;
    CActivePort& active_;
    std::unique_ptr<CZvDevice> driver_;
    bool found_ = false;
};

}  // namespace

std::vector<int> SearchPorts(const SSearchRequest& request)
{
    if (!request.searchAll) return {request.port};
    std::vector<int> ports;
    for (int p = 1; p <= StreamIO::kMaxPortNumber; ++p) ports.push_back(p);
    return ports;
}

void RunSearch(CCallback& callback, const SSearchRequest& request, const std::function<bool()>& cancelled,
               CActivePort& active)
{
    CSearch(callback, request, cancelled, active).Run();
}

}  // namespace Device
