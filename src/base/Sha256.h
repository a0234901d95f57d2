#pragma once
// SHA-256 (FIPS 180-4), fed in pieces. Used to check a downloaded installer
// against the checksum published beside it before anything runs it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CSha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    CSha256();

    /// Adds bytes to the message. Not after Final.
    void Update(const void* data, std::size_t size);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    /// Pads the message and returns the digest; the object must not be fed afterwards.
    Digest Final();

    /// The digest of `bytes` in one call.
    static Digest Of(std::string_view bytes);
    /// 64 lower-case hexadecimal digits.
    static std::string ToHex(const Digest& digest);

private:
    void Block(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;  // message bytes so far
};
