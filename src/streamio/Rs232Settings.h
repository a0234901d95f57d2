#pragma once
// The serial settings record of a CRs232Stream and its codes.

#include <cstdint>

namespace StreamIO {

inline constexpr std::uint32_t kRs232SettingsTag = 0xA500;

/// Parity codes of the record (the system's own codes differ: there 1 is odd).
enum NParity : std::uint32_t {
    parityNone = 0,
    parityEven = 1,
    parityOdd = 2,
    parityMark = 3,
    paritySpace = 4,
};

/// Stop-bit codes.
enum NStopBits : std::uint8_t {
    stopOne = 0,
    stopOneAndHalf = 1,
    stopTwo = 2,
};

/// Handshake flags.
enum NHandshake : std::uint8_t {
    hsXonXoff = 0x1,
    hsDtrDsr = 0x2,
    hsRtsCts = 0x4,
    hsRtsOff = 0x8,   // RTS held off
};

struct SRs232Settings {
    std::uint32_t tag = kRs232SettingsTag;   // any other value: OpenPort fails with 87
    std::uint32_t baudRate = 9600;
    std::uint8_t dataBits = 8;
    std::uint32_t parity = parityNone;
    std::uint8_t stopBits = stopOne;
    std::uint8_t handshake = 0;
    std::uint16_t receiveQueue = 1024;   // bytes; 0xFFFF when larger
    std::uint16_t transmitQueue = 256;
    std::int32_t readTimeout = 500;      // milliseconds, -1 = no limit
    std::int32_t writeTimeout = 10;

    bool operator==(const SRs232Settings&) const = default;
};

}  // namespace StreamIO
