/*
 * Each wider value is built from the narrower helpers, so every width uses the same
 * lowest-byte-first order whatever the host's byte order; floats travel as their 32-bit pattern.
 */
#pragma once
// Little-endian reads and writes on byte buffers. Callers check bounds; these
// helpers assume `p` points at enough bytes.

#include <cstdint>
#include <cstring>

namespace ByteOrder {

// The bytes 0x34, 0x12 give 0x1234; each byte is promoted to int before the shift.
inline std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t Get24(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16);
}
inline std::uint32_t Get32(const std::uint8_t* p) { return Get24(p) | (static_cast<std::uint32_t>(p[3]) << 24); }
inline std::uint64_t Get64(const std::uint8_t* p)
{
    return static_cast<std::uint64_t>(Get32(p)) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32);
}
// memcpy moves the bit pattern without breaking aliasing rules; PutFloat is the inverse.
inline float GetFloat(const std::uint8_t* p)
{
    const std::uint32_t bits = Get32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

inline void Put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(std::uint8_t* p, std::uint32_t v)
{
    Put16(p, static_cast<std::uint16_t>(v));
    Put16(p + 2, static_cast<std::uint16_t>(v >> 16));
}
inline void Put64(std::uint8_t* p, std::uint64_t v)
{
    Put32(p, static_cast<std::uint32_t>(v));
    Put32(p + 4, static_cast<std::uint32_t>(v >> 32));
}
inline void PutFloat(std::uint8_t* p, float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Put32(p, bits);
}

}  // namespace ByteOrder
