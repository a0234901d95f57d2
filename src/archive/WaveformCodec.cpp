#include "archive/WaveformCodec.h"

#include <zlib.h>

#include <algorithm>
#include <bit>

#include "base/ByteOrder.h"

namespace Archive {
namespace {

constexpr std::uint8_t kLayout = 2;
constexpr int kZeroLine = 2048;
constexpr std::size_t kBlock = 32;
constexpr unsigned kKBits = 5;
constexpr unsigned kMaxK = 16;
constexpr unsigned kEscapeOnes = 32;  // this many ones: the number follows in full
constexpr unsigned kFullBits = 17;    // a folded 16-bit difference
constexpr std::size_t kCheckBytes = 4;  // CRC-32 of the samples, after the blocks

// Small differences of either sign as small numbers: 0, -1, 1, -2, 2 ...
// become 0, 1, 2, 3, 4 ... Without branches: noise changes sign at random.
std::uint32_t Folded(int difference)
{
    return static_cast<std::uint32_t>(difference) << 1 ^ static_cast<std::uint32_t>(difference >> 31);
}

int Unfolded(std::uint32_t folded)
{
    return static_cast<int>(folded >> 1 ^ (0u - (folded & 1)));
}

}  // namespace

std::uint32_t SamplesCrc(std::span<const std::uint16_t> samples)
{
    if (samples.empty()) return static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(samples.data()),
                                                static_cast<uInt>(2 * samples.size())));
    }
    std::vector<std::uint8_t> words(2 * samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) ByteOrder::Put16(words.data() + 2 * i, samples[i]);
    return static_cast<std::uint32_t>(crc32(0, words.data(), static_cast<uInt>(words.size())));
}

namespace {

// Bits into bytes, highest first, through a 64-bit accumulator that hands
// on four bytes at a time. The output has room for the worst case made
// beforehand, so that every call stores its four bytes and moves on by four
// or by nothing, without a branch: what noise makes of a branch costs more
// than the store.
class CBitWriter {
public:
    /// Appends to `out`, which gets room for `maxBits` more bits.
    CBitWriter(std::vector<std::uint8_t>& out, std::size_t maxBits) : out_(out), start_(out.size())
    {
        out_.resize(start_ + maxBits / 8 + 8);
        at_ = start_;
    }

    /// The low `bits` (at most 32) of `value`, which holds no other bits.
    void Put(std::uint32_t value, unsigned bits)
    {
        acc_ = acc_ << bits | value;
        used_ += bits;
        const unsigned full = used_ >> 5;  // 1 when 32 bits or more wait
        const auto word = static_cast<std::uint32_t>(acc_ >> (used_ - 32 * full));
        std::uint8_t* to = out_.data() + at_;
        to[0] = static_cast<std::uint8_t>(word >> 24);
        to[1] = static_cast<std::uint8_t>(word >> 16);
        to[2] = static_cast<std::uint8_t>(word >> 8);
        to[3] = static_cast<std::uint8_t>(word);
        at_ += 4 * full;
        used_ -= 32 * full;
    }
    /// The bits left, the last byte filled with zeros; the output ends there.
    void Finish()
    {
        while (used_ >= 8) {
            used_ -= 8;
            out_[at_++] = static_cast<std::uint8_t>(acc_ >> used_);
        }
        if (used_ > 0) out_[at_++] = static_cast<std::uint8_t>(acc_ << (8 - used_));
        used_ = 0;
        out_.resize(at_);
    }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t start_;
    std::size_t at_ = 0;
    std::uint64_t acc_ = 0;
    unsigned used_ = 0;  // bits in acc_ not yet handed on; below 32 between calls
};

// Bits out of bytes, highest first; reading past the end is noted, not done.
class CBitReader {
public:
    explicit CBitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes), total_(8 * bytes.size()) {}

    /// The next 64 bits (zeros past the end), without taking them.
    std::uint64_t Peek64() const
    {
        const std::size_t first = at_ / 8;
        const unsigned skip = at_ % 8;
        std::uint64_t high = 0;
        for (std::size_t i = 0; i < 8; ++i) high = high << 8 | (first + i < bytes_.size() ? bytes_[first + i] : 0);
        if (skip == 0) return high;
        const std::uint8_t next = first + 8 < bytes_.size() ? bytes_[first + 8] : 0;
        return high << skip | next >> (8 - skip);
    }
    /// Takes `bits` bits; false past the end.
    bool Skip(unsigned bits)
    {
        at_ += bits;
        return at_ <= total_;
    }
    /// The bits not taken.
    std::size_t Left() const { return at_ <= total_ ? total_ - at_ : 0; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t total_;
    std::size_t at_ = 0;  // in bits
};

unsigned Cost(const std::uint32_t* u, std::size_t n, unsigned k)
{
    unsigned bits = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t q = u[i] >> k;
        bits += q < kEscapeOnes ? static_cast<unsigned>(q) + 1 + k : kEscapeOnes + kFullBits;
    }
    return bits;
}

// The k of a block: near the width of its mean, the cheapest of three.
unsigned ChooseK(const std::uint32_t* u, std::size_t n)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += u[i];
    const std::uint64_t mean = sum / n;
    const unsigned guess = mean > 0 ? static_cast<unsigned>(std::bit_width(mean)) - 1 : 0;
    unsigned best = std::min(guess, kMaxK);
    unsigned bestCost = Cost(u, n, best);
    for (const unsigned k : {best + 1, best > 0 ? best - 1 : best}) {
        if (k > kMaxK) continue;
        const unsigned c = Cost(u, n, k);
        if (c < bestCost) {
            best = k;
            bestCost = c;
        }
    }
    return best;
}

}  // namespace

std::vector<std::uint8_t> PackWaveform(std::span<const std::uint16_t> samples)
{
    // First the folded differences and each block's k with its cost, so
    // that the output is sized once, exactly.
    thread_local std::vector<std::uint32_t> folded;
    thread_local std::vector<std::uint8_t> ks;
    folded.resize(samples.size());
    const std::size_t blocks = (samples.size() + kBlock - 1) / kBlock;
    ks.resize(blocks);
    int previous = kZeroLine;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        folded[i] = Folded(static_cast<int>(samples[i]) - previous);
        previous = samples[i];
    }
    std::size_t bitCount = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t first = b * kBlock;
        const std::size_t n = std::min(kBlock, samples.size() - first);
        const unsigned k = ChooseK(folded.data() + first, n);
        ks[b] = static_cast<std::uint8_t>(k);
        bitCount += kKBits + Cost(folded.data() + first, n, k);
    }

    std::vector<std::uint8_t> packed{kLayout};
    for (std::size_t n = samples.size();; n >>= 7) {
        packed.push_back(static_cast<std::uint8_t>((n & 0x7F) | (n >= 0x80 ? 0x80 : 0)));
        if (n < 0x80) break;
    }
    packed.reserve(packed.size() + bitCount / 8 + 8 + kCheckBytes);
    CBitWriter bits(packed, bitCount);
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t first = b * kBlock;
        const std::size_t n = std::min(kBlock, samples.size() - first);
        const unsigned k = ks[b];
        bits.Put(k, kKBits);
        const std::uint32_t lowMask = (1u << k) - 1;
        for (std::size_t i = first; i < first + n; ++i) {
            const std::uint32_t q = folded[i] >> k;
            if (q < kEscapeOnes - k) {
                // q ones, the ending zero and the k low bits in one go (at most 32 bits).
                bits.Put(((1u << q) - 1) << (k + 1) | (folded[i] & lowMask), q + 1 + k);
            } else if (q < kEscapeOnes) {
                bits.Put((1u << q) - 1, q);
                bits.Put(folded[i] & lowMask, k + 1);
            } else {
                bits.Put(0xFFFFFFFFu, kEscapeOnes);
                bits.Put(folded[i], kFullBits);
            }
        }
    }
    bits.Finish();
    std::uint8_t check[kCheckBytes];
    ByteOrder::Put32(check, SamplesCrc(samples));
    packed.insert(packed.end(), check, check + kCheckBytes);
    return packed;
}

std::optional<std::vector<std::uint16_t>> UnpackWaveform(std::span<const std::uint8_t> packed, std::size_t maxSamples)
{
    if (packed.size() < 2 + kCheckBytes || packed[0] != kLayout) return std::nullopt;
    std::size_t count = 0;
    std::size_t at = 1;
    for (unsigned shift = 0;; shift += 7) {
        if (at >= packed.size() || shift > 21) return std::nullopt;
        count |= static_cast<std::size_t>(packed[at] & 0x7F) << shift;
        if ((packed[at++] & 0x80) == 0) break;
    }
    if (count > maxSamples || packed.size() < at + kCheckBytes) return std::nullopt;
    const std::span<const std::uint8_t> body = packed.subspan(at, packed.size() - at - kCheckBytes);
    CBitReader bits(body);
    std::vector<std::uint16_t> samples;
    samples.reserve(count);
    int previous = kZeroLine;
    unsigned k = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % kBlock == 0) {
            k = static_cast<unsigned>(bits.Peek64() >> (64 - kKBits));
            if (k > kMaxK || !bits.Skip(kKBits)) return std::nullopt;
        }
        const std::uint64_t next = bits.Peek64();
        const auto ones = static_cast<unsigned>(std::countl_one(next));
        std::uint32_t folded = 0;
        if (ones >= kEscapeOnes) {
            folded = static_cast<std::uint32_t>(next >> (64 - kEscapeOnes - kFullBits)) & ((1u << kFullBits) - 1);
            if (!bits.Skip(kEscapeOnes + kFullBits)) return std::nullopt;
        } else {
            const std::uint32_t low =
                k == 0 ? 0 : static_cast<std::uint32_t>(next << (ones + 1) >> (64 - k));
            folded = static_cast<std::uint32_t>(ones) << k | low;
            if (!bits.Skip(ones + 1 + k)) return std::nullopt;
        }
        const int sample = previous + Unfolded(folded);
        if (sample < 0 || sample > 0xFFFF) return std::nullopt;
        samples.push_back(static_cast<std::uint16_t>(sample));
        previous = sample;
    }
    // Only the padding of the last byte may be left.
    if (bits.Left() >= 8) return std::nullopt;
    if (ByteOrder::Get32(packed.data() + packed.size() - kCheckBytes) != SamplesCrc(samples)) return std::nullopt;
    return samples;
}

}  // namespace Archive
