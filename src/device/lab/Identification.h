#pragma once
// The instrument's identification text "type;hardware;serial;signature;
// firmware[;extra]" and its checks. Pure functions.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "device/lab/SonarkObject.h"

namespace Device {

/// The six identity texts, indexed by NIdentityText (type name, firmware
/// version, serial number, hardware revision, signature, extra text).
using TIdentity = std::array<std::u16string, 6>;

/// Splits an identification text into the identity. Every ";;" becomes
/// ";-;" first, so that an empty field keeps its place as "-"; then the text
/// is split at ";" with leading and repeated separators skipped. Needs five
/// fields (the sixth, the extra text, may be missing; more are ignored).
std::optional<TIdentity> ParseIdentification(std::u16string_view text);

/// A signature: up to eight hexadecimal digits, "0x" allowed in front.
std::optional<std::uint32_t> ParseSignature(std::u16string_view text);

/// Type name, firmware version, serial number, hardware revision and
/// signature present, and the signature's top byte equal to `family`.
bool IsValidIdentity(const TIdentity& identity, std::uint8_t family);

}  // namespace Device
