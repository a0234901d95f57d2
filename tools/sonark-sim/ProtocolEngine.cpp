// Byte phases of the protocol engine: the text exchange, the boot loader's
// probe lines, receiving binary frames and the raw settings record, and the
// framing of replies with the injected faults. The binary commands
// themselves are in EngineCommands.cpp.

#include "ProtocolEngine.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "ReplyFrame.h"

namespace sim {
namespace {

constexpr std::size_t kMaxTextLine = 1023;
constexpr std::size_t kMaxBootLine = 64;
constexpr std::size_t kBootReplySize = 66;
constexpr std::uint8_t kOversizedFiller = 0xF7;   // looks like a refusal to a reader that fails to drain
constexpr std::uint32_t kMinRate = 300;
constexpr std::uint32_t kMaxRate = 4000000;

// At most 9 digits keeps the value below 1,000,000,000, which fits a uint32, so from_chars cannot
// overflow here and its result need not be checked. Signs, spaces and hex text are rejected before
// the conversion.
bool ParseRate(const std::string& text, std::uint32_t& rate)
{
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    std::from_chars(text.data(), text.data() + text.size(), rate);
    return rate >= kMinRate && rate <= kMaxRate;
}

// A boot-loader line is two letters, three hexadecimal bytes and a check
// byte that brings the byte sum to 0xFF ("SC030202F8").
bool ValidBootLine(const std::string& line)
{
    // The second letter is not checked here; OnBootLine decides by it. The sum covers the four hex
    // bytes at offsets 2, 4, 6 and 8: for "SC030202F8" this is 3 + 2 + 2 + 248 = 255.
    if (line.size() != 10 || line[0] != 'S') return false;
    unsigned sum = 0;
    for (std::size_t i = 2; i < 10; i += 2) {
        unsigned v = 0;
        const auto r = std::from_chars(line.data() + i, line.data() + i + 2, v, 16);
        // r.ptr must reach both digits, so a pair such as "3G" is rejected even though from_chars
        // would read the "3".
        if (r.ec != std::errc() || r.ptr != line.data() + i + 2) return false;
        sum += v;
    }
    return (sum & 0xFF) == 0xFF;
}

// Formats only the low byte, as two upper-case digits: 245 gives "0xF5".
std::string Hex(unsigned v)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s = "0x";
    s += digits[(v >> 4) & 15];
    s += digits[v & 15];
    return s;
}

}  // namespace

// The factory gets a seed derived from config.seed by a fixed XOR, so equal seeds still give equal
// objects. Its structure version is the first byte of command 23's pair.
ProtocolEngine::ProtocolEngine(const SimConfig& config, InstrumentState& state, LocalClock clock)
    : config_(config),
      state_(state),
      clock_(std::move(clock)),
      factory_(config.model, config.structure23[0], config.seed ^ 0x5EEDull),
      rate_(config.initialRate)
{
}

std::vector<OutSegment> ProtocolEngine::Feed(std::span<const std::uint8_t> in)
{
    // The fault discards the whole burst, however long it is, and counts bursts, not bytes. A
    // burst that arrives partly correct is still lost.
    if (deafLeft_ > 0 && !in.empty()) {
        --deafLeft_;
        Log(std::to_string(in.size()) + " bytes lost after the rate change (fault)");
        return {};
    }
    for (std::uint8_t b : in) {
        switch (phase_) {
        case Phase::Idle: OnIdle(b); break;
        case Phase::TextLine: OnTextByte(b); break;
        case Phase::TextSecondCr: OnSecondCr(b); break;
        case Phase::Frame: OnFrameByte(b); break;
        case Phase::SettingsData: OnSettingsByte(b); break;
        }
    }
    // Emit stamps each segment with the rate in force at the time, so one burst can yield segments
    // at two rates.
    return std::exchange(out_, {});
}

void ProtocolEngine::AbortPartial()
{
    switch (phase_) {
    case Phase::Idle: break;
    case Phase::TextLine: Log("unfinished text line dropped"); break;
    case Phase::TextSecondCr: Log("rate line without its second CR: rate kept"); break;
    case Phase::Frame: Log("unfinished command frame dropped (" + std::to_string(frame_.size()) + " bytes)"); break;
    case Phase::SettingsData:
        Log("settings record incomplete (" + std::to_string(settingsIn_.size()) + " of " +
            std::to_string(settingsExpected_) + " bytes): settings unchanged");
        break;
    }
    // Every partial buffer is cleared, whatever the phase, so the next byte is read as the start
    // of a new request.
    phase_ = Phase::Idle;
    line_.clear();
    rawLine_.clear();
    frame_.clear();
    settingsIn_.clear();
}

bool ProtocolEngine::TakeStateChanged() { return std::exchange(changed_, false); }

std::vector<std::string> ProtocolEngine::TakeLog() { return std::exchange(log_, {}); }

void ProtocolEngine::OnIdle(std::uint8_t b)
{
    // A lead byte 0xC0 + n announces n payload bytes (0..47). The frame is this byte, the command
    // byte and the payload: 0xC3 gives a frame of 5 bytes.
    const bool frameStart = b >= 0xC0 && b <= 0xEF;
    if (!config_.bootLoader && (b == kTextStart || frameStart)) {
        // Stray bytes are counted silently and reported only once the next request starts, as a
        // single log line.
        if (ignored_ > 0) Log("ignored " + std::to_string(std::exchange(ignored_, 0)) + " stray bytes");
        if (b == kTextStart) {
            Emit(Bytes{kTextAck});
            line_.clear();
            phase_ = Phase::TextLine;
        } else {
            frame_.assign(1, b);
            frameLength_ = 2 + (b - 0xC0u);
            phase_ = Phase::Frame;
        }
        return;
    }
    // In boot-loader mode 0x10 and frame lead bytes are not special. Printable bytes build up a
    // line until CR or LF; bytes past the 64-character limit, and unprintable ones, count as
    // stray.
    if (config_.bootLoader) {
        if (b == '\r' || b == '\n') {
            if (!rawLine_.empty()) OnBootLine(std::exchange(rawLine_, {}));
            return;
        }
        if (std::isprint(b) && rawLine_.size() < kMaxBootLine) {
            rawLine_ += static_cast<char>(b);
            return;
        }
    }
    // A lone CR or LF after a text exchange is normal; anything else is noise.
    if (b != '\r' && b != '\n') ++ignored_;
}

void ProtocolEngine::OnTextByte(std::uint8_t b)
{
    if (b == '\r') {
        // The phase is reset before the line is handled because HandleTextLine may move on to
        // TextSecondCr for a rate line.
        phase_ = Phase::Idle;
        HandleTextLine(std::exchange(line_, {}));
        return;
    }
    // The new exchange is acknowledged at once, and the old unfinished line is thrown away.
    if (b == kTextStart) {   // a new exchange before the line ended
        Log("unfinished text line dropped: " + line_);
        Emit(Bytes{kTextAck});
        line_.clear();
        return;
    }
    if (b == '\n') return;
    // Characters beyond 1023 are dropped, but the line is still handled when its CR arrives.
    if (line_.size() < kMaxTextLine) line_ += static_cast<char>(b);
}

void ProtocolEngine::OnSecondCr(std::uint8_t b)
{
    // An LF between the two CRs is skipped, so "BR 9600\r\n\r" still completes the change.
    if (b == '\n') return;
    phase_ = Phase::Idle;
    if (b == '\r') {
        FinishRateChange();
        return;
    }
    // No reply is sent for an abandoned rate line. The byte is then handled as if idle, so a
    // request that follows at once is not lost.
    Log("rate line without its second CR: rate kept");
    OnIdle(b);
}

void ProtocolEngine::HandleTextLine(const std::string& line)
{
    Log("text \"" + line + "\"");
    if (line == "@ID@") {
        if (config_.faults.noId)
            Log("no answer to @ID@ (fault)");
        else
            EmitText(IdentityLine());
    } else if (line == "ID") {
        const Identity& id = config_.identity;
        EmitText(id.typeName + ";" + id.firmware + ";" + id.serial);
    } else if (line == "BR ?") {
        EmitText(config_.speedChange ? "BR " + std::to_string(rate_) : "?");
    } else if (line.starts_with("BR ")) {
        // The instrument takes the new rate only with a second CR after the line.
        pendingRateValid_ = ParseRate(line.substr(3), pendingRate_);
        phase_ = Phase::TextSecondCr;
    } else if (line.empty()) {
        EmitText("");
    } else {
        EmitText("?");
    }
}

void ProtocolEngine::FinishRateChange()
{
    // The "?" answer leaves both the rate and the deaf counter unchanged.
    if (!config_.speedChange || !pendingRateValid_) {
        EmitText("?");
        return;
    }
    // The confirmation is emitted before rate_ changes, so it goes out at the old rate and only
    // later segments use the new one.
    EmitText("BR " + std::to_string(pendingRate_));
    Log("link rate " + std::to_string(rate_) + " -> " + std::to_string(pendingRate_));
    rate_ = pendingRate_;
    // Every successful change re-arms the deaf fault counter, replacing whatever was left of it.
    deafLeft_ = config_.faults.deafAfterSwitch;
}

std::string ProtocolEngine::IdentityLine() const
{
    const Identity& id = config_.identity;
    if (!id.idText.empty()) return id.idText;
    // With the defaults this gives e.g. "Sonark Lab+;B;20417;09020001;2.3.0". An empty hardware
    // field gives ";;", and the extra field adds a sixth field only when it is set.
    std::string s = id.typeName + ";" + id.hardware + ";" + id.serial + ";" + id.signature + ";" + id.firmware;
    if (!id.extra.empty()) s += ";" + id.extra;
    return s;
}

std::string ProtocolEngine::BootText() const
{
    const Identity& id = config_.identity;
    std::string s = id.idText.empty()
        ? id.typeName + ";" + id.hardware + ";" + id.serial + ";" + id.signature + ";" + id.firmware
        : id.idText;
    // The text is cut to 65 bytes, so the 66-byte reply always ends in at least one zero byte.
    s.resize(std::min(s.size(), kBootReplySize - 1));
    return s;
}

void ProtocolEngine::OnBootLine(const std::string& line)
{
    Log("boot loader line \"" + line + "\"");
    if (!ValidBootLine(line)) {
        Log("boot loader: invalid line ignored");
        return;
    }
    if (line[1] == 'C') {
        Emit(Bytes{'G'});
    } else if (line[1] == 'I') {
        const std::string text = BootText();
        Bytes reply(text.begin(), text.end());
        reply.resize(kBootReplySize, 0);
        Emit(std::move(reply));
    }
}

void ProtocolEngine::OnFrameByte(std::uint8_t b)
{
    frame_.push_back(b);
    if (frame_.size() < frameLength_) return;
    phase_ = Phase::Idle;
    HandleFrame();
}

void ProtocolEngine::OnSettingsByte(std::uint8_t b)
{
    settingsIn_.push_back(b);
    if (settingsIn_.size() < settingsExpected_) return;
    phase_ = Phase::Idle;
    // The stored settings are replaced only once the full expected length has arrived. An aborted
    // transfer leaves them untouched, as AbortPartial logs.
    state_.settings = std::exchange(settingsIn_, {});
    Changed();
    Log("settings record written (counter " + std::to_string(state_.ObjectCounter()) + ")");
    // An empty Reply is sent as a status frame with status 0 in answer to command 13.
    SendReply(13, Reply{});
}

void ProtocolEngine::HandleFrame()
{
    // Every frame has at least its lead byte and command byte, so frame_[1] exists and the payload
    // may be empty.
    const int command = frame_[1];
    const std::span<const std::uint8_t> payload(frame_.data() + 2, frame_.size() - 2);
    Log("command " + std::to_string(command) + " with " + std::to_string(payload.size()) + " payload bytes");
    // A refused command is never dispatched, so it changes no state.
    if (const auto it = config_.faults.refuse.find(command); it != config_.faults.refuse.end()) {
        Log("refused with status " + Hex(it->second) + " (fault)");
        SendReply(command, Reply{Reply::Form::Status, it->second, {}, 0});
        return;
    }
    SendReply(command, Dispatch(command, payload));
}

void ProtocolEngine::SendReply(int command, Reply reply)
{
    const Faults& f = config_.faults;
    // Padding is added only to replies that are not refusals (status below 0xF0). Status and Short
    // forms are switched to AutoForm with the configured checksum kind, so the padded data can
    // grow into an extended frame.
    if (const auto it = f.oversized.find(command); it != f.oversized.end() && reply.status < 0xF0) {
        reply.data.insert(reply.data.end(), static_cast<std::size_t>(it->second), kOversizedFiller);
        if (reply.form == Reply::Form::Status || reply.form == Reply::Form::Short) {
            reply.form = Reply::Form::AutoForm;
            reply.kind = config_.checksum;
        }
        Log("reply made " + std::to_string(it->second) + " bytes longer (fault)");
    }
    if (reply.form == Reply::Form::AutoForm)
        reply.form = reply.data.size() <= kMaxShort ? Reply::Form::Short : Reply::Form::Extended;
    if (reply.form == Reply::Form::Short && reply.data.empty()) reply.form = Reply::Form::Status;

    Bytes bytes;
    switch (reply.form) {
    case Reply::Form::Status: bytes = StatusFrame(reply.status); break;
    case Reply::Form::Short: bytes = ShortFrame(reply.data); break;
    case Reply::Form::Extended:
    case Reply::Form::AutoForm: {
        // Only a frame that carries a checksum (kind not 0) can be corrupted, and only for the
        // commands the fault applies to.
        const bool corrupt = f.crc && f.AppliesTo(command) && reply.kind != 0;
        if (corrupt) Log("checksum corrupted (fault)");
        bytes = ExtendedFrame(reply.data, reply.kind, corrupt);
        break;
    }
    }
    // A negative silenceAfter turns this fault off. For example, with 4 a 10-byte frame is cut to
    // its first 4 bytes, and with 0 it is cut to nothing, which Emit then drops.
    if (f.silenceAfter >= 0 && f.AppliesTo(command) && bytes.size() > static_cast<std::size_t>(f.silenceAfter)) {
        Log("reply cut after " + std::to_string(f.silenceAfter) + " of " + std::to_string(bytes.size()) +
            " bytes (fault)");
        bytes.resize(static_cast<std::size_t>(f.silenceAfter));
    }
    Emit(std::move(bytes));
}

void ProtocolEngine::Emit(Bytes bytes)
{
    // Empty output is never queued, so callers can emit cut or empty replies without adding a
    // segment.
    if (bytes.empty()) return;
    out_.push_back(OutSegment{std::move(bytes), rate_});
}

void ProtocolEngine::EmitText(const std::string& line)
{
    Bytes bytes(line.begin(), line.end());
    // Every text answer ends in CR, even an empty one: EmitText("") sends a lone CR.
    bytes.push_back('\r');
    Emit(std::move(bytes));
}

void ProtocolEngine::Log(std::string text) { log_.push_back(std::move(text)); }

}  // namespace sim
