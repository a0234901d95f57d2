// The serial link speed of a Lab: the instrument switches on "BR <rate>",
// then the port follows; a second "BR ?" at the new speed confirms it.
#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "device/lab/SonarkLabDevice.h"
#include "streamio/FileException.h"
#include "streamio/Rs232Stream.h"

namespace Device {
namespace {

constexpr int kBaudQueryTimeout = 4000;
constexpr std::size_t kAnswerSize = 1024;
constexpr auto kSwitchPause = std::chrono::milliseconds(20);

std::atomic<int> currentLinkSpeed{kDefaultLinkSpeed};

}  // namespace

void CSonarkLabDevice::SetCurrentLinkSpeed(int baud)
{
    currentLinkSpeed = baud == 0 ? kDefaultLinkSpeed : baud;
}

int CSonarkLabDevice::GetCurrentLinkSpeed()
{
    return currentLinkSpeed;
}

bool CSonarkLabDevice::ApplyBaud(std::uint32_t baud)
{
    serial_.baudRate = baud;
    auto* port = dynamic_cast<StreamIO::CRs232Stream*>(GetStream());
    if (port == nullptr) return false;
    try {
        return port->ApplySettings(serial_);
    } catch (const StreamIO::CFileException&) {
        return false;
    }
}

bool CSonarkLabDevice::SetLinkSpeed(int baud)
{
    if (!IsAttached()) return false;
    if (baud == 0) baud = kDefaultLinkSpeed;
    if (baud < 0) return false;
    if (static_cast<std::uint32_t>(baud) == serial_.baudRate) return true;

    std::array<char, kAnswerSize> answer{};
    const auto canSwitch = [&] {
        return Query("BR ?", answer, kBaudQueryTimeout) > 0 && answer[0] != '?';
    };
    if (!canSwitch()) return false;
    // The channel ends the text with its own CR, so the line carries two CRs;
    // the instrument expects exactly that.
    std::array<char, kAnswerSize> ignored{};
    Query("BR " + std::to_string(baud) + "\r", ignored, kBaudQueryTimeout);

    const std::uint32_t old = serial_.baudRate;
    const bool applied = ApplyBaud(static_cast<std::uint32_t>(baud));
    std::this_thread::sleep_for(kSwitchPause);
    if (applied && canSwitch()) {
        SetCurrentLinkSpeed(baud);
        return true;
    }
    ApplyBaud(old);
    return false;
}

}  // namespace Device
