// How the archive packs an object: waveforms through differences and Rice
// codes, records in the project file's layout, and the digest that tells one
// revision from the next.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "support/ArchiveObjects.h"
#include "archive/ObjectCodec.h"
#include "archive/WaveformCodec.h"
#include "data/ProjectFile.h"
#include "streamio/MemoryStream.h"
#include "streamio/ZVArchive.h"

namespace {

using namespace Archive;
using archivetest::RecordBytes;

// Builds n samples of i*step cut to 16 bits, so a long ramp wraps. For example, Ramp(3000, 97)
// ends at 2999*97 = 290903, which is 28759 after the mask, and each wrap is one large drop between
// neighbours.
std::vector<std::uint16_t> Ramp(int n, int step)
{
    std::vector<std::uint16_t> v;
    for (int i = 0; i < n; ++i) v.push_back(static_cast<std::uint16_t>((i * step) & 0xFFFF));
    return v;
}

TEST(WaveformCodec, EveryWaveformComesBackSampleForSample)
{
    // The generator has a fixed seed, so every run packs the same noise and a failure can be
    // repeated.
    std::mt19937 random(7);
    std::vector<std::uint16_t> noise(2000);
    for (auto& s : noise) s = static_cast<std::uint16_t>(random() & 0xFFF);
    const struct {
        const char* what;
        std::vector<std::uint16_t> samples;
    } cases[] = {
        {"none", {}},
        {"one on the zero line", {2048}},
        {"one at each end", {0, 65535}},
        {"full swings", {0, 4095, 0, 4095, 65535, 0, 65535}},
        {"a flat line", std::vector<std::uint16_t>(2000, 2048)},
        {"a ramp over the 16-bit range", Ramp(3000, 97)},
        {"12-bit noise", noise},
        {"a burst", archivetest::Burst(2000, 3)},
    };
    for (const auto& c : cases) {
        const auto packed = PackWaveform(c.samples);
        // Even the empty waveform must pack to at least one byte, so a packed waveform is never
        // empty.
        ASSERT_FALSE(packed.empty()) << c.what;
        const auto back = UnpackWaveform(packed);
        // A refused unpack gives an empty result, so it is checked before it is dereferenced.
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(*back, c.samples) << c.what;
    }
}

TEST(WaveformCodec, AReceivedPulseTakesAFractionOfItsWords)
{
    const auto burst = archivetest::Burst(2000, 11);
    // This is the raw size in bytes, 2000 samples of two bytes or 4000, so the pulse must pack
    // below 1333 bytes. The flat-line bound is 250 bytes for one bit a sample, plus 80 bytes of
    // slack.
    const std::size_t words = burst.size() * sizeof(std::uint16_t);
    // A few counts of noise on a smooth pulse: a few bits a sample.
    EXPECT_LT(PackWaveform(burst).size(), words / 3);
    // A flat line: one bit a sample.
    EXPECT_LT(PackWaveform(std::vector<std::uint16_t>(2000, 2048)).size(), 2000u / 8 + 80);
    // Noise over all 12 bits stays within its 12 bits and a little.
    std::mt19937 random(3);
    std::vector<std::uint16_t> noise(2000);
    for (auto& s : noise) s = static_cast<std::uint16_t>(random() & 0xFFF);
    // 2000*15/8 = 3750 bytes, which is below 15 bits a sample against the 16 of raw storage.
    EXPECT_LT(PackWaveform(noise).size(), 2000u * 15 / 8);
}

TEST(WaveformCodec, DamagedBytesAreRefused)
{
    const auto packed = PackWaveform(archivetest::Burst(500, 1));
    auto otherLayout = packed;
    // The leading byte is overwritten here, and unpacking must refuse the result rather than read
    // the body under another layout.
    otherLayout[0] = 1;
    auto flipped = packed;
    // One byte flipped in the middle must be caught, not only a stream that runs out of bits.
    flipped[packed.size() / 2] ^= 0x5A;
    // Keeps the first half of the bytes.
    const std::vector<std::uint8_t> cut(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    // The leading byte alone, with no body after it.
    const std::vector<std::uint8_t> layoutOnly = {2};
    EXPECT_FALSE(UnpackWaveform({}));
    EXPECT_FALSE(UnpackWaveform(layoutOnly));
    EXPECT_FALSE(UnpackWaveform(otherLayout));
    EXPECT_FALSE(UnpackWaveform(flipped));
    EXPECT_FALSE(UnpackWaveform(cut));
    // More samples than the caller takes.
    EXPECT_FALSE(UnpackWaveform(packed, 499));
    // The second argument caps the sample count. The cap is inclusive: 500 samples pass a cap of
    // 500 and fail one of 499.
    EXPECT_TRUE(UnpackWaveform(packed, 500));
}

TEST(ObjectCodec, AnObjectComesBackAsAProjectFileKeepsIt)
{
    // The non-ASCII name checks that UTF-16 text survives the record layout.
    auto o = archivetest::MakeObject({.id = 9, .name = u"Säule ü", .comment = u"north", .strength = 352});
    o->version = CVersion(2, 3, 0, 0);  // the extended fields too
    o->temperature = -45;
    o->density = 2400.5;
    o->linkedGuid = TGuid::NewRandom();
    const SPackedObject packed = PackObject(*o);
    // The helper's object holds 600 samples.
    EXPECT_EQ(packed.sampleCount, 600);
    const auto back = UnpackObject(ProgramVersion(), packed.record, packed.waveform);
    ASSERT_TRUE(back);
    // The whole records are compared byte for byte, so every field must come back, the extended
    // ones included.
    EXPECT_EQ(RecordBytes(*back), RecordBytes(*o));
    // A sample count beyond the samples held keeps the samples held, as a project file does.
    o->sampleCount = 900;
    // The sample count is clamped to the 600 samples actually held.
    EXPECT_EQ(PackObject(*o).sampleCount, 600);
}

TEST(ObjectCodec, DamagedRecordsAreRefused)
{
    const auto o = archivetest::MakeObject({});
    const SPackedObject packed = PackObject(*o);
    auto cut = packed.record;
    // The record must have its exact length, so three bytes short is refused here and one byte
    // extra is refused below.
    cut.resize(cut.size() - 3);
    auto longer = packed.record;
    longer.push_back(0);
    auto otherLayout = packed.record;
    otherLayout[0] = 7;
    EXPECT_FALSE(UnpackObject(ProgramVersion(), cut, packed.waveform));
    EXPECT_FALSE(UnpackObject(ProgramVersion(), longer, packed.waveform));
    EXPECT_FALSE(UnpackObject(ProgramVersion(), otherLayout, packed.waveform));
    // A good record with no waveform is still refused.
    EXPECT_FALSE(UnpackObject(ProgramVersion(), packed.record, {}));
    EXPECT_FALSE(UnpackObject(ProgramVersion(), {}, packed.waveform));
    // With nothing damaged the unpack succeeds, so each refusal above comes from its damage.
    EXPECT_TRUE(UnpackObject(ProgramVersion(), packed.record, packed.waveform));
}

TEST(ObjectCodec, TheDigestChangesWithWhatMakesAMeasurementAndNothingElse)
{
    const auto base = archivetest::MakeObject({.id = 4, .element = u"Pier 3", .pointX = 100, .pointY = 200});
    // The digest is the content field of the packed object.
    const auto digest = [](const TObject& o) { return PackObject(o).content; };
    const CSha256::Digest original = digest(*base);
    const struct {
        const char* what;
        void (*edit)(TObject&);
        bool differs;
    } cases[] = {
        {"a moved Time 1", [](TObject& o) { o.time1 += 1; }, true},
        {"a new comment", [](TObject& o) { o.comment = u"x"; }, true},
        {"one sample", [](TObject& o) { o.waveform.Writable()[300] += 1; }, true},
        {"the element", [](TObject& o) { o.element = u"Pier 4"; }, true},
        {"the test point", [](TObject& o) { o.pointY += 1; }, true},
        {"no test point", [](TObject& o) { o.hasPoint = 0; }, true},
        {"a selection mark", [](TObject& o) { o.selected = 1; }, false},
        {"the changed mark", [](TObject& o) { o.changed = 1; }, false},
        {"the list position", [](TObject& o) { o.position = 7; }, false},
    };
    for (const auto& c : cases) {
        // Each edit gets a fresh copy of base, so edits never add up across cases.
        TObject edited = *base;
        c.edit(edited);
        // Edits to the measurement change the digest. The selection, changed mark and list
        // position must not change it.
        EXPECT_EQ(digest(edited) != original, c.differs) << c.what;
    }
}

}  // namespace
