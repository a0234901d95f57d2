#pragma once
// CDevFoundRelay: the result page's callback for the device thread. The
// search's reports arrive on the device thread; the relay identifies each
// instrument found once more there (an exchange the user-interface thread
// must not wait for) and hands every report over to the user-interface
// thread as a queued call to its handlers, stamped with the search it
// belongs to, so that the page can ignore reports of a search it gave up.
//
// A report whose context object is gone is dropped, and an instrument in it
// is deleted. The owner keeps the relay alive until the device thread has
// no job left that reports to it (after CancelJobs or the end mark), and
// calls Detach before the context object dies.

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "device/Callback.h"
#include "device/search/SearchEvent.h"

/// An instrument a search found, as the user-interface thread receives it.
struct SFoundDevice {
    std::unique_ptr<Device::CZvDevice> driver;  // null when it was taken
    bool identified = false;                    // it answered the identification again
    Device::SDeviceInfo info;                   // what it answered
    int port = 0;                               // its serial port number; 0 when unknown
    std::u16string portText;                    // "@ COM3 (/dev/ttyUSB0)"
};

class CDevFoundRelay : public Device::CCallback {
public:
    struct SHandlers {
        std::function<void(int search, const Device::SSearchEvent&)> event;
        std::function<void(int search, SFoundDevice&)> found;
        /// The end mark: the search ended without being cancelled.
        std::function<void(int search)> ended;
    };

    /// The handlers run on `context`'s thread while `context` exists.
    CDevFoundRelay(QObject* context, SHandlers handlers);
    ~CDevFoundRelay() override;
    CDevFoundRelay(const CDevFoundRelay&) = delete;
    CDevFoundRelay& operator=(const CDevFoundRelay&) = delete;

    /// Stamps the reports from now on with a new search number and returns
    /// it. Call before submitting a search and after cancelling one.
    int NextSearch();
    /// No report is handed over after this returns.
    void Detach();

    // Device thread.
    void OnDeviceFound(std::unique_ptr<Device::CZvDevice> device) override;
    void OnSearchEvent(const Device::SSearchEvent& event) override;

private:
    void Post(std::function<void(int search)> call);

    std::mutex lock_;  // context_, search_
    QObject* context_;
    int search_ = 0;
    const SHandlers handlers_;
    std::u16string lastFoundPath_;  // device thread: the device of the last port with an instrument
};
