/*
 * Hands device-thread reports to the page's thread. Each report is wrapped in a lambda and posted
 * as a queued call, carrying the search number current when it is posted. lock_ guards context_
 * and search_, so NextSearch, Detach and Post exclude one another across the two threads.
 */
#include "gui/dialogs/wizard/DevFoundRelay.h"

#include "device/ZvDevice.h"
#include "gui/dialogs/wizard/DevFoundEntry.h"
#include "streamio/FileException.h"

CDevFoundRelay::CDevFoundRelay(QObject* context, SHandlers handlers) : context_(context), handlers_(std::move(handlers))
{
}

CDevFoundRelay::~CDevFoundRelay()
{
    Detach();
}

int CDevFoundRelay::NextSearch()
{
    std::lock_guard guard(lock_);
    return ++search_;
}

void CDevFoundRelay::Detach()
{
    std::lock_guard guard(lock_);
    context_ = nullptr;
}

// Under the lock, so that Detach waits for a hand-over in progress; the
// call is dropped (with what it holds) when the context object dies first.
void CDevFoundRelay::Post(std::function<void(int search)> call)
{
    std::lock_guard guard(lock_);
    if (!context_) return;
    QMetaObject::invokeMethod(
        context_, [call = std::move(call), search = search_] { call(search); }, Qt::QueuedConnection);
}

void CDevFoundRelay::OnSearchEvent(const Device::SSearchEvent& event)
{
    // The path from the latest found event goes into the port text of the next device reported.
    if (event.step == Device::NSearchStep::found) lastFoundPath_ = event.devicePath;
    Post([handler = handlers_.event, event](int search) { handler(search, event); });
}

void CDevFoundRelay::OnDeviceFound(std::unique_ptr<Device::CZvDevice> device)
{
    // A null device is the end mark and goes to the ended handler.
    if (!device) {
        Post([handler = handlers_.ended](int search) { handler(search); });
        return;
    }
    // The report is shared because std::function needs a copyable lambda, and a lambda holding the
    // unique driver directly could not be copied.
    auto found = std::make_shared<SFoundDevice>();
    try {
        found->identified = device->QuickIdentify(found->info);
    } catch (const StreamIO::CFileException&) {
        found->identified = false;
    }
    const std::u16string portName = device->GetPortName();
    found->port = PortNumberOfName(portName);
    found->portText = PortText(portName, lastFoundPath_);
    found->driver = std::move(device);
    Post([handler = handlers_.found, found](int search) { handler(search, *found); });
}
