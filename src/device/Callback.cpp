#include "device/Callback.h"

#include "device/ZvDevice.h"

namespace Device {

// Every report is optional: an implementation overrides what it shows.
CCallback::~CCallback() = default;
void CCallback::OnDeviceFound(std::unique_ptr<CZvDevice>) {}
void CCallback::OnMessage(const std::u16string&) {}
void CCallback::OnFinished(const std::u16string&, int) {}
void CCallback::OnProgress(int, int, int) {}

}  // namespace Device
