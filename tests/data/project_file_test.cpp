// Project file layout: the golden files of tests/data/golden (written by an
// independent Python writer) are read field by field, and files written by
// our writer are read back both by our reader and by the independent Python
// reader tests/data/golden/read_project.py.

#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/CurveBuilder.h"

#include "base/Text.h"
#include "data/ProjectFile.h"
#include "data/SonarkData.h"
#include "data/TestPoint.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"
#include "streamio/RamStream.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"
#include "support/TempDir.h"

using namespace std::string_literals;
using StreamIO::CFileException;
using StreamIO::CZVArchive;

namespace {

// Ends in a slash, so golden file names are appended directly; SONARK_TEST_DATA must expand to a
// string literal at compile time.
const std::string kGoldenDir = std::string(SONARK_TEST_DATA) + "/golden/";
const CVersion kCurrent(2, 4, 4, 0);

// ------------------------------------------------------------- golden values
// The values make_golden.py writes; keep the two in step.

using testsupport::MakeCurve;

// Polynomial curve, used both as BaseObject's own curve and as the first project curve; its
// coefficients include a negative value, so a sign lost in writing would show in the bit-for-bit
// comparison.
TConvCurve StdCurve() { return MakeCurve(u"Std conc", ctPolynomial, {0.0, 0.0, 0.01, -5.5}, 2500, 5500); }
TConvCurve ExpCurve() { return MakeCurve(u"Exp-1", ctExponential, {1.25, 0.0008, 0.0, 0.0}, 3000, 5000); }

// Puts every stored field at a value that differs from a fresh object's, so a field the reader or
// writer skips shows up as a mismatch. Version 2.1 is at least 2.0, so the extended group is
// written for it and every golden variant starts from it.
TObject BaseObject()
{
    TObject o;
    o.version = CVersion(2, 1, 0, 0);
    o.deviceName = u"Sonark Lab+";
    o.serialNumber = u"SL-00421";
    o.softwareVersion = u"2.3.1";
    o.hardwareRevision = u"C";
    o.signature = u"Prüfstelle µ";
    o.objectId = 17;
    o.comment = u"Pier 3, north face";
    o.name = u"Obj ü 1";
    o.dateTime = 1700000000;
    // The factor is in hundredths, as GoldenA's 105 for 1.05 shows: 100 stores the velocity
    // unchanged, like the 400950 row of kVelocityCases.
    o.correctionFactor = 100;
    o.crackDepth = 12345;
    o.gain = 3;
    o.distance = 150000;
    o.measurementType = mtDirect;
    o.probeFrequency = 2;
    o.velocity = 401000;
    o.measuredTime1 = 37406;
    o.time1 = 37400;
    o.time2 = 41000;
    o.pulseAmplitude = 2;
    o.pulseLength = 25;
    o.unitSystem = 0;
    o.distanceFromVelocity = 0;
    o.calibrationTime = 2612;
    o.calibrationOffset = -12;
    o.actualAmplitude = 500;
    o.actualGain = 40;
    // Eight samples, matched by sampleCount below; the writer stores only min(sampleCount, samples
    // held), so the two must agree for the object to read back unchanged.
    o.waveform = {2048, 2100, 4095, 0, 1, 2047, 3000, 2048};
    o.sampleCount = 8;
    o.samplingRate = 2000;
    // A negative value in the signed 16-bit field, so a reader that takes it as unsigned reads
    // 65535 and fails the comparison.
    o.reserved = -1;
    o.expanded = 1;
    // The clash tests build existing lists from GoldenA, so this GUID is the one they expect to
    // find replaced.
    o.guid = TGuid::Parse(u"{0123ABCD-4567-89AB-CDEF-0123456789AB}");
    o.zeroLevel = 2050;
    o.risingFirstArrival = 1;
    o.temperature = -35;
    o.compressiveStrength = 385;
    o.strengthUnit = 2;
    o.curve = StdCurve();
    o.reboundValue = 355;
    o.inSummary = 1;
    // These four doubles are compared through Bits, so the writer must store the exact IEEE
    // pattern, not a rounded decimal.
    o.poissonsRatio = 0.21;
    o.eModulus = 31000.5;
    o.density = 2400.0;
    o.velocity2 = 3850.25;
    o.time2Off = 0;
    // The clash test checks that this link survives unchanged even when the object's own GUID is
    // replaced on reading.
    o.linkedGuid = TGuid::Parse(u"{FEDCBA98-7654-3210-0123-456789ABCDEF}");
    o.eModulusUnit = 3;
    // Kept off the "kg/m3" that basic objects read with, so
    // ExtendedFieldsOfBasicObjectsAreNotStored can tell it was really written.
    o.densityUnit = u"lb/ft3";
    return o;
}

// Correction factor 1.05: memory holds 4.01 m/s, the file the corrected 421.
TObject GoldenA()
{
    // GoldenA's GUID is the one put into existing lists to force a clash on reading
    // current_extended.zvl.
    TObject o = BaseObject();
    o.correctionFactor = 105;
    o.velocity = 401;
    return o;
}

TObject GoldenB()
{
    // GoldenB's later items (the four doubles, time2Off, linkedGuid, units) already hold what
    // AsReadFrom supplies for writers before 2.3. For an older writer only calibrationTime
    // changes, since B's inSummary is already 0.
    TObject o = BaseObject();
    o.objectId = 18;
    o.name = u"B";
    o.comment = u"";
    o.dateTime = 1700000600;
    o.velocity = 400950;
    o.waveform.clear();
    o.sampleCount = 0;
    o.expanded = 0;
    // A positive reserved value, the counterpart of BaseObject's -1, so both signs of the field
    // are covered by the golden files.
    o.reserved = 0x1234;
    o.guid = TGuid::Parse(u"{11111111-2222-3333-4444-555555555555}");
    o.risingFirstArrival = 0;
    o.temperature = 215;
    o.strengthUnit = 0;
    o.curve = TConvCurve{};
    o.reboundValue = 0;
    o.inSummary = 0;
    o.time2Off = 1;
    o.linkedGuid = TGuid{};
    // The chained assignment gives all four the positive zero, whose bit pattern is all zeros;
    // density = -0.0 in RichObjects is the case that differs.
    o.poissonsRatio = o.eModulus = o.density = o.velocity2 = 0.0;
    o.eModulusUnit = 0;
    o.densityUnit = u"kg/m3";
    return o;
}

TObject GoldenC()
{
    TObject o = BaseObject();
    o.objectId = 19;
    o.name = u"C edited";
    o.curve = ExpCurve();
    o.measurementType = mtSurface;
    o.guid = TGuid::Parse(u"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
    o.calibrationOffset = 300;
    o.waveform.clear();
    // Steps of 16 from 0 while below 4096 give 0, 16, …, 4080: 256 samples. The last increment
    // gives 4096, which still fits the uint16_t, so the loop ends.
    for (std::uint16_t s = 0; s < 4096; s += 16) o.waveform.push_back(s);
    // 256 here, so count and samples agree.
    o.sampleCount = static_cast<std::uint16_t>(o.waveform.size());
    // The file holds 2, 2, 2 and 7: read as "non-zero" and "equals 1".
    o.expanded = 1;
    o.risingFirstArrival = 0;
    o.inSummary = 0;
    o.time2Off = 1;
    return o;
}

// A basic object: the file has no extended group, so those fields keep the
// initial values of a fresh object.
TObject GoldenBasic(CVersion version, std::uint32_t id, std::u16string name, std::vector<std::uint16_t> wave,
                    const char16_t* guid)
{
    // Starting from BaseObject keeps the values of the items every object writes. The lines after
    // it reset the device name, waveform, GUID and each item of the extended group and later
    // groups to what a basic object reads back with.
    TObject o = BaseObject();
    o.version = version;
    o.objectId = id;
    o.name = std::move(name);
    o.deviceName = u"Sonark Lab";
    o.waveform.assign(wave.begin(), wave.end());
    o.sampleCount = static_cast<std::uint16_t>(o.waveform.size());
    o.guid = TGuid::Parse(guid);
    o.zeroLevel = 0;
    o.risingFirstArrival = 0;
    o.temperature = 0;
    o.compressiveStrength = 0;
    o.strengthUnit = 0;
    o.curve = TConvCurve{};
    o.reboundValue = 0;
    o.inSummary = 0;
    o.time2Off = 1;
    o.linkedGuid = TGuid{};
    o.poissonsRatio = o.eModulus = o.density = o.velocity2 = 0.0;
    o.eModulusUnit = 0;
    o.densityUnit = u"kg/m3";
    return o;
}

// What a reader fills in for the items an older writer did not write.
TObject AsReadFrom(TObject o, const CVersion& writer)
{
    // Writers before 2.3 did not write the calibration time or the 2.3 items, so the reader puts
    // in fixed values. Traced: v2290 (2.2.9) takes only this branch; v2000 also takes the next one
    // and gets inSummary 0.
    if (writer < CVersion(2, 3, 0, 0)) {
        o.calibrationTime = 2540;
        o.poissonsRatio = o.eModulus = o.density = o.velocity2 = 0.0;
        o.time2Off = 1;
        o.linkedGuid = TGuid{};
        o.eModulusUnit = 0;
        o.densityUnit = u"kg/m3";
    }
    if (writer < CVersion(2, 1, 0, 0)) o.inSummary = 0;
    return o;
}

// ------------------------------------------------------------- comparisons

std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }

// The curve's stored items; the four coefficients go through Bits, so the sign of a zero or a NaN
// counts as a difference.
void ExpectCurveEqual(const TConvCurve& want, const TConvCurve& got)
{
    EXPECT_EQ(want.version, got.version);
    EXPECT_EQ(want.type, got.type);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(Bits(want.coef[k]), Bits(got.coef[k])) << "coef " << k;
    EXPECT_EQ(want.vMin, got.vMin);
    EXPECT_EQ(want.vMax, got.vMax);
    EXPECT_EQ(want.name, got.name);
}

// Every stored field; doubles bit for bit.
void ExpectStoredFieldsEqual(const TObject& want, const TObject& got)
{
    // position, selected, changed and infoReserved are left out because they are not stored;
    // ExpectFreshlyRead checks them instead.
    EXPECT_EQ(want.version, got.version);
    EXPECT_EQ(want.deviceName, got.deviceName);
    EXPECT_EQ(want.serialNumber, got.serialNumber);
    EXPECT_EQ(want.softwareVersion, got.softwareVersion);
    EXPECT_EQ(want.hardwareRevision, got.hardwareRevision);
    EXPECT_EQ(want.signature, got.signature);
    EXPECT_EQ(want.objectId, got.objectId);
    EXPECT_EQ(want.comment, got.comment);
    EXPECT_EQ(want.name, got.name);
    EXPECT_EQ(want.dateTime, got.dateTime);
    EXPECT_EQ(want.correctionFactor, got.correctionFactor);
    EXPECT_EQ(want.crackDepth, got.crackDepth);
    EXPECT_EQ(want.gain, got.gain);
    EXPECT_EQ(want.distance, got.distance);
    EXPECT_EQ(want.measurementType, got.measurementType);
    EXPECT_EQ(want.probeFrequency, got.probeFrequency);
    EXPECT_EQ(want.velocity, got.velocity);
    EXPECT_EQ(want.measuredTime1, got.measuredTime1);
    EXPECT_EQ(want.time1, got.time1);
    EXPECT_EQ(want.time2, got.time2);
    EXPECT_EQ(want.pulseAmplitude, got.pulseAmplitude);
    EXPECT_EQ(want.pulseLength, got.pulseLength);
    EXPECT_EQ(want.unitSystem, got.unitSystem);
    EXPECT_EQ(want.distanceFromVelocity, got.distanceFromVelocity);
    EXPECT_EQ(want.calibrationTime, got.calibrationTime);
    EXPECT_EQ(want.calibrationOffset, got.calibrationOffset);
    EXPECT_EQ(want.actualAmplitude, got.actualAmplitude);
    EXPECT_EQ(want.actualGain, got.actualGain);
    EXPECT_EQ(want.sampleCount, got.sampleCount);
    EXPECT_EQ(want.waveform, got.waveform);
    EXPECT_EQ(want.samplingRate, got.samplingRate);
    EXPECT_EQ(want.reserved, got.reserved);
    EXPECT_EQ(want.expanded, got.expanded);
    EXPECT_EQ(want.guid, got.guid);
    EXPECT_EQ(want.zeroLevel, got.zeroLevel);
    EXPECT_EQ(want.risingFirstArrival, got.risingFirstArrival);
    EXPECT_EQ(want.temperature, got.temperature);
    EXPECT_EQ(want.compressiveStrength, got.compressiveStrength);
    EXPECT_EQ(want.strengthUnit, got.strengthUnit);
    {
        // Scoped to this block, so only a curve mismatch is labelled with the trace.
        SCOPED_TRACE("object curve");
        ExpectCurveEqual(want.curve, got.curve);
    }
    EXPECT_EQ(want.reboundValue, got.reboundValue);
    EXPECT_EQ(want.inSummary, got.inSummary);
    EXPECT_EQ(Bits(want.poissonsRatio), Bits(got.poissonsRatio));
    EXPECT_EQ(Bits(want.eModulus), Bits(got.eModulus));
    EXPECT_EQ(Bits(want.density), Bits(got.density));
    EXPECT_EQ(Bits(want.velocity2), Bits(got.velocity2));
    EXPECT_EQ(want.time2Off, got.time2Off);
    EXPECT_EQ(want.linkedGuid, got.linkedGuid);
    EXPECT_EQ(want.eModulusUnit, got.eModulusUnit);
    EXPECT_EQ(want.densityUnit, got.densityUnit);
}

// The fields that are not stored read back the same way for every object read.
void ExpectFreshlyRead(const TObject& got, bool selected)
{
    // A read object has no position (-1), always counts as changed, and has empty infoReserved,
    // whatever the source list held in those fields.
    EXPECT_EQ(got.position, -1);
    EXPECT_EQ(got.selected, selected ? 1 : 0);
    EXPECT_EQ(got.changed, 1);
    EXPECT_TRUE(got.infoReserved.empty());
}

void ExpectList(const std::vector<TObject>& want, const CSonarkData& got, bool selected)
{
    // On a count mismatch ASSERT_EQ returns from this helper only, which stops At(i) from indexing
    // past either list; the calling test goes on.
    ASSERT_EQ(static_cast<int>(want.size()), got.GetCount());
    for (int i = 0; i < got.GetCount(); ++i) {
        SCOPED_TRACE("object " + std::to_string(i));
        ExpectStoredFieldsEqual(want[static_cast<std::size_t>(i)], got.At(i));
        ExpectFreshlyRead(got.At(i), selected);
    }
}

// A missing file gives an empty vector rather than an exception, since the stream iterators of a
// failed ifstream compare equal at once.
std::vector<char> ReadBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Fill(CSonarkData& list, const std::vector<TObject>& objects)
{
    // Each object is copied into a new heap object that the list then owns, so later edits to the
    // list leave the caller's vector unchanged.
    for (const auto& o : objects) list.Append(std::make_unique<TObject>(o));
}

// ------------------------------------------------------------- reading and writing

class ProjectFileTest : public ::testing::Test {
protected:
    // Every test opens its archives after InitStreams, and CloseAllStreams runs even when an
    // assertion ended the test early.
    void SetUp() override { StreamIO::InitStreams(); }
    void TearDown() override { StreamIO::CloseAllStreams(); }

    // Existing lists are what the read objects are checked against for GUID clashes and initial
    // selection. A CFileException thrown by ReadProject passes to the caller, and the half-filled
    // image is freed when the unique_ptr unwinds.
    std::unique_ptr<SProjectImage> ReadFile(const std::u16string& path, const CSonarkData& existingOriginal,
                                            const CSonarkData& existingObjects)
    {
        auto image = std::make_unique<SProjectImage>();
        CZVArchive ar(path, CZVArchive::modeLoad, 1024);
        ReadProject(ar, existingOriginal, existingObjects, *image);
        return image;
    }
    // Passing none_ for both lists means nothing can clash: GUIDs stay as stored and every object
    // reads unselected.
    std::unique_ptr<SProjectImage> ReadGolden(const std::string& name)
    {
        return ReadFile(Text::FromUtf8(kGoldenDir + name), none_, none_);
    }
    // Here the existing list is given as the objects list only; the original list is always
    // checked against the empty none_.
    std::unique_ptr<SProjectImage> ReadGolden(const std::string& name, const CSonarkData& existingObjects)
    {
        return ReadFile(Text::FromUtf8(kGoldenDir + name), none_, existingObjects);
    }

    // The archive is closed before it goes out of scope, so the file is complete before any test
    // reads its bytes or hands it to the Python reader.
    void WriteFile(const std::u16string& path, const SProjectSource& source)
    {
        CZVArchive ar(path, CZVArchive::modeStore, 1024);
        WriteProject(ar, source);
        ar.Close();
    }

    // Writes and reads back through a file of the temporary folder.
    std::unique_ptr<SProjectImage> RoundTrip(const SProjectSource& source)
    {
        // The same file name every time: each RoundTrip overwrites the previous one.
        const std::u16string path = dir_.File("round.zvl");
        WriteFile(path, source);
        return ReadFile(path, none_, none_);
    }

    testsupport::TempDir dir_;
    // An empty list that is never changed, used wherever a read must not see existing objects.
    const CSonarkData none_;
};

// One golden file and what reading it must give. kind is 2 for the extended projects and 0 for the
// basic one, and the two sort fields are the sort modes stored with each list.
struct SGoldenCase {
    const char* file;
    CVersion writer;
    std::uint16_t kind;
    bool hasOriginal;
    std::vector<TObject> original;
    std::uint8_t originalSort;
    std::vector<TObject> objects;
    std::uint8_t objectsSort;
    std::vector<TConvCurve> curves;
};

std::vector<SGoldenCase> GoldenCases()
{
    const TObject a = GoldenA(), b = GoldenB(), c = GoldenC();
    const auto from = [](const TObject& o, CVersion w) { return AsReadFrom(o, w); };
    const CVersion v2300(2, 3, 0, 0), v2290(2, 2, 9, 0), v2000(2, 0, 0, 0);
    // Covers two pre-2.0 versions and an all-default CVersion, with 8, 3 and 0 samples; the same
    // list is expected as both original and objects.
    const std::vector<TObject> basic = {
        GoldenBasic(CVersion(1, 2, 0, 0), 5, u"basic one", {2048, 2100, 4095, 0, 1, 2047, 3000, 2048},
                    u"{00000005-0000-0000-0000-0000000000A5}"),
        GoldenBasic(CVersion(1, 0, 0, 0), 6, u"basic two", {1, 2, 3}, u"{00000006-0000-0000-0000-0000000000A6}"),
        GoldenBasic(CVersion(), 7, u"no version", {}, u"{00000007-0000-0000-0000-0000000000A7}"),
    };
    return {
        {"current_extended.zvl", kCurrent, 2, true, {a, b}, 0, {a, b, c}, 3, {StdCurve(), ExpCurve()}},
        {"v2300.zvl", v2300, 2, false, {}, 0, {a, b}, 1, {StdCurve()}},
        {"v2290.zvl", v2290, 2, true, {from(a, v2290)}, 0, {from(a, v2290), from(b, v2290)}, 2, {StdCurve()}},
        {"v2000.zvl", v2000, 2, false, {}, 0, {from(a, v2000), from(b, v2000)}, 0, {StdCurve()}},
        {"basic.zvl", kCurrent, 0, true, basic, 0, basic, 5, {}},
    };
}

TEST_F(ProjectFileTest, GoldenFilesOfEveryWriterVersionReadAsWritten)
{
    // SCOPED_TRACE labels every failure with the golden file's name, since all cases share one
    // test.
    for (const auto& gc : GoldenCases()) {
        SCOPED_TRACE(gc.file);
        const auto image = ReadGolden(gc.file);
        EXPECT_EQ(image->writerVersion, gc.writer);
        EXPECT_EQ(image->kind, gc.kind);
        EXPECT_EQ(image->hasOriginal, gc.hasOriginal);
        EXPECT_TRUE(image->hasObjects);
        {
            SCOPED_TRACE("original");
            // false because ReadGolden passes empty existing lists, so no read object starts
            // selected.
            ExpectList(gc.original, image->original, false);
            EXPECT_EQ(image->original.GetSortMode(), gc.originalSort);
        }
        {
            SCOPED_TRACE("objects");
            ExpectList(gc.objects, image->objects, false);
            EXPECT_EQ(image->objects.GetSortMode(), gc.objectsSort);
        }
        // In a TEST body ASSERT_EQ ends the whole test, so the cases after a curve count mismatch
        // are not checked.
        ASSERT_EQ(image->curves.size(), gc.curves.size());
        for (std::size_t k = 0; k < gc.curves.size(); ++k) ExpectCurveEqual(gc.curves[k], image->curves[k]);
    }
}

// existing holds one selected object. After each failed read its count and selection must be as
// before, so the reader may not clear the selection or add to the list until the file has been
// read whole.
TEST_F(ProjectFileTest, DamagedGoldenFilesAreFileErrorsAndLeaveTheListsAlone)
{
    CSonarkData existing;
    Fill(existing, {GoldenB()});
    existing.SetSelected(0, true);
    for (const char* file : {"header_case.zvl", "truncated.zvl"}) {
        SCOPED_TRACE(file);
        // The returned image is discarded; only the exception type matters here.
        EXPECT_THROW(ReadGolden(file, existing), CFileException);
        ASSERT_EQ(existing.GetCount(), 1);
        EXPECT_EQ(existing.At(0).selected, 1);
    }
}

// Every cut of a complete file ends inside some value: each must be a file
// error, never a crash, a huge allocation or a silently short project.
TEST_F(ProjectFileTest, EveryPrefixOfAProjectIsAFileError)
{
    // The full file is more than 1000 bytes, so the loop makes at least 1000 reads, one for every
    // length from 0 to size - 1; the complete file itself is not tried.
    const std::vector<char> bytes = ReadBytes(kGoldenDir + "current_extended.zvl");
    ASSERT_GT(bytes.size(), 1000u);
    const std::u16string path = dir_.File("cut.zvl");
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        {
            // The inner scope closes the ofstream, so the cut file is flushed before ReadFile
            // opens it; trunc drops the previous, longer cut.
            std::ofstream out(dir_.Path() / "cut.zvl", std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(n));
        }
        bool failed = false;
        try {
            ReadFile(path, none_, none_);
        } catch (const CFileException&) {
            failed = true;
        }
        // ASSERT stops at the first cut that reads, and the message gives its length in bytes.
        ASSERT_TRUE(failed) << "a file cut to " << n << " bytes was read without error";
    }
}

// The error code must be kProjectHeaderError, not any file error; if nothing is thrown, FAIL()
// records the failure and leaves the test.
TEST_F(ProjectFileTest, HeaderDifferingInOneLettersCaseIsRejected)
{
    try {
        ReadGolden("header_case.zvl");
        FAIL() << "no error";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetError(), kProjectHeaderError);
    }
}

TEST_F(ProjectFileTest, EightBitStringsAreAccepted)
{
    // basic.zvl stores the first object's device name with the 0xFF marker.
    const auto image = ReadGolden("basic.zvl");
    ASSERT_GE(image->objects.GetCount(), 1);
    // An 8-bit string reads back as the same UTF-16 text the 16-bit form would give.
    EXPECT_EQ(image->objects.At(0).deviceName, u"Sonark Lab");
}

// ------------------------------------------------------------- GUIDs and selection flags

TEST_F(ProjectFileTest, ClashingGuidIsReplacedOnlyInTheListThatHoldsIt)
{
    // A single existing object with GoldenA's GUID, which the file's objects list also holds as
    // its first object.
    CSonarkData existing;
    Fill(existing, {GoldenA()});
    const TGuid a = GoldenA().guid;
    const auto image = ReadGolden("current_extended.zvl", existing);

    // The downloaded list had no existing objects: GUIDs and selection as stored.
    ASSERT_EQ(image->original.GetCount(), 2);
    // The original list is checked against the empty none_, so A's GUID there is kept although it
    // is the same as the existing object's.
    EXPECT_EQ(image->original.At(0).guid, a);
    EXPECT_EQ(image->original.At(0).selected, 0);

    ASSERT_EQ(image->objects.GetCount(), 3);
    // The replacement GUID must be non-zero and different from A's; its value is not predictable,
    // so it is not checked further.
    const TGuid fresh = image->objects.At(0).guid;
    EXPECT_NE(fresh, a);
    EXPECT_FALSE(fresh.IsZero());
    EXPECT_EQ(image->objects.At(1).guid, GoldenB().guid);
    EXPECT_EQ(image->objects.At(2).guid, GoldenC().guid);
    // Each object reads selected here, because the existing list it is read against is not empty.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(image->objects.At(i).selected, 1) << "objects added to a list that has objects show selected";
        EXPECT_EQ(image->objects.At(i).changed, 1);
    }
    // The link to another object is taken as read, even when that object's GUID was replaced.
    EXPECT_EQ(image->objects.At(0).linkedGuid, GoldenA().linkedGuid);
}

// A list that already holds one GUID twice (nothing this program writes, but
// a list is not this reader's to change) still takes a project: only the
// record that clashes gets a new GUID.
TEST_F(ProjectFileTest, AnExistingListHoldingAGuidTwiceStillTakesAProject)
{
    // The existing list holds A's GUID twice; reading must neither fail nor make the two unique.
    CSonarkData existing;
    Fill(existing, {GoldenA(), GoldenA()});
    const auto image = ReadGolden("current_extended.zvl", existing);
    ASSERT_EQ(image->objects.GetCount(), 3);
    EXPECT_NE(image->objects.At(0).guid, GoldenA().guid);
    EXPECT_EQ(image->objects.At(1).guid, GoldenB().guid);
    // The existing list is only read: both copies keep A's GUID.
    EXPECT_EQ(existing.At(0).guid, GoldenA().guid);
    EXPECT_EQ(existing.At(1).guid, GoldenA().guid);
}

// A zero GUID clashes only with another zero GUID. Into an empty list the file's first zero is
// kept and its second clashes with it; against an existing zero both are replaced, each with a
// GUID of its own.
TEST_F(ProjectFileTest, ZeroGuidIsKeptOnceThenReplaced)
{
    {
        SCOPED_TRACE("into an empty list");
        const auto image = ReadGolden("zero_guid_twice.zvl");
        ASSERT_EQ(image->objects.GetCount(), 2);
        EXPECT_TRUE(image->objects.At(0).guid.IsZero());
        EXPECT_FALSE(image->objects.At(1).guid.IsZero());
    }
    {
        SCOPED_TRACE("into a list that already holds the zero GUID");
        CSonarkData existing;
        TObject zero = GoldenB();
        zero.guid = TGuid{};
        Fill(existing, {zero});
        const auto image = ReadGolden("zero_guid_twice.zvl", existing);
        ASSERT_EQ(image->objects.GetCount(), 2);
        EXPECT_FALSE(image->objects.At(0).guid.IsZero());
        EXPECT_FALSE(image->objects.At(1).guid.IsZero());
        EXPECT_NE(image->objects.At(0).guid, image->objects.At(1).guid);
    }
}

// Object 1 is given A's GUID through GetObject's pointer after Fill, so the file itself holds one
// GUID twice; the first object keeps it and the second gets a new one.
TEST_F(ProjectFileTest, DuplicateGuidWithinOneFileIsReplaced)
{
    CSonarkData list;
    Fill(list, {GoldenA(), GoldenC()});
    list.GetObject(1)->guid = GoldenA().guid;
    // Designated initializers name only the members set; the rest of SProjectSource take their
    // defaults.
    const auto image = RoundTrip({.objects = &list});
    ASSERT_EQ(image->objects.GetCount(), 2);
    EXPECT_EQ(image->objects.At(0).guid, GoldenA().guid);
    EXPECT_NE(image->objects.At(1).guid, GoldenA().guid);
    EXPECT_FALSE(image->objects.At(1).guid.IsZero());
}

// Read against target, so the three new objects start selected. MergeObjectList moves them to the
// end of target, leaving the image list empty, deselects the two old ones and takes the file's
// sort mode 3 in place of 2.
TEST_F(ProjectFileTest, MergeAppendsClearsTheOldSelectionAndTakesTheSortMode)
{
    CSonarkData target;
    Fill(target, {GoldenB(), GoldenC()});
    target.SetSelected(0, true);
    target.SetSelected(1, true);
    target.SetSortMode(2);

    const auto image = ReadGolden("current_extended.zvl", target);
    MergeObjectList(target, image->objects);
    ASSERT_EQ(target.GetCount(), 5);
    EXPECT_EQ(image->objects.GetCount(), 0);
    EXPECT_EQ(target.At(0).selected, 0);
    EXPECT_EQ(target.At(1).selected, 0);
    for (int i = 2; i < 5; ++i) EXPECT_EQ(target.At(i).selected, 1) << "the added objects show selected";
    // Index 2 is the first added object, and it is the file's first object, A: the merge appends
    // in file order after the existing two.
    EXPECT_EQ(target.At(2).objectId, GoldenA().objectId);
    EXPECT_EQ(target.GetSortMode(), 3);
}

// ------------------------------------------------------------- round trip

// Objects that between them put every stored field at an unusual value.
std::vector<TObject> RichObjects()
{
    // A copy of GoldenA with each field at its type's extreme, such as all bits set, the sign bit
    // alone or the minimum of a signed type, so a wrong width or signedness in the layout changes
    // the value.
    TObject limits = GoldenA();
    limits.guid = TGuid::Parse(u"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}");
    limits.objectId = 0xFFFFFFFFu;
    limits.dateTime = std::numeric_limits<std::int64_t>::min();
    limits.crackDepth = 0xFFFFFFFFu;
    limits.distance = 0xFFFFFFFFu;
    limits.correctionFactor = 100;
    limits.velocity = 0xFFFFFFFFu;
    limits.measuredTime1 = 0xFFFFFFFFu;
    limits.time1 = 0x80000000u;
    limits.time2 = 1;
    limits.gain = limits.measurementType = limits.probeFrequency = 255;
    limits.pulseAmplitude = limits.unitSystem = limits.distanceFromVelocity = 255;
    limits.pulseLength = 0xFFFF;
    limits.calibrationTime = 0xFFFFFFFFu;
    limits.calibrationOffset = std::numeric_limits<std::int16_t>::min();
    limits.actualAmplitude = limits.actualGain = limits.samplingRate = 0xFFFF;
    limits.reserved = std::numeric_limits<std::int16_t>::max();
    limits.zeroLevel = 0xFFFF;
    limits.temperature = std::numeric_limits<std::int16_t>::min();
    limits.compressiveStrength = 0xFFFFFFFFu;
    limits.strengthUnit = limits.eModulusUnit = 255;
    limits.reboundValue = 0xFFFF;
    // Coefficients of -0.0, a tiny normal value, the smallest negative denormal and a value near
    // the largest double test the exact 8-byte storage; vMax uses all 32 bits.
    limits.curve = MakeCurve(u"Sonreb#%_-. 9", ctSonReb, {-0.0, 1e-300, -4.9e-324, 1e308}, 0, 0xFFFFFFFFu);
    limits.curve.version = CVersion(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    // A quiet NaN must come back with the same bit pattern, which the Bits comparison checks.
    limits.poissonsRatio = std::numeric_limits<double>::quiet_NaN();
    limits.eModulus = -std::numeric_limits<double>::infinity();
    limits.density = -0.0;
    limits.velocity2 = std::numeric_limits<double>::denorm_min();
    limits.densityUnit = u"";
    limits.name = std::u16string(65535, u'n');  // the longest string the layout can hold
    limits.comment = u"line 1\nline 2\t\0end\U0001F600\0"s;  // controls, NULs and a surrogate pair
    // 65535 samples, the most a 16-bit count can hold. The values i * 7 wrap in the cast: i =
    // 10000 gives 70000, stored as 4464.
    limits.waveform.assign(65535, 0);
    const auto limitSamples = limits.waveform.Writable();
    for (std::size_t i = 0; i < limitSamples.size(); ++i) limitSamples[i] = static_cast<std::uint16_t>(i * 7);
    limits.sampleCount = 65535;

    // Empty strings, a date of -1 and a zero factor and velocity, on the lowest version that still
    // writes the extended group.
    TObject lowest = GoldenB();
    lowest.version = CVersion(2, 0, 0, 0);  // lowest version with the extended group
    lowest.dateTime = -1;
    lowest.deviceName = lowest.serialNumber = lowest.softwareVersion = u"";
    lowest.hardwareRevision = lowest.signature = lowest.name = u"";
    lowest.correctionFactor = 0;
    lowest.velocity = 0;

    // Version 1.65535.65535.65535 is still below 2.0, so it writes no extended group however large
    // the minor parts.
    TObject basic = GoldenBasic(CVersion(1, 0xFFFF, 0xFFFF, 0xFFFF), 3, u"basic", {5, 6},
                                u"{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
    TObject noVersion = GoldenBasic(CVersion(), 4, u"no version", {}, u"{00000000-0000-0000-0000-000000000001}");
    // Six objects: the two goldens, the extremes, the lowest extended one and two basic ones.
    return {GoldenA(), GoldenC(), limits, lowest, basic, noVersion};
}

TEST_F(ProjectFileTest, EveryStoredFieldSurvivesWriteAndRead)
{
    // Sort modes 4 and 26 must come back on their own lists, and the extremes must pass
    // ExpectStoredFieldsEqual unchanged.
    const std::vector<TObject> objects = RichObjects();
    CSonarkData original, list;
    Fill(original, {GoldenB()});
    original.SetSortMode(4);
    Fill(list, objects);
    list.SetSortMode(26);
    // After the round trip ExpectFreshlyRead must see position -1, unselected and empty
    // infoReserved, which proves that none of these values was written.
    for (int i = 0; i < list.GetCount(); ++i) {  // not stored: must not leak into the file
        list.GetObject(i)->position = 77;
        list.GetObject(i)->selected = 1;
        list.GetObject(i)->infoReserved = u"sixth";
    }
    const std::vector<TConvCurve> curves = {StdCurve(), ExpCurve()};
    // The designated initializers must appear in the order SProjectSource declares its members.
    const auto image = RoundTrip({.originalData = &original, .objects = &list, .extended = true, .curves = &curves});

    EXPECT_EQ(image->writerVersion, kCurrent);
    EXPECT_EQ(image->kind, 2);
    ASSERT_TRUE(image->hasOriginal);
    ExpectList({GoldenB()}, image->original, false);
    EXPECT_EQ(image->original.GetSortMode(), 4);
    ExpectList(objects, image->objects, false);
    EXPECT_EQ(image->objects.GetSortMode(), 26);
    ASSERT_EQ(image->curves.size(), 2u);
    ExpectCurveEqual(StdCurve(), image->curves[0]);
    ExpectCurveEqual(ExpCurve(), image->curves[1]);
}

// The strongest check of the layout: our writer produces exactly the bytes
// of the independent writer (apart from the writer's version number).
TEST_F(ProjectFileTest, WriterReproducesTheIndependentlyWrittenFile)
{
    // The lists and sort mode are those the Python generator used for exact_current.zvl; list
    // holds B before A to check that the writer keeps list order instead of sorting.
    CSonarkData original, list;
    Fill(original, {GoldenA(), GoldenB()});
    Fill(list, {GoldenB(), GoldenA()});
    list.SetSortMode(4);
    const std::vector<TConvCurve> curves = {StdCurve(), ExpCurve()};
    WriteFile(dir_.File("exact.zvl"), {.originalData = &original, .objects = &list, .extended = true, .curves = &curves});

    std::vector<char> want = ReadBytes(kGoldenDir + "exact_current.zvl");
    // The version follows 3 bytes and then the header's characters, two bytes each; std::size
    // counts the array's terminating NUL, hence the -1.
    const std::size_t versionAt = 1 + 2 + 2 * (std::size(kProjectHeader) - 1);
    ASSERT_GT(want.size(), versionAt + 8);
    // Patches our program's version into the expected bytes, each of the four 16-bit parts low
    // byte first; a part of 2 becomes 0x02, 0x00.
    for (int i = 0; i < 4; ++i) {
        const std::uint16_t part = ProgramVersion().GetPart(i);
        want[versionAt + 2 * i] = static_cast<char>(part & 0xFF);
        want[versionAt + 2 * i + 1] = static_cast<char>(part >> 8);
    }
    const std::vector<char> got = ReadBytes((dir_.Path() / "exact.zvl").string());
    ASSERT_EQ(got.size(), want.size());
    // ASSERT stops at the first differing byte, so the message points at where the layouts part.
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "first difference at byte " << i;
}

// BaseObject fills the extended fields, but version 1.5 is below 2.0, so they are not written and
// read back as a fresh object's zeros and ctNone.
TEST_F(ProjectFileTest, ExtendedFieldsOfBasicObjectsAreNotStored)
{
    TObject o = BaseObject();  // extended fields set in memory
    o.version = CVersion(1, 5, 0, 0);
    CSonarkData list;
    Fill(list, {o});
    const auto image = RoundTrip({.objects = &list});
    ASSERT_EQ(image->objects.GetCount(), 1);
    const TObject& got = image->objects.At(0);
    EXPECT_EQ(got.temperature, 0);
    EXPECT_EQ(got.zeroLevel, 0);
    EXPECT_EQ(got.compressiveStrength, 0u);
    EXPECT_EQ(got.curve.type, ctNone);
    EXPECT_EQ(got.reboundValue, 0);
    // Items 36 and 37 are written for every object.
    EXPECT_EQ(got.inSummary, 1);
    EXPECT_EQ(got.densityUnit, u"lb/ft3");
}

// Curves are passed, but a basic project (kind 0) writes none; hasOriginal is false because no
// originalData is given.
TEST_F(ProjectFileTest, BasicProjectWritesNoCurves)
{
    CSonarkData list;
    Fill(list, {GoldenA()});
    const std::vector<TConvCurve> curves = {StdCurve()};
    const auto image = RoundTrip({.objects = &list, .extended = false, .curves = &curves});
    EXPECT_EQ(image->kind, 0);
    EXPECT_FALSE(image->hasOriginal);
    EXPECT_TRUE(image->curves.empty());
}

struct SVelocityCase {
    std::uint16_t factor;
    std::uint32_t velocity;  // in memory, uncorrected
    std::uint32_t stored;    // in the file, corrected
};

const SVelocityCase kVelocityCases[] = {
    {105, 401, 421},          // 4.01 x 1.05 = 4.2105 -> 421; 421 / 1.05 = 400.95 -> 401
    {100, 401, 401},          // unchanged
    {100, 400950, 400950},
    {95, 400000, 380000},
    {150, 333333, 500000},    // 499999.5 rounds half up
};

// ------------------------------------------------------------- the independent reader

std::map<std::string, std::string> RunPythonReader(const std::filesystem::path& file, int& status,
                                                   bool plain = false)
{
    const std::string command = "/usr/bin/python3 '" + kGoldenDir + "read_project.py' " +
                                (plain ? "--plain '" : "'") + file.string() + "' 2>&1";
    std::map<std::string, std::string> values;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return values;
    }
    std::string all;
    char buffer[65536];
    // Reads the whole output before pclose, so a large output cannot block the child on a full
    // pipe.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) all.append(buffer, n);
    status = pclose(pipe);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(start, end - start);
        const std::size_t eq = line.find('=');
        // Splits at the first '=', so values may themselves contain '='. Lines without one are
        // skipped, and a repeated key keeps its last value.
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return values;
}

// Writes the text as UTF-8 with backslash doubled and newline as \n, the way the Python reader
// prints strings: "a\\b\nc" becomes a\\b\nc.
std::string Escaped(const std::u16string& text)
{
    std::string out;
    for (char ch : Text::ToUtf8(text)) {
        if (ch == '\\') out += "\\\\";
        else if (ch == '\n') out += "\\n";
        else out += ch;
    }
    return out;
}

// 16 lower-case hex digits, zero-padded, plus the terminating NUL; 1.0 becomes 3ff0000000000000.
std::string Hex64(std::uint64_t v)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// The line values the Python reader prints for an object written by us.
std::map<std::string, std::string> ExpectedLines(const std::string& p, const TObject& o)
{
    // std::to_string has no overload for 8-bit types, so uint8_t fields are promoted and print as
    // numbers, not characters.
    const auto s = [](auto v) { return std::to_string(v); };
    const auto d = [](double v) { return Hex64(Bits(v)); };
    std::string wave;
    // The writer writes min(sampleCount, held samples), so the expected count and sample list use
    // the same minimum.
    const std::size_t n = std::min<std::size_t>(o.sampleCount, o.waveform.size());
    for (std::size_t i = 0; i < n; ++i) wave += (i ? "," : "") + s(o.waveform[i]);
    std::map<std::string, std::string> m = {
        {"version", Text::ToUtf8(o.version.ToString(4))},
        {"deviceName", Escaped(o.deviceName)},
        {"serialNumber", Escaped(o.serialNumber)},
        {"softwareVersion", Escaped(o.softwareVersion)},
        {"hardwareRevision", Escaped(o.hardwareRevision)},
        {"signature", Escaped(o.signature)},
        {"objectId", s(o.objectId)},
        {"comment", Escaped(o.comment)},
        {"name", Escaped(o.name)},
        {"dateTime", s(o.dateTime)},
        {"correctionFactor", s(o.correctionFactor)},
        {"crackDepth", s(o.crackDepth)},
        {"gain", s(o.gain)},
        {"distance", s(o.distance)},
        {"measurementType", s(o.measurementType)},
        {"probeFrequency", s(o.probeFrequency)},
        {"measuredTime1", s(o.measuredTime1)},
        {"time1", s(o.time1)},
        {"time2", s(o.time2)},
        {"pulseAmplitude", s(o.pulseAmplitude)},
        {"pulseLength", s(o.pulseLength)},
        {"unitSystem", s(o.unitSystem)},
        {"distanceFromVelocity", s(o.distanceFromVelocity)},
        {"calibrationTime", s(o.calibrationTime)},
        {"calibrationOffset", s(o.calibrationOffset)},
        {"actualAmplitude", s(o.actualAmplitude)},
        {"actualGain", s(o.actualGain)},
        {"sampleCount", s(n)},
        {"waveform", wave},
        {"samplingRate", s(o.samplingRate)},
        {"reserved", s(o.reserved)},
        {"expanded", s(o.expanded ? 1 : 0)},
        {"guid", Text::ToUtf8(o.guid.ToString())},
        {"inSummary", s(o.inSummary ? 1 : 0)},
        {"poissonsRatio.bits", d(o.poissonsRatio)},
        {"eModulus.bits", d(o.eModulus)},
        {"density.bits", d(o.density)},
        {"velocity2.bits", d(o.velocity2)},
        {"time2Off", s(o.time2Off ? 1 : 0)},
        {"linkedGuid", Text::ToUtf8(o.linkedGuid.ToString())},
        {"eModulusUnit", s(o.eModulusUnit)},
        {"densityUnit", Escaped(o.densityUnit)},
    };
    // Only objects of version 2.0 and later have the extended group, so only their extended keys
    // are expected.
    if (o.version >= CVersion(2, 0, 0, 0)) {
        const std::map<std::string, std::string> extended = {
            {"zeroLevel", s(o.zeroLevel)},
            {"risingFirstArrival", s(o.risingFirstArrival)},
            {"temperature", s(o.temperature)},
            {"compressiveStrength", s(o.compressiveStrength)},
            {"strengthUnit", s(o.strengthUnit)},
            {"curve.version", Text::ToUtf8(o.curve.version.ToString(4))},
            {"curve.type", s(o.curve.type)},
            {"curve.a.bits", d(o.curve.coef[0])},
            {"curve.b.bits", d(o.curve.coef[1])},
            {"curve.c.bits", d(o.curve.coef[2])},
            {"curve.d.bits", d(o.curve.coef[3])},
            {"curve.vMin", s(o.curve.vMin)},
            {"curve.vMax", s(o.curve.vMax)},
            {"curve.name", Escaped(o.curve.name)},
            {"reboundValue", s(o.reboundValue)},
        };
        m.insert(extended.begin(), extended.end());
    }
    // Keys get the list prefix, e.g. "objects[1]." + "name"; the map is rebuilt because a map's
    // keys cannot be changed in place.
    std::map<std::string, std::string> prefixed;
    for (auto& [k, v] : m) prefixed[p + k] = v;
    return prefixed;
}

// Only the expected keys are checked; extra lines from the reader pass, so a key's absence must be
// tested on its own with count.
void ExpectLines(const std::map<std::string, std::string>& want, const std::map<std::string, std::string>& got)
{
    for (const auto& [key, value] : want) {
        const auto it = got.find(key);
        if (it == got.end()) ADD_FAILURE() << "the independent reader printed no " << key;
        else EXPECT_EQ(it->second, value) << key;
    }
}

// The same fixture under its own name, for the tests that run the Python reader.
class ProjectFileReaderTest : public ProjectFileTest {};

TEST_F(ProjectFileReaderTest, IndependentReaderReadsOurFileCompletely)
{
    // Two extended objects and one basic one, checked key by key against ExpectedLines.
    std::vector<TObject> objects = {GoldenA(), GoldenC(), GoldenBasic(CVersion(1, 2, 0, 0), 5, u"basic", {1, 2},
                                                                         u"{00000005-0000-0000-0000-0000000000A5}")};
    // A backslash and a newline exercise Escaped's two cases against the reader's output.
    objects[1].comment = u"back\\slash\nnew line";
    objects[1].expanded = 9;  // any non-zero value is written as 1
    // Written as 1, as ExpectedLines expects with its ? 1 : 0.
    objects[1].inSummary = 3;
    CSonarkData original, list;
    Fill(original, {GoldenB()});
    Fill(list, objects);
    list.SetSortMode(12);
    const std::vector<TConvCurve> curves = {StdCurve(), ExpCurve()};
    const std::u16string path = dir_.File("ours.zvl");
    WriteFile(path, {.originalData = &original, .objects = &list, .extended = true, .curves = &curves});

    int status = 0;
    const auto got = RunPythonReader(dir_.Path() / "ours.zvl", status);
    // A non-zero status fails at once and shows the reader's error line if it printed one.
    ASSERT_EQ(status, 0) << (got.count("error") ? got.at("error") : "no output");
    ExpectLines({{"file", "project"}, {"writer", "2.4.4.0"}, {"kind", "2"}, {"hasOriginal", "1"},
                 {"original.count", "1"}, {"original.sortMode", "0"}, {"hasObjects", "1"},
                 {"objects.count", "3"}, {"objects.sortMode", "12"}, {"curves.count", "2"},
                 {"curves[1].name", "Exp-1"}, {"curves[1].version", "2.1.0.0"}, {"curves[1].type", "1"},
                 {"curves[1].b.bits", Hex64(Bits(0.0008))}, {"curves[1].vMax", "5000"},
                 // stored corrected: 4.01 m/s x 1.05
                 {"objects[0].correctedVelocity", "421"}},
                got);
    // The original list holds only GoldenB, and its keys use the "original[0]." prefix.
    ExpectLines(ExpectedLines("original[0].", GoldenB()), got);
    for (std::size_t i = 0; i < objects.size(); ++i)
        ExpectLines(ExpectedLines("objects[" + std::to_string(i) + "].", objects[i]), got);
    EXPECT_EQ(got.count("objects[2].zeroLevel"), 0u) << "a basic object has no extended group";
}

TEST_F(ProjectFileReaderTest, VelocityIsStoredWithTheCorrectionFactor)
{
    CSonarkData list;
    // Five copies of B with different factors and velocities, each with a random GUID so that none
    // clashes with another.
    for (const auto& vc : kVelocityCases) {
        TObject o = GoldenB();
        o.correctionFactor = vc.factor;
        o.velocity = vc.velocity;
        o.guid = TGuid::NewRandom();
        list.Append(std::make_unique<TObject>(o));
    }
    const std::u16string path = dir_.File("velocity.zvl");
    WriteFile(path, {.objects = &list});
    int status = 0;
    const auto lines = RunPythonReader(dir_.Path() / "velocity.zvl", status);
    ASSERT_EQ(status, 0);
    const auto image = ReadFile(path, none_, none_);
    ASSERT_EQ(image->objects.GetCount(), static_cast<int>(std::size(kVelocityCases)));
    for (std::size_t i = 0; i < std::size(kVelocityCases); ++i) {
        const auto& vc = kVelocityCases[i];
        SCOPED_TRACE("factor " + std::to_string(vc.factor) + " velocity " + std::to_string(vc.velocity));
        // The Python reader sees the corrected value in the file, while our reader divides it back
        // to the uncorrected one in memory.
        EXPECT_EQ(lines.at("objects[" + std::to_string(i) + "].correctedVelocity"), std::to_string(vc.stored));
        EXPECT_EQ(image->objects.At(static_cast<int>(i)).velocity, vc.velocity);
    }
}

// The count in the file and the samples after it always agree: an instrument
// may report more samples than it sent, and only the samples held are written.
TEST_F(ProjectFileReaderTest, WaveformCountAndSamplesAgree)
{
    struct SCase {
        std::uint16_t sampleCount;
        std::size_t held;
        std::uint16_t written;
    };
    // Each row is {sampleCount, samples held, count written}: 100 claimed with 10 held writes 10,
    // 3 claimed with 10 held writes 3, and no samples held writes 0 whatever the count says.
    const SCase cases[] = {{100, 10, 10}, {3, 10, 3}, {0, 5, 0}, {7, 0, 0}, {10, 10, 10}};
    CSonarkData list;
    for (const auto& c : cases) {
        TObject o = GoldenB();
        o.guid = TGuid::NewRandom();
        o.sampleCount = c.sampleCount;
        o.waveform.resize(c.held);
        // Writable() is called for each sample; values 1000, 1001, … tell the samples apart.
        for (std::size_t i = 0; i < c.held; ++i) o.waveform.Writable()[i] = static_cast<std::uint16_t>(1000 + i);
        list.Append(std::make_unique<TObject>(o));
    }
    const std::u16string path = dir_.File("short.zvl");
    WriteFile(path, {.objects = &list});

    int status = 0;
    const auto lines = RunPythonReader(dir_.Path() / "short.zvl", status);
    ASSERT_EQ(status, 0) << (lines.count("error") ? lines.at("error") : "");
    const auto image = ReadFile(path, none_, none_);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE("sampleCount " + std::to_string(c.sampleCount) + ", " + std::to_string(c.held) + " held");
        const std::string p = "objects[" + std::to_string(i) + "].";
        EXPECT_EQ(lines.at(p + "sampleCount"), std::to_string(c.written));
        std::string wave;
        // The expected line is the written samples joined by commas, e.g. "1000,1001,1002" for
        // three.
        for (std::size_t k = 0; k < c.written; ++k) {
            if (k) wave += ',';
            wave += std::to_string(1000 + k);
        }
        EXPECT_EQ(lines.at(p + "waveform"), wave);
        const TObject& got = image->objects.At(static_cast<int>(i));
        // Our reader sets sampleCount to the samples it read, not to the count the instrument
        // reported.
        EXPECT_EQ(got.sampleCount, c.written);
        EXPECT_EQ(got.waveform.size(), c.written);
    }
}

TEST_F(ProjectFileReaderTest, SelectionWritesOnlyFlaggedObjectsAndNoDownloadedList)
{
    CSonarkData original, list;
    // Ten objects, IDs 100 to 109, each in both lists with a random GUID.
    for (std::uint32_t i = 0; i < 10; ++i) {
        TObject o = GoldenB();
        o.objectId = 100 + i;
        o.guid = TGuid::NewRandom();
        list.Append(std::make_unique<TObject>(o));
        original.Append(std::make_unique<TObject>(o));
    }
    std::vector<bool> selection(10, false);
    // Indexes 1, 4 and 9 select the objects with IDs 101, 104 and 109, which must come back in
    // that order.
    selection[1] = selection[4] = selection[9] = true;
    const std::vector<TConvCurve> curves = {StdCurve()};
    for (const bool extended : {true, false}) {
        SCOPED_TRACE(extended ? "extended" : "basic");
        const std::u16string path = dir_.File("selection.zvl");
        // The original list is passed but not written when a selection is given; curves follow the
        // extended flag as usual. Both iterations write to the same path.
        WriteFile(path, {.originalData = &original, .objects = &list, .extended = extended, .curves = &curves,
                         .selection = &selection});
        int status = 0;
        const auto lines = RunPythonReader(dir_.Path() / "selection.zvl", status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(lines.at("hasOriginal"), "0");
        EXPECT_EQ(lines.at("objects.count"), "3");
        EXPECT_EQ(lines.at("curves.count"), extended ? "1" : "0");

        const auto image = ReadFile(path, none_, none_);
        EXPECT_FALSE(image->hasOriginal);
        ASSERT_EQ(image->objects.GetCount(), 3);
        EXPECT_EQ(image->objects.At(0).objectId, 101u);
        EXPECT_EQ(image->objects.At(1).objectId, 104u);
        EXPECT_EQ(image->objects.At(2).objectId, 109u);
    }
}

// The report's title block follows the curves: a reader of the older layout
// stops before it and gets the same objects; ours keeps what it does not know.
TEST_F(ProjectFileReaderTest, ExtrasFollowTheCurvesWhereOlderReadersNeverLook)
{
    // Two files with the same objects and curves, one also with extras, so that an older reader's
    // view of the two can be compared.
    CSonarkData list;
    Fill(list, {GoldenA(), GoldenC()});
    const std::vector<TConvCurve> curves = {StdCurve()};
    SProjectExtras extras;
    extras.report.client = u"Stadtwerke Süd";
    extras.report.structure = u"Column C3";
    extras.report.standard = u"EN 12504-4";
    extras.report.others = {{u"Witness", u"K. Ng"}};
    extras.unknown = {{u"FutureSection", {1, 2, 3, 0, 255}}};
    const std::u16string plainPath = dir_.File("plain.zvl");
    const std::u16string extrasPath = dir_.File("extras.zvl");
    WriteFile(plainPath, {.objects = &list, .extended = true, .curves = &curves});
    WriteFile(extrasPath, {.objects = &list, .extended = true, .curves = &curves, .extras = &extras});

    int status = 0;
    const auto full = RunPythonReader(dir_.Path() / "extras.zvl", status);
    ASSERT_EQ(status, 0) << (full.count("error") ? full.at("error") : "no output");
    // Full mode prints the report fields by title and lists the unknown section with its name and
    // byte count.
    ExpectLines({{"extras.format", "1"},
                 {"extras.report.Client", "Stadtwerke Süd"},
                 {"extras.report.Structure", "Column C3"},
                 {"extras.report.Standard", "EN 12504-4"},
                 {"extras.report.Witness", "K. Ng"},
                 {"extras.section[1]", "FutureSection (5 bytes)"}},
                full);
    EXPECT_EQ(full.count("extras.report.Location"), 0u) << "empty fields are not written";

    // --plain reads as a reader of the older layout and reports what follows the curves as a
    // "trailing" count.
    auto withExtras = RunPythonReader(dir_.Path() / "extras.zvl", status, true);
    ASSERT_EQ(status, 0);
    auto without = RunPythonReader(dir_.Path() / "plain.zvl", status, true);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(without.at("trailing"), "0");
    EXPECT_NE(withExtras.at("trailing"), "0");
    withExtras.erase("trailing");
    without.erase("trailing");
    // With the trailing count removed, both files must give every other line the same.
    EXPECT_EQ(withExtras, without) << "an older reader gets the same objects and curves";

    const auto read = ReadFile(extrasPath, none_, none_);
    // Our reader gives the extras back whole, the unknown section's bytes included, and marks
    // nothing unread.
    EXPECT_EQ(read->extras, extras);
    EXPECT_FALSE(read->extrasUnread);
    const auto old = ReadFile(plainPath, none_, none_);
    EXPECT_TRUE(old->extras.Empty());
    EXPECT_FALSE(old->extrasUnread);

    // Bytes after the curves that are no block of ours: the objects still
    // open, the bytes are left alone.
    {
        // Bytes appended after the curves that are no extras block.
        std::ofstream out(dir_.Path() / "plain.zvl", std::ios::binary | std::ios::app);
        out << "junk from another writer";
    }
    const auto junk = ReadFile(plainPath, none_, none_);
    ASSERT_TRUE(junk);
    EXPECT_EQ(junk->objects.GetCount(), 2);
    EXPECT_TRUE(junk->extras.Empty());
    // extrasUnread reports that bytes followed the curves that were not read, so they are not lost
    // without notice.
    EXPECT_TRUE(junk->extrasUnread);

    // The clipboard block (a selection) carries no title block.
    const std::vector<bool> selection{true, false};
    // Overwrites extras.zvl with a selection, which writes no title block even though extras are
    // passed.
    WriteFile(extrasPath, {.objects = &list, .extended = true, .curves = &curves, .selection = &selection,
                           .extras = &extras});
    EXPECT_TRUE(ReadFile(extrasPath, none_, none_)->extras.Empty());
}

// ------------------------------------------------------------- test points

TObject WithPoint(TObject o, const char16_t* element, std::int32_t x, std::int32_t y)
{
    StoreTestPoint(o, STestPoint{element, x, y});
    return o;
}

std::optional<STestPoint> PointAt(const CSonarkData& list, int i)
{
    // nullopt means the object carries no test point.
    return TestPointOf(list.At(i));
}

// The test points follow the curves where a reader of the older layout
// never looks: it reads the same objects as from the file without them. The
// independent reader finds each point under its object's GUID.
TEST_F(ProjectFileReaderTest, TestPointsFollowTheCurvesWhereOlderReadersNeverLook)
{
    // A and C get points and B none. Both files carry the same report, so the points are the only
    // difference between them.
    CSonarkData withPoints, plain;
    Fill(withPoints, {WithPoint(GoldenA(), u"Wall W2 north", 125000, -5000), GoldenB(),
                      WithPoint(GoldenC(), u"Säule C3", 0, 300000)});
    Fill(plain, {GoldenA(), GoldenB(), GoldenC()});
    const std::vector<TConvCurve> curves = {StdCurve()};
    SProjectExtras extras;
    extras.report.client = u"Stadtwerke Süd";
    WriteFile(dir_.File("points.zvl"), {.objects = &withPoints, .extended = true, .curves = &curves, .extras = &extras});
    WriteFile(dir_.File("plain.zvl"), {.objects = &plain, .extended = true, .curves = &curves, .extras = &extras});

    int status = 0;
    const auto full = RunPythonReader(dir_.Path() / "points.zvl", status);
    ASSERT_EQ(status, 0) << (full.count("error") ? full.at("error") : "no output");
    ExpectLines({{"extras.report.Client", "Stadtwerke Süd"},
                 {"extras.testPoints.count", "2"},
                 {"extras.testPoints[0].guid", Text::ToUtf8(GoldenA().guid.ToString())},
                 {"extras.testPoints[0].element", "Wall W2 north"},
                 {"extras.testPoints[0].x", "125000"},
                 {"extras.testPoints[0].y", "-5000"},
                 {"extras.testPoints[1].guid", Text::ToUtf8(GoldenC().guid.ToString())},
                 {"extras.testPoints[1].element", "Säule C3"},
                 {"extras.testPoints[1].x", "0"},
                 {"extras.testPoints[1].y", "300000"}},
                full);
    // No "more" key: the first point's section holds nothing beyond the fields expected above.
    EXPECT_EQ(full.count("extras.testPoints[0].more"), 0u);

    auto older = RunPythonReader(dir_.Path() / "points.zvl", status, true);
    ASSERT_EQ(status, 0);
    auto without = RunPythonReader(dir_.Path() / "plain.zvl", status, true);
    ASSERT_EQ(status, 0);
    // The points lie in the trailing bytes, so only the trailing count differs between the two
    // files.
    EXPECT_NE(older.at("trailing"), without.at("trailing")) << "the points lie in the trailing bytes";
    older.erase("trailing");
    without.erase("trailing");
    EXPECT_EQ(older, without) << "a reader of the older layout gets the same objects";

    const auto read = ReadFile(dir_.File("points.zvl"), none_, none_);
    ASSERT_EQ(read->objects.GetCount(), 3);
    EXPECT_EQ(PointAt(read->objects, 0), (STestPoint{u"Wall W2 north", 125000, -5000}));
    EXPECT_EQ(PointAt(read->objects, 1), std::nullopt);
    EXPECT_EQ(PointAt(read->objects, 2), (STestPoint{u"Säule C3", 0, 300000}));
    // The points go onto the objects, so read->extras holds just the report, equal to what was
    // written.
    EXPECT_EQ(read->extras, extras) << "the points are the objects', not extras kept as read";
    EXPECT_FALSE(read->hasOriginal);

    // A file of the older layout opens with no points.
    for (const char* golden : {"current_extended.zvl", "basic.zvl", "v2000.zvl"}) {
        const auto old = ReadGolden(golden);
        for (int i = 0; i < old->objects.GetCount(); ++i) EXPECT_EQ(PointAt(old->objects, i), std::nullopt) << golden;
    }
}

// A program that keeps the section without knowing it may have sorted the
// objects and deleted some: each point still finds its object by GUID, and a
// point whose object is gone is dropped. Of two objects with one GUID (an
// older file), each takes its own point, in file order.
TEST_F(ProjectFileTest, TestPointsFindTheirObjectsByGuid)
{
    // The list holds C, A and then B under C's GUID. The points are written in another order and
    // include one for a GUID that is not in the list, which no object must take.
    CSonarkData list;
    TObject twin = GoldenB();
    twin.guid = GoldenC().guid;
    Fill(list, {GoldenC(), GoldenA(), twin});
    const TGuid gone = TGuid::Parse(u"{11111111-2222-3333-4444-555555555555}");
    const std::vector<STestPointEntry> points = {
        {GoldenA().guid, {u"A", 1, 2}},
        {gone, {u"gone", 3, 4}},
        {GoldenC().guid, {u"C first", 5, 6}},
        {GoldenC().guid, {u"C second", 7, 8}},
    };
    const std::u16string path = dir_.File("kept.zvl");
    {
        CZVArchive ar(path, CZVArchive::modeStore, 1024);
        WriteProject(ar, {.objects = &list});
        // Extras go into the same archive after WriteProject and before Close; here the report is
        // empty and only the points are written.
        WriteProjectExtras(ar, {}, points);
        ar.Close();
    }
    const auto read = ReadFile(path, none_, none_);
    ASSERT_EQ(read->objects.GetCount(), 3);
    // The two C points go to the two objects with C's GUID in file order, "C first" to the first;
    // the point for the missing GUID is dropped.
    EXPECT_EQ(PointAt(read->objects, 0), (STestPoint{u"C first", 5, 6}));
    EXPECT_EQ(PointAt(read->objects, 1), (STestPoint{u"A", 1, 2}));
    EXPECT_EQ(PointAt(read->objects, 2), (STestPoint{u"C second", 7, 8}));
    // Within-file duplicate replacement runs after the points are matched, so the twin takes its
    // point under the old GUID and then gets a new one.
    EXPECT_NE(read->objects.At(2).guid, GoldenC().guid) << "the twin got a GUID of its own after its point";
    // A point section our reader understood is not kept as an unknown section.
    EXPECT_TRUE(read->extras.unknown.empty());
}

// An added or pasted project whose GUIDs clash with the open one's: its
// objects get new GUIDs and keep their points; the open objects keep theirs.
TEST_F(ProjectFileTest, TestPointsSurviveGuidsReplacedOnAdd)
{
    CSonarkData existing, added;
    // The open list and the added file both hold A's GUID, so the added A must be renamed on
    // reading.
    Fill(existing, {WithPoint(GoldenA(), u"open", 10, 20)});
    Fill(added, {WithPoint(GoldenA(), u"added", 30, 40), GoldenB()});
    const std::u16string path = dir_.File("added.zvl");
    WriteFile(path, {.objects = &added});
    const auto read = ReadFile(path, none_, existing);
    ASSERT_EQ(read->objects.GetCount(), 2);
    EXPECT_NE(read->objects.At(0).guid, GoldenA().guid);
    // The point moves with the object to its new GUID.
    EXPECT_EQ(PointAt(read->objects, 0), (STestPoint{u"added", 30, 40}));
    EXPECT_EQ(PointAt(read->objects, 1), std::nullopt);
    EXPECT_EQ(PointAt(existing, 0), (STestPoint{u"open", 10, 20}));
}

// The clipboard block carries the selected objects' points, nothing of the
// project's own; readers of the older layout read it as before (the block's
// length covers the section, which they never reach).
TEST_F(ProjectFileReaderTest, TheClipboardBlockCarriesTheSelectedObjectsPoints)
{
    CSonarkData list;
    Fill(list, {WithPoint(GoldenA(), u"E1", 1, 2), WithPoint(GoldenB(), u"E2", 3, 4), GoldenC()});
    SProjectExtras extras;
    extras.report.client = u"Client";
    // Selects B and C; only B has a point, so the block carries one, E2, and no report.
    const std::vector<bool> selection{false, true, true};
    WriteFile(dir_.File("block.zvl"), {.objects = &list, .selection = &selection, .extras = &extras});
    int status = 0;
    const auto lines = RunPythonReader(dir_.Path() / "block.zvl", status);
    ASSERT_EQ(status, 0) << (lines.count("error") ? lines.at("error") : "no output");
    EXPECT_EQ(lines.at("extras.testPoints.count"), "1");
    EXPECT_EQ(lines.at("extras.testPoints[0].element"), "E2");
    EXPECT_EQ(lines.count("extras.report.Client"), 0u);
    const auto plainLines = RunPythonReader(dir_.Path() / "block.zvl", status, true);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(plainLines.at("objects.count"), "2");

    // Read against list, whose B and C clash with the block's objects; their GUIDs are replaced,
    // and B keeps its point all the same.
    const auto read = ReadFile(dir_.File("block.zvl"), none_, list);
    ASSERT_EQ(read->objects.GetCount(), 2);
    EXPECT_EQ(PointAt(read->objects, 0), (STestPoint{u"E2", 3, 4}));
    EXPECT_EQ(PointAt(read->objects, 1), std::nullopt);
    EXPECT_TRUE(read->extras.Empty());
}

// A damaged test point section is no block this program reads: the objects
// open without points and the bytes are left alone, as any damage after the
// curves is.
TEST_F(ProjectFileTest, ADamagedTestPointSectionLeavesTheObjectsWithoutPoints)
{
    CSonarkData list;
    Fill(list, {GoldenA()});
    const std::u16string path = dir_.File("damaged.zvl");
    {
        CZVArchive ar(path, CZVArchive::modeStore, 1024);
        WriteProject(ar, {.objects = &list});
        // Builds an extras block by hand: the extras header and format, a dword of 1, the
        // TestPoints section name and its body.
        ar.WriteString(kProjectExtrasHeader);
        ar.WriteWord(kProjectExtrasFormat);
        ar.WriteDWord(1);
        ar.WriteString(u"TestPoints");
        // One entry whose length is too short for its GUID.
        const std::uint8_t body[] = {1, 0, 0, 0, 8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
        // The declared length is the body's real size, so the damage lies only inside the section,
        // not in the block's framing.
        ar.WriteDWord(sizeof body);
        ar.WriteBytes(body, sizeof body);
        ar.Close();
    }
    const auto read = ReadFile(path, none_, none_);
    ASSERT_EQ(read->objects.GetCount(), 1);
    EXPECT_EQ(PointAt(read->objects, 0), std::nullopt);
    // The object opens without a point, and the unread bytes are reported.
    EXPECT_TRUE(read->extrasUnread);
}

TEST_F(ProjectFileReaderTest, GoldenFilesPassTheIndependentReader)
{
    // Keeps the reader honest: it must accept every well-formed golden file
    // and refuse the damaged ones, or its verdict on our files means little.
    for (const char* file : {"current_extended.zvl", "v2300.zvl", "v2290.zvl", "v2000.zvl", "basic.zvl",
                             "hostile_dotdot.zvl", "zero_guid_twice.zvl", "curve_current.zvc"}) {
        int status = 0;
        RunPythonReader(kGoldenDir + file, status);
        EXPECT_EQ(status, 0) << file;
    }
    // Each of these must give a non-zero exit status.
    for (const char* file : {"header_case.zvl", "truncated.zvl", "curve_bad_header.zvc"}) {
        int status = 0;
        RunPythonReader(kGoldenDir + file, status);
        EXPECT_NE(status, 0) << file;
    }
}

// ------------------------------------------------------------- CopyFrom

TEST_F(ProjectFileTest, CopyFromKeepsEveryStoredFieldAndTheGuids)
{
    const std::vector<TObject> objects = RichObjects();
    CSonarkData source;
    Fill(source, objects);
    source.SetSortMode(9);
    // Non-stored fields set on the source: the copy must still read them as fresh, while the
    // source keeps its own.
    for (int i = 0; i < source.GetCount(); ++i) {
        source.GetObject(i)->selected = 1;
        source.GetObject(i)->changed = 0;
        source.GetObject(i)->position = i;
    }
    // The last file read was an old one: the copy must still use the full layout.
    ReadGolden("v2000.zvl");

    CSonarkData copy;
    Fill(copy, {GoldenB()});  // replaced, not appended to
    // copy held B; CopyFrom replaces that content rather than appending to it.
    copy.CopyFrom(source);

    // The copy goes through the file layout: the stored fields match bit for bit, and the
    // non-stored ones read as fresh, unselected.
    ExpectList(objects, copy, false);
    EXPECT_EQ(copy.GetSortMode(), 9);
    ASSERT_EQ(source.GetCount(), static_cast<int>(objects.size()));
    EXPECT_EQ(source.At(0).selected, 1);
    EXPECT_EQ(source.At(0).position, 0);
    // Different pointers: the copy holds its own objects, not the source's.
    EXPECT_NE(source.GetObject(0), copy.GetObject(0));
}

TEST_F(ProjectFileTest, CopyFromEmptyListAndRepeatedCopies)
{
    CSonarkData source, copy;
    Fill(copy, {GoldenA()});
    // Copying an empty list leaves the copy empty as well.
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetCount(), 0);

    Fill(source, {GoldenA(), GoldenB()});
    for (int round = 0; round < 3; ++round) {  // the RAM files must not keep old bytes
        // The count stays 2 each round, so no bytes from an earlier copy are read as more objects.
        copy.CopyFrom(source);
        ASSERT_EQ(copy.GetCount(), 2);
        EXPECT_EQ(copy.At(1).guid, GoldenB().guid);
    }
}

}  // namespace
