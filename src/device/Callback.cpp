#include "device/Callback.h"

#include "device/ZvDevice.h"

namespace Device {

// Every report is optional: an implementation overrides what it shows.
CCallback::~CCallback() = default;
void CCallback::OnDeviceFound(std::unique_ptr<CZvDevice>) {}
void CCallback::OnSearchEvent(const SSearchEvent&) {}
void CCallback::OnProgress(int, int, int) {}
void CCallback::OnReplyBytes(std::span<const std::uint8_t>, std::int64_t) {}
void CCallback::OnObjectsArriving(int, int) {}

}  // namespace Device
