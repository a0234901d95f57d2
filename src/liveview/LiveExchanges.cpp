#include "liveview/LiveExchanges.h"

#include <chrono>

#include "base/CancelToken.h"

namespace {
using Scope = Device::CZvDevice::CCancelScope;
}

std::optional<TSonarkSettings> ReadSettingsExchange(Device::CSonarkLabDevice& lab, CCancelToken& cancel)
{
    Scope scope(lab, cancel);
    TSonarkSettings record;
    if (!lab.ReadSettings(record)) return std::nullopt;
    return record;
}

bool WriteSettingsExchange(Device::CSonarkLabDevice& lab, CCancelToken& cancel, const TSonarkSettings& record)
{
    Scope scope(lab, cancel);
    return lab.WriteSettings(record);
}

SLiveReading ReadingExchange(Device::CSonarkLabDevice& lab, CCancelToken& cancel,
                             const Device::SReadingRequest& request)
{
    Scope scope(lab, cancel);
    SLiveReading reading;
    const auto start = std::chrono::steady_clock::now();
    reading.ok = lab.TakeReadings(reading.objects, request) && !reading.objects.empty();
    reading.callSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return reading;
}
