// Identification of a Lab: the application's "@ID@" text, the boot
// loader's probe, and what is derived from the identity.
#include <cstring>

#include "base/Text.h"
#include "device/lab/SonarkLabDevice.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"

namespace Device {
namespace {

constexpr int kIdentifyTimeout = 2000;
constexpr int kBootReplyMax = 66;
constexpr int kBootReplyMin = 4;
constexpr std::uint8_t kModeUnknown = 0;
constexpr std::uint8_t kModeKnown = 2;
constexpr std::uint8_t kStateApplication = 8;
constexpr std::uint8_t kStateBootLoader = 3;
// The boot loader's text commands: switch to it, ask its identification,
// switch back. It acknowledges a switch with 'G'.
constexpr char kBootEnter[] = "SC030202F8\r\n";
constexpr char kBootInfo[] = "SI030000FC\r\n";
constexpr char kBootLeave[] = "SC030200FA\r\n";
constexpr std::uint8_t kBootAck = 'G';
constexpr std::uint8_t kNoReplyCheck = 0;

}  // namespace

// Tries the application's "@ID@" text command first and falls back to the boot loader probe when
// it gets no answer; the path taken decides firmwareState_. A parse failure returns false and
// leaves identity_ unchanged.
bool CSonarkLabDevice::Identify(SDeviceInfo& info)
{
    if (!IsAttached() || !GetStream()->IsOpen()) return false;
    std::string text;
    if (Channel()->TextCommand("@ID@", kIdentifyTimeout)) {
        // The mode only moves away from unknown here; any other value already set is kept.
        if (operationMode_ == kModeUnknown) operationMode_ = kModeKnown;
        firmwareState_ = kStateApplication;
        text = Channel()->GetAnswer();
    } else {
        if (!BootIdentify(text)) return false;
        firmwareState_ = kStateBootLoader;
    }
    const auto identity = ParseIdentification(Text::FromLatin1(text));
    if (!identity) return false;
    identity_ = *identity;
    info = SDeviceInfo{identity_[itDeviceName], identity_[itSoftwareVersion], identity_[itSerialNumber]};
    // identity_ and info are already updated when this check runs, so callers see the parsed texts
    // even when the identity is rejected.
    return IsValidIdentity(identity_, GetSignatureFamily());
}

bool CSonarkLabDevice::BootStep(const char* text, std::uint8_t expected)
{
    return Channel()->SendExpect(std::span(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text)), expected);
}

// Switches into the boot loader only when the mode is unknown, and switches back only in that
// case. When the mode is already known, the info command is sent without entering or leaving.
bool CSonarkLabDevice::BootIdentify(std::string& text)
{
    if (!IsAttached()) return false;
    bool switched = false;
    if (operationMode_ == kModeUnknown) {
        if (!BootStep(kBootEnter, kBootAck)) return false;
        operationMode_ = kModeKnown;
        switched = true;
    }
    // No reply byte is checked on this step because the identification text is read separately
    // below.
    if (!BootStep(kBootInfo, kNoReplyCheck)) return false;
    // The buffer is zero-filled, and strnlen stops at the first NUL within the received bytes. A
    // reply with an embedded NUL is therefore cut there.
    char reply[kBootReplyMax] = {};
    int got = 0;
    try {
        got = Channel()->Receive(reply, kBootReplyMax);
    } catch (const StreamIO::CFileException&) {
        return false;
    }
    if (got < kBootReplyMin) return false;
    text.assign(reply, strnlen(reply, static_cast<std::size_t>(got)));
    if (switched) {
        if (!BootStep(kBootLeave, kBootAck)) return false;
        operationMode_ = kModeUnknown;
    }
    return true;
}

bool CSonarkLabDevice::QuickIdentify(SDeviceInfo& info)
{
    // If the base class's quick check fails, a full Identify decides the result; on success the
    // application firmware is assumed.
    if (!CZvDevice::QuickIdentify(info)) return Identify(info);
    if (operationMode_ == kModeUnknown) operationMode_ = kModeKnown;
    firmwareState_ = kStateApplication;
    return true;
}

std::u16string CSonarkLabDevice::GetInfoText()
{
    infoText_ = Text::Format(Strings::Load(StringId::deviceInfo),
                             {identity_[itDeviceName], identity_[itSerialNumber], identity_[itSoftwareVersion],
                              identity_[itHardwareRevision], identity_[itSignature]});
    return infoText_;
}

// Runs a full Identify on every call and returns 0 when it fails or the signature text does not
// parse.
int CSonarkLabDevice::GetSignature()
{
    SDeviceInfo info;
    if (!Identify(info)) return 0;
    const auto signature = ParseSignature(identity_[itSignature]);
    return signature ? static_cast<int>(*signature) : 0;
}

bool CSonarkLabDevice::GetVersions(std::vector<SComponentVersion>& list)
{
    SDeviceInfo info;
    // Identify runs only while no signature text is stored; on success the list always holds
    // exactly one entry.
    if (identity_[itSignature].empty() && !Identify(info)) return false;
    list.clear();
    list.push_back(SComponentVersion{1, 1, 1, GetFirmwareVersion()});
    return true;
}

}  // namespace Device
