// The results' columns and their CSV text: headings from the string table,
// metric values as the program shows them, "--" for a value an object does
// not have, and texts that cannot break the table's lines.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/ArchiveColumns.h"
#include "base/Text.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"

namespace {

using namespace Archive;

// Builds a record whose values exercise every formatting rule: fixed-point units, a type code, a
// missing strength, and texts holding a tab and a CR LF.
SArchiveRecord Pier()
{
    SArchiveRecord r;
    r.id = 42;
    r.serialNumber = u"SL-00421";
    r.objectId = 7;
    r.dateTime = 1717250400;  // 2024-06-01 14:00:00 UTC
    r.revision = 2;
    r.deviceName = u"Sonark Lab+";
    r.softwareVersion = u"2.3.1";
    r.measurementType = 4;
    r.time1 = 3191;     // 31.91 µs
    r.distance = 15000;  // 0.15 m
    r.velocity = 4700.4;
    r.curveName = u"Std";
    r.grade = u"Excellent";
    r.element = u"Pier 3";
    r.hasPoint = true;
    r.pointX = 125000;  // 1.25 m
    // Negative coordinates keep their sign in the same scale as X: -5000 is shown as -0.050 just
    // as 125000 is shown as 1.250.
    r.pointY = -5000;
    // The tab and the CR LF in these two texts would split a cell or a line, so the CSV row
    // expects each of those characters turned into a space.
    r.name = u"north\tface";
    r.comment = u"two\r\nlines";
    r.projectFile = u"/lab/bridge.zvl";
    r.addedBy = u"anna";
    // One hour after dateTime, so its cell reads 15:00:00 where the measured cell reads 14:00:00.
    r.addedAt = 1717254000;
    return r;
}

TEST(ResultColumns, TheCsvTextHasAHeadingLineAndOneLinePerRecord)
{
    // Pinning UTC makes the two time cells come out as the fixed texts below on any machine.
    testsupport::TimeZoneScope utc("UTC");
    const std::vector<SArchiveRecord> records = {Pier()};
    const std::string text = Text::ToUtf8(ResultsCsvText(records));
    // The first CR LF ends the heading line; the rest of the text is the single record line, which
    // also ends with CR LF.
    const std::size_t end = text.find("\r\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(text.substr(0, end),
              "Record\tSerial number\tObject ID\tMeasured\tRevision\tType\tName\tComment\tElement\tX [m]\tY [m]\t"
              "Velocity [m/s]\tStrength [MPa]\tGrade\tCurve\tTime 1 [µs]\tDistance [m]\tInstrument\tFirmware\t"
              "Project file\tAdded by\tAdded");
    // Traced from Pier(): type 4 shows as Direct, velocity 4700.4 is rounded to 4700, strength has
    // no value so it shows "--", time 3191 becomes 31.91 and distance 15000 becomes 0.150.
    EXPECT_EQ(text.substr(end + 2),
              "42\tSL-00421\t7\t2024-06-01 14:00:00\t2\tDirect\tnorth face\ttwo  lines\tPier 3\t1.250\t-0.050\t"
              "4700\t--\tExcellent\tStd\t31.91\t0.150\tSonark Lab+\t2.3.1\t/lab/bridge.zvl\tanna\t"
              "2024-06-01 15:00:00\r\n");
}

TEST(ResultColumns, AFileIsUtf16WithAByteOrderMark)
{
    testsupport::TempDir folder;
    const std::vector<SArchiveRecord> records = {Pier(), Pier()};
    const std::u16string path = folder.File("results.csv");
    WriteResultsCsv(path, records);
    std::ifstream in(Text::ToUtf8(path), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The buffer needs at least the two-byte mark plus one UTF-16 unit.
    ASSERT_GE(bytes.size(), 4u);
    // The bytes FF then FE mark UTF-16 little-endian.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    std::u16string text;
    // Each unit is rebuilt low byte first, starting after the mark; a trailing odd byte is ignored
    // because the loop needs two bytes per unit.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    // The file body must equal ResultsCsvText of the same records, so the writer adds only the
    // mark and the encoding.
    EXPECT_EQ(text, ResultsCsvText(records));
}

}  // namespace
