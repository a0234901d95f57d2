/*
 * Checks the text CsvText writes for measurement objects against literal expected strings. The
 * fixture pins TZ, gives a CSonarkData list a fake owner, and AddObject fills it from a
 * RecordBuilder record with fixed raw values, so each test only picks the AppendObject flags, the
 * waveform and the grading table. The constants hold the header, column titles and data line those
 * values give, and tests join them or search the output for pieces. Separator, RawSamplesLine and
 * SamplesTable are checked on a list without an owner.
 */
#include "export/CsvText.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "base/Text.h"
#include "data/Grading.h"
#include "data/SonarkData.h"
#include "support/FakeDataOwner.h"
#include "support/RecordBuilder.h"

namespace {

using testsupport::RecordBuilder;

using Owner = testsupport::FakeDataOwner;

class CsvTextTest : public ::testing::Test {
protected:
    // The local date in kBasicLine depends on the zone, so the zone is fixed before any object is
    // built.
    void SetUp() override
    {
        // An unset TZ leaves savedTz_ empty, so TearDown can unset it again instead of writing an
        // empty value.
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "Europe/Zurich", 1);
        // tzset makes the C library reread TZ; without it the previous zone could stay in effect.
        tzset();
        // Attached before objects are added; ExtendedColumns changes the owner's flag and curves
        // before calling AddObject.
        list.SetOwner(&owner);
    }
    // Puts TZ back or removes it, then rereads it so later tests see the original zone.
    void TearDown() override
    {
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    // One object: ID 7, "Pillar A", 24.12.2014 13:05:09 local, Direct, 4000 m/s, 25.0 µs, 1.000 m.
    void AddObject(std::uint8_t version, std::vector<std::uint16_t> wave = {})
    {
        // Built from local fields in the pinned zone and stored as wall-clock seconds; the export
        // shows 13:05:09 as "13:5:9", with minutes and seconds unpadded.
        const auto local = DateTime::FromLocalFields({2014, 12, 24, 13, 5, 9});
        // Velocity 400000 shows as 4000 m/s, Time1 2500 as 25.0 µs, distance 100000 as 1.000 m,
        // calibration 2540 as 25.4 and offset -120 as -1.2 µs. The sampling rate of 2000 gives a
        // 0.5 µs interval. The sample count is taken from the wave, so the two agree.
        auto r = RecordBuilder().Version(version).Id(7).Type(4).Velocity(400000).Time1(2500).Distance(100000)
                     .CalTime(2540).CalOffset(-120).Stamp(DateTime::SecondsToWallClockAsUtc(local))
                     .SampleCount(static_cast<std::uint16_t>(wave.size())).Wave(wave).SamplingRate(2000).Build();
        r.block[40] = 1;   // gain 10x
        r.block[18] = 3;   // 500 V
        r.block[19] = 2;   // 54 kHz
        // The header lists these in another order (name, serial, software, hardware, signature)
        // and quotes the version-like ones.
        r.texts = {u"Sonark Lab", u"1.2.4", u"SN-7", u"HW1", u"09000001", u""};
        ASSERT_TRUE(list.AddFromDevice(std::vector{r}, amAppend, false));
        // The comment contains a semicolon, and the header writes it in double quotes, as
        // kBasicHeader shows.
        list.SetName(list.GetCount() - 1, u"Pillar A");
        list.SetComment(list.GetCount() - 1, u"north; face");
    }

    Owner owner;
    CSonarkData list;
    std::optional<std::string> savedTz_;
};

// The first object's header: file version, instrument block from the record's texts, quoted
// comment and the Measurement Data title, each line ending in CRLF.
const std::u16string kBasicHeader =
    u"SonarkLab Data File Version       \t\t\t'1.0.0.0'\r\n\r\n"
    u"Instrument Data\r\n"
    u"    Name                            \t\t\tSonark Lab\r\n"
    u"    Serial Number                   \t\t\tSN-7\r\n"
    u"    Software Version                \t\t\t'1.2.4'\r\n"
    u"    Hardware Revision               \t\t\t'HW1'\r\n"
    u"    Signature                       \t\t\t'09000001'\r\n\r\n"
    u"Comment\r\n    \"north; face\"\r\n\r\n"
    u"Measurement Data\r\n";

const std::u16string kBasicColumns =
    u"    ID                \tName              \tDate & Time       \tMeasurement Type  \tVelocity [m/s]    "
    u"\tTime 1 [µs]       \tTime 2 [µs]       \t Distance [m]     \tCrack Depth [m]   \tCorrection Factor "
    u"\tGain           \tAmplitude [V]     \tFrequency [kHz]     \tCalibration Time [µs] "
    u"\tCalibration Time Offset [µs] \tDensity [kg/m3] \tVelocity 2 [m/s] \tPoisson's Ratio \tE-Modulus [MPa] \r\n"
    u"    ------------------\t------------------\t------------------\t------------------\t------------------"
    u"\t------------------\t------------------\t------------------\t------------------\t------------------"
    u"\t---------------\t------------------\t--------------------\t----------------------"
    u"\t-----------------------------\t----------------\t-----------------\t----------------\t----------------\r\n";

// Each value is followed by a space and a tab. Unset fields print as zeros at their own precision.
// The line has no CRLF, so tests can append a grade field or samples.
const std::u16string kBasicLine =
    u"7  \tPillar A \t24.12.2014  13:5:9                     \tDirect \t4000 \t25.0 \t0.0 \t1.000 \t0.000 \t1.00 "
    u"\t10 \t500 \t54 \t25.4 \t-1.2 \t0.0 \t0 \t0.00 \t0.00";

TEST_F(CsvTextTest, BasicObjectWithoutSamples)
{
    AddObject(0x10);
    std::u16string text;
    CsvText::AppendObject(text, list, 0, false, true, true, true);
    // Both sides are compared as UTF-8, so a failure prints readable text including µ.
    EXPECT_EQ(Text::ToUtf8(text), Text::ToUtf8(kBasicHeader + u"\r\n" + kBasicColumns + kBasicLine + u"\r\n"));
}

TEST_F(CsvTextTest, SamplesFollowTheLineAndBreakAfterTenThousand)
{
    // 10002 samples on the 2048 zero line, two more than one curve line holds.
    std::vector<std::uint16_t> wave(10002, 2048);
    // A sample prints as (raw − 2048) × 100 / 2048 percent: (3072 − 2048) × 100 / 2048 = 50.0.
    wave[0] = 3072;  // +50 %
    // Samples 3 to 7 rise in steps of 50. Sample 3 gives 50 × 100 / 2048 ≈ 2.44, printed as 2.4.
    for (int k = 3; k <= 7; ++k) wave[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(2048 + 50 * (k - 2));
    AddObject(0x10, wave);
    list.GetObject(0)->measuredTime1 = 0;  // zero line 2048 (too few samples before the arrival)

    std::u16string single;
    CsvText::AppendObject(single, list, 0, false, false, true, true);
    // Everything after the data line, where single-line samples go.
    const std::u16string tail = single.substr(single.find(kBasicLine) + kBasicLine.size());
    // The arrival (sample 2, after 1.2 µs of pre-trigger) rises, so the samples keep their sign.
    EXPECT_TRUE(tail.starts_with(u" \t50.0  \t0.0  \t0.0  \t2.4  \t")) << Text::ToUtf8(tail.substr(0, 40));
    // All 10002 samples stay on the data line, ended by its one CRLF.
    EXPECT_EQ(std::count(tail.begin(), tail.end(), u'\n'), 1);

    std::u16string multi;
    CsvText::AppendObject(multi, list, 0, false, true, true, true);
    // 1 / 2000 kHz = 0.5 µs.
    EXPECT_NE(multi.find(u"Curve Data Sampling Interval (x-axis): \t 0.5 \t µs \t(2000kHz)\r\n"), std::u16string::npos);
    const auto curve = multi.find(u"Curve Data\r\n");
    ASSERT_NE(curve, std::u16string::npos);
    const std::u16string samples = multi.substr(curve);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), u'\n'), 3) << "title, 10000 samples, 2 samples";
}

TEST_F(CsvTextTest, FallingArrivalFlipsTheSign)
{
    std::vector<std::uint16_t> wave(20, 2048);
    wave[0] = 3072;
    // The arrival now falls, so every sample is flipped: 3072 prints -50.0 and 1998 prints 2.4.
    for (int k = 3; k <= 7; ++k) wave[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(2048 - 50 * (k - 2));
    AddObject(0x10, wave);
    list.GetObject(0)->measuredTime1 = 0;
    std::u16string text;
    CsvText::AppendObject(text, list, 0, false, false, true, true);
    const std::u16string tail = text.substr(text.find(kBasicLine) + kBasicLine.size());
    EXPECT_TRUE(tail.starts_with(u" \t-50.0  \t0.0  \t0.0  \t2.4  \t")) << Text::ToUtf8(tail.substr(0, 40));
}

TEST_F(CsvTextTest, HeaderOnlyForTheFirstWithoutMultiHeader)
{
    AddObject(0x10);
    AddObject(0x10);
    std::u16string text;
    // Object 1, written first with the last flag set, gets the header. Object 0, with that flag
    // cleared and the flag before it off, adds only its line, and both lines are identical.
    CsvText::AppendObject(text, list, 1, false, false, false, true);
    CsvText::AppendObject(text, list, 0, false, false, false, false);
    EXPECT_EQ(text, kBasicHeader + u"\r\n" + kBasicColumns + kBasicLine + u"\r\n" + kBasicLine + u"\r\n");
}

TEST_F(CsvTextTest, ExtendedColumns)
{
    owner.extended = true;
    TConvCurve lin;
    lin.type = ctPolynomial;
    // Only the third coefficient is nonzero, so the strength is 0.01 times the velocity.
    lin.coef = {0, 0, 0.01, 0};
    lin.name = u"Lin";
    owner.curves = {lin};
    AddObject(0x21);
    // Stored in tenths: -35 shows as -3.5 °C.
    list.GetObject(0)->temperature = -35;
    list.SetCurve(0, lin);  // 4000 m/s × 0.01 = 40.0
    std::u16string text;
    CsvText::AppendObject(text, list, 0, true, true, false, true);
    EXPECT_NE(text.find(u"\tAmbient Temperature [°C]  \tCompressive Strength [MPa]  \tConversion Curve  \tRebound Value  \tGain     \t"),
              std::u16string::npos);
    EXPECT_NE(text.find(u"\t------------------\t--------------------------\t----------------------------\t------------------\t---------------\t---------\t"),
              std::u16string::npos);
    // Temperature, strength, curve and "--" for the missing rebound value follow the correction
    // factor, and the gain column moves behind them.
    EXPECT_NE(text.find(u"\t1.00 \t-3.5 \t40.0 \tLin \t-- \t10 \t500 \t"), std::u16string::npos);
}

TEST_F(CsvTextTest, GradeColumnAfterTheLastValue)
{
    TGradingTable grading = Grading::DefaultTable();
    grading.enabled = false;  // the column names the band whether the views show grades or not
    const std::u16string gradeColumns = [] {
        std::u16string c = kBasicColumns;
        // "E-Modulus [MPa] " is 16 characters long, so the title goes right after it; the dashes
        // go before the row's closing CRLF.
        c.insert(c.find(u"E-Modulus [MPa] ") + 16, u"\tGrade             ");
        return c.insert(c.size() - 2, u"\t------------------");
    }();
    AddObject(0x10);
    std::u16string text;
    // The default table names the band of 4000 m/s "Good", written as one more field after
    // E-modulus.
    CsvText::AppendObject(text, list, 0, false, true, true, true, &grading);
    EXPECT_EQ(Text::ToUtf8(text),
              Text::ToUtf8(kBasicHeader + u"\r\n" + gradeColumns + kBasicLine + u" \tGood\r\n"));

    // Without a velocity the field is empty; samples follow the grade on the same line.
    AddObject(0x10, std::vector<std::uint16_t>(4, 2048));
    // With velocity 0 the grade field is empty but keeps its tab, and the four 2048 samples follow
    // as 0.0.
    list.GetObject(1)->velocity = 0;
    std::u16string second;
    CsvText::AppendObject(second, list, 1, false, false, true, false, &grading);
    EXPECT_TRUE(second.starts_with(u"7  \tPillar A ")) << "no header for a later object";
    EXPECT_NE(second.find(u"\t0.00 \t0.00 \t \t0.0  \t"), std::u16string::npos) << Text::ToUtf8(second);

    // With a custom table the band's own name; with none the text as before.
    TGradingTable custom;
    // One band from 3000 m/s, so 4000 m/s falls in it. Its name is written unquoted, semicolon and
    // all.
    custom.bands = {{u"Sound; dry", 3000, 0, 0, 0}};
    std::u16string named;
    CsvText::AppendObject(named, list, 0, false, false, false, false, &custom);
    EXPECT_EQ(named, kBasicLine + u" \tSound; dry\r\n");
    std::u16string none;
    // A null table leaves the grade field out entirely.
    CsvText::AppendObject(none, list, 0, false, false, false, false, nullptr);
    EXPECT_EQ(none, kBasicLine + u"\r\n");
}

TEST(CsvTextVariants, SeparatorRawAndTable)
{
    const auto& sep = CsvText::Separator();
    // 6 + 3 × 145 + 4 = 445 characters, the first six being three CRLF pairs.
    EXPECT_EQ(sep.size(), 6u + 3 * 145 + 4);
    EXPECT_TRUE(sep.starts_with(u"\r\n\r\n\r\n---"));

    CSonarkData list;
    auto a = RecordBuilder().Id(3).Wave({1, 2, 3}).Build();
    auto b = RecordBuilder().Id(4).Wave({9}).Build();
    ASSERT_TRUE(list.AddFromDevice(std::vector{a, b}, amAppend, false));
    EXPECT_EQ(CsvText::RawSamplesLine(list, 0), u"1\t2\t3\t\r\n");
    // One column per object in index order. Object 4 has one sample, so its cells in the later
    // rows are blank.
    EXPECT_EQ(CsvText::SamplesTable(list, {0, 1}),
              u"Object ID:   \t 3  \t 4\r\n----------------------\r\n"
              u"  \t 1  \t 9\r\n  \t 2  \t \r\n  \t 3  \t \r\n");
}

}  // namespace
