#pragma once
// CVersion: a version number A.B.C.D, 16 bits per part, compared as one
// unsigned 64-bit number. Used for program, firmware, object data and curve
// record versions; its text form is both written to files and read from
// file names and server texts.

#include <cstdint>
#include <string>
#include <string_view>

class CVersion {
public:
    CVersion() = default;
    /// Each part is taken modulo 65536.
    CVersion(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d);
    /// Parses a version text; unparsable or out-of-range text gives 0.
    explicit CVersion(std::u16string_view text);
    virtual ~CVersion() = default;
    CVersion(const CVersion&) = default;
    CVersion& operator=(const CVersion&) = default;

    static CVersion FromRaw(std::uint64_t raw);
    std::uint64_t Raw() const { return value_; }
    bool IsZero() const { return value_ == 0; }

    /// Part i: 0 = A (major) ... 3 = D (revision); any other i gives 0.
    std::uint16_t GetPart(int i) const;

    /// kind 2: "upper32.lower32"; 3: "A.B.C"; 4: "A.B.C.D"; other: the whole number.
    std::u16string ToString(int kind) const;

    friend bool operator==(const CVersion& l, const CVersion& r) { return l.value_ == r.value_; }
    friend auto operator<=>(const CVersion& l, const CVersion& r) { return l.value_ <=> r.value_; }

private:
    std::uint64_t value_ = 0;
};
