/*
 * Drives one instrument over a serial stream. Attach takes over an open stream and builds the
 * command channel on it, and every later command goes through that channel, refusing while nothing
 * is attached. CCancelScope links a cancel token to the channel and stream for one piece of work.
 * One callback at a time can be lent to the device to receive transfer progress.
 */
#include "device/ZvDevice.h"

#include "base/Text.h"
#include "streamio/IoStream.h"

namespace Device {
namespace {

constexpr std::uint8_t kSysRemoteTimeout = 244;
constexpr std::uint8_t kRemoteTimeoutOn = 16;
constexpr std::uint8_t kRemoteTimeoutOff = 17;
constexpr int kSysTimeout = 4000;
constexpr int kQuickIdentifyTimeout = 4000;
constexpr int kDefaultQueryTimeout = 1000;
constexpr int kDefaultTransactTimeout = 2000;

// Splits at every separator, keeping empty fields.
std::vector<std::u16string_view> SplitFields(std::u16string_view text, char16_t separator)
{
    std::vector<std::u16string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        fields.push_back(text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
        if (end == std::u16string_view::npos) return fields;
        start = end + 1;
    }
}

}  // namespace

CZvDevice::CZvDevice(NTypes type, int portMask, std::u16string displayName, std::uint8_t signatureFamily)
    : type_(type), portMask_(portMask), displayName_(std::move(displayName)), signatureFamily_(signatureFamily)
{
}

// The channel refers to the stream, so it goes first (member order).
CZvDevice::~CZvDevice() = default;

// The stream leaves the caller's pointer only on success; on refusal the caller still owns it.
// Only a serial kind is taken, and only by a device with nothing attached yet.
bool CZvDevice::Attach(std::unique_ptr<StreamIO::CIoStream>& stream, int kind)
{
    if (stream_ != nullptr || kind_ != 0) return false;
    if (kind != portSerial) return false;
    if (stream == nullptr || !stream->IsOpen()) return false;
    stream_ = std::move(stream);
    kind_ = kind;
    channel_ = std::make_unique<CZvCommands>(*stream_);
    channel_->SetLineMode(false);
    return true;
}

std::unique_ptr<StreamIO::CIoStream> CZvDevice::Detach()
{
    // The channel goes first because it refers to the stream that is handed back.
    channel_.reset();
    kind_ = 0;
    return std::move(stream_);
}

std::u16string CZvDevice::GetPortName() const
{
    return stream_ != nullptr ? stream_->GetName() : std::u16string();
}

CZvDevice::CCancelScope::CCancelScope(CZvDevice& device, CCancelToken& token) : device_(device)
{
    if (!device_.IsAttached()) return;
    device_.channel_->SetCancelToken(&token);
    StreamIO::CIoStream* stream = device_.stream_.get();
    // An abort left over from earlier work must not end this work's first wait.
    stream->ClearAbort();
    // Cancelling the token aborts the stream's current wait. The destructor unlinks this first,
    // then clears any abort so it cannot end later work.
    abort_ = token.OnCancel([stream] { stream->AbortWaiting(); });
}

CZvDevice::CCancelScope::~CCancelScope()
{
    abort_.Reset();
    // The device may have been detached within the scope, leaving no channel or stream to reset.
    if (!device_.channel_) return;
    device_.channel_->SetCancelToken(nullptr);
    device_.stream_->ClearAbort();
}

bool CZvDevice::SetCallback(CCallback* callback)
{
    // A second callback is refused until TakeCallback has cleared the first.
    if (callback == nullptr || callback_ != nullptr) return false;
    callback_ = callback;
    return true;
}

CCallback* CZvDevice::TakeCallback()
{
    CCallback* callback = callback_;
    callback_ = nullptr;
    return callback;
}

bool CZvDevice::SetRemoteTimeout(bool on, int ms)
{
    if (!IsAttached()) return false;
    std::uint8_t data[2] = {kRemoteTimeoutOff, 0};
    if (on) {
        // Milliseconds round up to whole seconds: 1500 gives 2, and 0 or less gives 0.
        const int seconds = ms <= 0 ? 0 : (ms + 999) / 1000;
        data[0] = kRemoteTimeoutOn;
        data[1] = static_cast<std::uint8_t>(seconds % 255);
    }
    return channel_->SysCommand(kSysRemoteTimeout, 2, data, 1, kSysTimeout) == 1;
}

bool CZvDevice::QuickIdentify(SDeviceInfo& info)
{
    if (!IsAttached() || !channel_->TextCommand("ID", kQuickIdentifyTimeout)) return false;
    const std::u16string answer = Text::FromLatin1(channel_->GetAnswer());
    const auto fields = SplitFields(answer, u';');
    // The answer needs at least three ';'-separated fields, the first three non-empty; any further
    // fields are ignored. On refusal, info is left as it was.
    if (fields.size() < 3 || fields[0].empty() || fields[1].empty() || fields[2].empty()) return false;
    info = SDeviceInfo{std::u16string(fields[0]), std::u16string(fields[1]), std::u16string(fields[2])};
    return true;
}

int CZvDevice::Query(std::string_view text, std::span<char> out, int timeout)
{
    if (!IsAttached() || text.empty()) return 0;
    // A negative timeout selects the default, while 0 and above pass through unchanged.
    return channel_->Query(text, out, timeout < 0 ? kDefaultQueryTimeout : timeout);
}

NError_code CZvDevice::Transact(std::uint8_t command, std::span<const std::uint8_t> payload, int& received,
                                std::span<std::uint8_t> buffer, int readTimeout, int overallTimeout)
{
    if (!IsAttached() || buffer.empty()) return ecBadArgument;
    // The device's callback, which may be null, goes to the channel with each transaction.
    return channel_->Transact(command, payload, received, buffer,
                              readTimeout < 0 ? kDefaultTransactTimeout : readTimeout, overallTimeout, callback_);
}

}  // namespace Device
