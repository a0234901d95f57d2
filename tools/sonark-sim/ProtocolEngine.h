#pragma once
// The instrument's side of the line, without any I/O: bytes from the
// program go in, reply bytes come out. It runs the text exchange (0x10,
// acknowledgement, one line ending in CR), the binary commands (0xC0 + n,
// command, n payload bytes), the raw settings data after command 13 and, in
// boot-loader mode, the boot loader's probe lines. Faults are applied here so
// that tests see exactly what the wire would carry.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Bytes.h"
#include "InstrumentState.h"
#include "ObjectFactory.h"
#include "SimConfig.h"

namespace sim {

/// Bytes to send at the link rate in force when they were produced. A rate
/// change takes effect for the segments after the one that confirms it.
struct OutSegment {
    Bytes bytes;
    std::uint32_t rate = 0;
};

/// Seconds since 1970 of the host's local wall clock, counted as UTC.
using LocalClock = std::function<std::int64_t()>;

inline constexpr std::uint8_t kTextStart = 0x10;
inline constexpr std::uint8_t kTextAck = 0x06;

/// Refusal statuses of the simulated instrument.
enum Refusal : std::uint8_t {
    refUnknownCommand = 0xF1,
    refBadPayload = 0xF2,
    refNotThisModel = 0xF3,
    refNotRemote = 0xF4,
};

class ProtocolEngine {
public:
    /// state is changed in place; it must outlive the engine.
    ProtocolEngine(const SimConfig& config, InstrumentState& state, LocalClock clock);

    /// Consumes received bytes, one burst as the line delivered it; returns
    /// what to send, in order.
    std::vector<OutSegment> Feed(std::span<const std::uint8_t> in);
    /// The line went quiet (or the port was closed) in the middle of a
    /// request: forget the unfinished request, as the instrument's
    /// receive time-out does.
    void AbortPartial();
    /// True while a request is unfinished.
    bool HasPartial() const { return phase_ != Phase::Idle || !rawLine_.empty(); }
    /// True once after every change of the state that must be saved.
    bool TakeStateChanged();
    /// Events worth a log line, oldest first; clears them.
    std::vector<std::string> TakeLog();

    std::uint32_t LinkRate() const { return rate_; }
    bool RemoteMode() const { return remote_; }
    int RemoteTimeoutSeconds() const { return remoteTimeout_; }

private:
    enum class Phase { Idle, TextLine, TextSecondCr, Frame, SettingsData };

    struct Reply {
        enum class Form { Status, Short, Extended, AutoForm } form = Form::Status;
        std::uint8_t status = 0;
        Bytes data;
        int kind = 0;
    };

    void OnIdle(std::uint8_t b);
    void OnTextByte(std::uint8_t b);
    void OnSecondCr(std::uint8_t b);
    void OnFrameByte(std::uint8_t b);
    void OnSettingsByte(std::uint8_t b);
    void OnBootLine(const std::string& line);

    void HandleTextLine(const std::string& line);
    void FinishRateChange();
    std::string IdentityLine() const;
    std::string BootText() const;

    void HandleFrame();
    Reply Dispatch(int command, std::span<const std::uint8_t> payload);
    Reply ReadSettings(std::span<const std::uint8_t> payload);
    Reply WriteSettings(std::span<const std::uint8_t> payload);
    Reply DeleteAll(std::span<const std::uint8_t> payload);
    Reply Download(std::span<const std::uint8_t> payload);
    Reply Remote(bool on, std::span<const std::uint8_t> payload);
    Reply SetClock(std::span<const std::uint8_t> payload);
    Reply Structure(const std::uint8_t (&pair)[2], std::span<const std::uint8_t> payload);
    Reply Reading(std::span<const std::uint8_t> payload);
    Reply RemoteTimeout(std::span<const std::uint8_t> payload);
    void SendReply(int command, Reply reply);

    void Emit(Bytes bytes);
    void EmitText(const std::string& line);
    void Log(std::string text);
    void Changed() { changed_ = true; }

    const SimConfig& config_;
    InstrumentState& state_;
    LocalClock clock_;
    ObjectFactory factory_;

    Phase phase_ = Phase::Idle;
    std::string line_;             // text line being received
    std::string rawLine_;          // boot-loader line being received
    std::uint32_t pendingRate_ = 0;
    bool pendingRateValid_ = false;
    Bytes frame_;                  // binary request being received
    std::size_t frameLength_ = 0;
    std::size_t settingsExpected_ = 0;
    Bytes settingsIn_;
    std::size_t ignored_ = 0;      // stray bytes since the last request

    std::uint32_t rate_;
    int deafLeft_ = 0;             // bursts still to ignore after a rate change (fault)
    bool remote_ = false;
    int remoteTimeout_ = 0;
    bool changed_ = false;
    std::vector<OutSegment> out_;
    std::vector<std::string> log_;
};

}  // namespace sim
