// The serial link speed of a Lab: the instrument switches on "BR <rate>",
// then the port follows; a second "BR ?" at the new speed confirms it.
//
// The instrument only hears the program at the rate it runs at, so a switch
// must never leave the two ends apart: the port is tried at the new rate
// before the instrument is told, and when the confirmation does not come
// the instrument is looked for at both rates and brought back.
#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "device/lab/LinkRate.h"
#include "device/lab/SonarkLabDevice.h"
#include "streamio/FileException.h"
#include "streamio/Rs232Stream.h"

namespace Device {
namespace {

constexpr int kBaudQueryTimeout = 4000;
// The instrument answers a text line at once; a rate it does not run at
// brings nothing (or garbage), so the search need not wait long.
constexpr int kRejoinTimeout = 1000;
constexpr int kRejoinRounds = 2;
constexpr std::size_t kAnswerSize = 1024;
constexpr auto kSwitchPause = std::chrono::milliseconds(20);

// A line received at the wrong rate is garbage: a real answer is text.
bool IsText(const char* answer, int length)
{
    if (length <= 0 || length >= static_cast<int>(kAnswerSize)) return false;
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(answer[i]);
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

}  // namespace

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

// "BR ?" is answered, and not with '?' (which says the instrument cannot
// change its rate).
bool CSonarkLabDevice::AcceptsRateChange(int timeout)
{
    std::array<char, kAnswerSize> answer{};
    return Query("BR ?", answer, timeout) > 0 && answer[0] != '?';
}

// The port at `baud`, and the instrument answers there.
bool CSonarkLabDevice::HearsAt(std::uint32_t baud)
{
    if (!ApplyBaud(baud)) return false;
    std::array<char, kAnswerSize> answer{};
    const int length = Query("BR ?", answer, kRejoinTimeout);
    return IsText(answer.data(), length);
}

// Whether the port can run at `baud` (a serial adapter may not reach a rate
// closely enough), asked before the instrument is told anything. The port
// is back at its old rate afterwards.
bool CSonarkLabDevice::PortTakes(std::uint32_t baud)
{
    const std::uint32_t old = serial_.baudRate;
    const bool takes = ApplyBaud(baud);
    const bool back = ApplyBaud(old);
    return takes && back;
}

// Tells the instrument to change to `baud`, moves the port after it and asks
// again at the new rate.
bool CSonarkLabDevice::Switch(std::uint32_t baud)
{
    // The channel ends the text with its own CR, so the line carries two CRs;
    // the instrument expects exactly that. Its answer comes at the old rate
    // and says nothing the confirmation will not.
    std::array<char, kAnswerSize> ignored{};
    Query("BR " + std::to_string(baud) + "\r", ignored, kBaudQueryTimeout);
    const bool applied = ApplyBaud(baud);
    std::this_thread::sleep_for(kSwitchPause);
    return applied && AcceptsRateChange(kBaudQueryTimeout);
}

// Finds the instrument at `home` or `away` and leaves it, and the port, at
// `home` when it can. Returns the rate it answers at (the port is left
// there), 0 when it answers at neither (the port is left at `home`).
std::uint32_t CSonarkLabDevice::Rejoin(std::uint32_t home, std::uint32_t away)
{
    for (int round = 0; round < kRejoinRounds; ++round) {
        if (HearsAt(home)) return home;
        if (HearsAt(away) && Switch(home)) return home;
    }
    if (HearsAt(away)) return away;
    ApplyBaud(home);
    return 0;
}

bool CSonarkLabDevice::FindAtOtherRates()
{
    if (!IsAttached()) return false;
    const std::uint32_t home = serial_.baudRate;
    for (const int rate : {kFastLinkSpeed, kMidLinkSpeed, kDefaultLinkSpeed}) {
        const auto away = static_cast<std::uint32_t>(rate);
        if (away == home || !PortTakes(away)) continue;
        if (HearsAt(away)) return Rejoin(home, away) == home;
    }
    ApplyBaud(home);
    return false;
}

bool CSonarkLabDevice::SetLinkSpeed(int baud)
{
    if (!IsAttached()) return false;
    if (baud == 0) baud = kDefaultLinkSpeed;
    if (baud < 0) return false;
    const auto wanted = static_cast<std::uint32_t>(baud);
    const std::uint32_t old = serial_.baudRate;
    if (wanted == old) return true;

    if (!AcceptsRateChange(kBaudQueryTimeout) || !PortTakes(wanted)) return false;
    if (Switch(wanted)) return true;
    return Rejoin(old, wanted) == wanted;
}

}  // namespace Device
