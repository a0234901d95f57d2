/*
 * Keeps one TSonarkObject, gives it defaults on construction and lets chained setters write single
 * fields into its block and settings byte arrays or replace its texts and waveform, so a test sets
 * only the fields it checks and the rest keep their defaults. Each setter writes at a fixed offset
 * through the ByteOrder helpers. Setters may come in any order, and the last write to an offset
 * wins. Build hands back the object as it stands.
 */
#pragma once
// Builds instrument records byte by byte at the driver's offsets, so tests
// check the decoding against the layout rather than against our own encoder.

#include <cstdint>
#include <string>

#include "base/ByteOrder.h"
#include "device/lab/SonarkObject.h"

namespace testsupport {

class RecordBuilder {
public:
    RecordBuilder()
    {
        // Index 2 is the slot that Serial replaces.
        r_.texts = {u"Sonark Lab+", u"2.3.0", u"SN-001", u"HW2", u"09000001", u""};
        // The defaults go through the same offsets that Version, Type, Correction and SamplingRate
        // write, so a test that calls one of them replaces exactly this default.
        r_.block[0] = 0x20;
        r_.block[1] = 4;
        Correction(100);
        ByteOrder::Put16(r_.settings.data() + 56, 2000);
    }
    RecordBuilder& Version(std::uint8_t v) { r_.block[0] = v; return *this; }
    RecordBuilder& Type(std::uint8_t t) { r_.block[1] = t; return *this; }
    RecordBuilder& Stamp(std::int64_t t) { ByteOrder::Put64(r_.block.data() + 2, static_cast<std::uint64_t>(t)); return *this; }
    RecordBuilder& Id(std::uint32_t id) { ByteOrder::Put32(r_.block.data() + 10, id); return *this; }
    RecordBuilder& Correction(std::uint16_t f) { ByteOrder::Put16(r_.block.data() + 14, f); return *this; }
    RecordBuilder& Distance(std::uint32_t d) { ByteOrder::Put32(r_.block.data() + 20, d); return *this; }
    RecordBuilder& Time1(std::uint32_t t) { ByteOrder::Put32(r_.block.data() + 28, t); return *this; }
    RecordBuilder& Time2(std::uint32_t t) { ByteOrder::Put32(r_.block.data() + 32, t); return *this; }
    RecordBuilder& Velocity(std::uint32_t v) { ByteOrder::Put32(r_.block.data() + 36, v); return *this; }
    RecordBuilder& FromVelocity(std::uint8_t f) { r_.block[41] = f; return *this; }
    // Signed values are cast to unsigned before writing, so a negative value is stored as its
    // two's-complement bits: CalOffset(-5) and Temperature(-5) store 0xFFFB.
    RecordBuilder& CalOffset(std::int16_t v) { ByteOrder::Put16(r_.block.data() + 42, static_cast<std::uint16_t>(v)); return *this; }
    RecordBuilder& SampleCount(std::uint16_t n) { ByteOrder::Put16(r_.block.data() + 48, n); return *this; }
    RecordBuilder& Polarity(std::uint8_t p) { r_.block[50] = p; return *this; }
    RecordBuilder& Temperature(std::int16_t t) { ByteOrder::Put16(r_.block.data() + 51, static_cast<std::uint16_t>(t)); return *this; }
    RecordBuilder& Strength(std::uint32_t s) { ByteOrder::Put32(r_.block.data() + 53, s); return *this; }
    // Offsets count from block byte 57, where the curve area starts: CurveByte(0, b) writes
    // block[57].
    RecordBuilder& CurveByte(std::size_t offset, std::uint8_t b) { r_.block[57 + offset] = b; return *this; }
    RecordBuilder& CurveName(const char* name)
    {
        // The name starts 38 bytes into the curve area, at block byte 95, so CurveName("AB")
        // writes the same bytes as CurveByte(38, 'A') and CurveByte(39, 'B'). The terminating zero
        // is not copied.
        for (std::size_t i = 0; name[i]; ++i) r_.block[57 + 38 + i] = static_cast<std::uint8_t>(name[i]);
        return *this;
    }
    RecordBuilder& Rebound(std::uint16_t r) { ByteOrder::Put16(r_.block.data() + 106, r); return *this; }
    // Overwrites the settings bytes 56 and 57 that the constructor set to 2000.
    RecordBuilder& SamplingRate(std::uint16_t k) { ByteOrder::Put16(r_.settings.data() + 56, k); return *this; }
    RecordBuilder& ZeroLevel(std::uint16_t z) { ByteOrder::Put16(r_.settings.data() + 59, z); return *this; }
    RecordBuilder& Units(std::uint8_t length, std::uint8_t strength) { r_.settings[40] = length; r_.settings[65] = strength; return *this; }
    RecordBuilder& CalTime(std::uint32_t t) { ByteOrder::Put32(r_.settings.data() + 28, t); return *this; }
    RecordBuilder& Serial(std::u16string s) { r_.texts[2] = std::move(s); return *this; }
    RecordBuilder& Wave(std::vector<std::uint16_t> w) { r_.waveform = std::move(w); return *this; }
    // The object is returned by value, so the builder can be changed further and built again for
    // the next record.
    TSonarkObject Build() const { return r_; }

private:
    TSonarkObject r_;
};

}  // namespace testsupport
