#pragma once
// 16-byte object identity in the usual GUID layout (32-16-16-8x8 bits).

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

struct TGuid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    /// A fresh random (version 4) GUID.
    static TGuid NewRandom();
    /// Parses "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", with or without the
    /// braces; anything else gives the all-zero GUID.
    static TGuid Parse(std::u16string_view text);

    bool IsZero() const { return *this == TGuid{}; }
    /// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case, 38 characters.
    std::u16string ToString() const;

    friend bool operator==(const TGuid&, const TGuid&) = default;
    friend auto operator<=>(const TGuid&, const TGuid&) = default;
};
