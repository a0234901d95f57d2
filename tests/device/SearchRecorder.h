#pragma once
// A device-thread callback that records what a search reports, in order:
// "found <serial>", "end" and the search events (with their status texts),
// and lets the test wait.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Text.h"
#include "device/Callback.h"
#include "device/search/SearchEvent.h"
#include "device/search/SearchEventText.h"
#include "device/ZvDevice.h"

namespace devicetest {

class SearchRecorder : public Device::CCallback {
public:
    void OnDeviceFound(std::unique_ptr<Device::CZvDevice> device) override
    {
        std::lock_guard guard(lock_);
        if (device) {
            events_.push_back("found " + Text::ToUtf8(device->GetSerialNumber()));
            drivers_.push_back(std::move(device));
        } else {
            events_.push_back("end");
        }
        changed_.notify_all();
    }
    void OnSearchEvent(const Device::SSearchEvent& event) override
    {
        if (onEvent) onEvent(event);
        std::lock_guard guard(lock_);
        events_.push_back("text " + Text::ToUtf8(Device::SearchEventText(event)));
        searchEvents_.push_back(event);
        changed_.notify_all();
    }

    /// Waits up to 30 s for the end mark.
    bool WaitEnd() { return WaitFor([this] { return Has("end"); }); }
    bool WaitFor(const std::function<bool()>& done)
    {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, std::chrono::seconds(30), done);
    }

    /// The search events as they came.
    std::vector<Device::SSearchEvent> SearchEvents() const
    {
        std::lock_guard guard(lock_);
        return searchEvents_;
    }
    /// The outcome event of `port` (not `trying`), or a default event.
    Device::SSearchEvent OutcomeOf(int port) const
    {
        for (const auto& e : SearchEvents())
            if (e.port == port && e.step != Device::NSearchStep::trying) return e;
        return {};
    }

    /// Events other than status texts.
    std::vector<std::string> Outcome() const
    {
        std::lock_guard guard(lock_);
        std::vector<std::string> out;
        for (const auto& e : events_)
            if (e.rfind("text ", 0) != 0) out.push_back(e);
        return out;
    }
    std::vector<std::string> Texts() const
    {
        std::lock_guard guard(lock_);
        std::vector<std::string> out;
        for (const auto& e : events_)
            if (e.rfind("text ", 0) == 0) out.push_back(e.substr(5));
        return out;
    }
    /// True when a status text mentions `fragment`.
    bool Mentions(const std::string& fragment) const
    {
        for (const auto& t : Texts())
            if (t.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::size_t EventCount() const
    {
        std::lock_guard guard(lock_);
        return events_.size();
    }

    std::function<void(const Device::SSearchEvent&)> onEvent;

private:
    bool Has(const std::string& e) const
    {
        for (const auto& x : events_)
            if (x == e) return true;
        return false;
    }

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
    std::vector<Device::SSearchEvent> searchEvents_;
    std::vector<std::unique_ptr<Device::CZvDevice>> drivers_;
};

}  // namespace devicetest
