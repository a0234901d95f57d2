#include "device/search/SearchJob.h"

#include "base/Text.h"
#include "device/Callback.h"
#include "device/search/DeviceThread.h"
#include "device/search/SearchPort.h"
#include "device/ZvDevice.h"
#include "resources/StringTable.h"
#include "streamio/FileException.h"
#include "streamio/PortTable.h"

namespace Device {
namespace {

constexpr int kSerialText = 20000;
constexpr int kSearchingText = 20003;
constexpr int kCannotOpenText = 20004;
constexpr int kNoDeviceText = 20006;
constexpr int kFoundText = 20007;

std::u16string PortText(const CZvDevice& driver, int port)
{
    const std::u16string label = Strings::Load(kSerialText) + u" " + Text::Format(u"COM%d:", {port});
    return Text::Format(Strings::Load(kSearchingText), {driver.GetDisplayName(), label});
}

// The port opened with the driver's serial settings, or null when it cannot
// be opened or set up (a missing device, a file that is no terminal, a port
// in use).
std::unique_ptr<CSearchPort> OpenSearchPort(int port, CZvDevice& driver, const std::function<bool()>& cancelled)
{
    auto stream = std::make_unique<CSearchPort>();
    stream->SetCancelCheck(cancelled);
    try {
        if (!stream->OpenPort(port, StreamIO::ioRead | StreamIO::ioWrite, driver.GetSerialSettings())) return nullptr;
    } catch (const StreamIO::CFileException&) {
        return nullptr;
    }
    return stream;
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
                if (cancelled_() || (found_ && request_.stopAtFirst)) break;
                TryPort(port);
            }
        }
        if (!cancelled_()) callback_.OnDeviceFound(nullptr);
    }

private:
    void Tell(const std::u16string& text)
    {
        if (!cancelled_()) callback_.OnMessage(text);
    }

    void TryPort(int port)
    {
        if (!driver_) driver_ = CreateDriver(request_.deviceType);
        std::u16string text = PortText(*driver_, port);
        Tell(text);
        std::unique_ptr<CSearchPort> opened = OpenSearchPort(port, *driver_, cancelled_);
        if (!opened) {
            Tell(text + u"\r\n" + Strings::Load(kCannotOpenText));
            return;
        }
        CSearchPort* stream = opened.get();
        active_.Show(stream);
        std::unique_ptr<StreamIO::CIoStream> owned = std::move(opened);
        if (!driver_->Attach(owned, portSerial)) {
            active_.Show(nullptr);
            return;
        }
        SDeviceInfo info;
        const bool identified = driver_->Identify(info);
        active_.Show(nullptr);
        if (!identified) {
            Tell(text + u"\r\n" + Strings::Load(kNoDeviceText));
            driver_->Detach();
            return;
        }
        stream->SetCancelCheck(nullptr);
        Tell(text + u"\r\n" + Text::Format(Strings::Load(kFoundText), {info.typeName, info.serialNumber}));
        found_ = true;
        if (cancelled_()) driver_.reset();
        else callback_.OnDeviceFound(std::move(driver_));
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
    for (int p = 1; p <= StreamIO::kMaxPortNumber; ++p)
        if (p != request.skippedPort) ports.push_back(p);
    return ports;
}

void RunSearch(CCallback& callback, const SSearchRequest& request, const std::function<bool()>& cancelled,
               CActivePort& active)
{
    CSearch(callback, request, cancelled, active).Run();
}

}  // namespace Device
