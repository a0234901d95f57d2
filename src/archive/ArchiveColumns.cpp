/*
 * Describes the archive's result table as a fixed list of columns, each pairing a heading string
 * id with a function that renders one record's cell. The same list feeds the on-screen columns
 * (ResultColumns) and the tab-separated export. ResultsCsvText writes a heading line and one line
 * per record. WriteResultsCsv encodes that text as UTF-16 little-endian with a byte-order mark and
 * stores it through an atomic file.
 */
#include "archive/ArchiveColumns.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/DateTime.h"
#include "base/Text.h"
#include "data/ObjectText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/AtomicFile.h"
#include "streamio/ZVArchive.h"

namespace Archive {
namespace {

std::u16string Number(double value, const char16_t* format)
{
    // `format` is a printf-style pattern with one number.
    return Text::Format(format, {value});
}

std::u16string Optional(const std::optional<double>& value, const char16_t* format)
{
    // An empty optional shows as kNoValueText, not as a number.
    return value ? Number(*value, format) : std::u16string(kNoValueText);
}

std::u16string Whole(std::int64_t value)
{
    return Text::FromUtf8(std::to_string(value));
}

std::u16string PointText(bool has, std::int32_t value)
{
    // Coordinates are stored in hundred-thousandths: 123456 shows as "1.235". Without a point the
    // cell is empty.
    return has ? Number(value / 100000.0, u"%.3f") : std::u16string();
}

// Position in this list is the column order both on screen and in the export.
constexpr std::array<SResultColumn, 22> kColumns{{
    {StringId::archiveColumnRecord, [](const SArchiveRecord& r) { return Whole(r.id); }, true, true},
    {StringId::archiveColumnSerial, [](const SArchiveRecord& r) { return r.serialNumber; }, false, true},
    {StringId::archiveColumnObjectId, [](const SArchiveRecord& r) { return Whole(r.objectId); }, true, true},
    {StringId::archiveColumnMeasured, [](const SArchiveRecord& r) { return ResultDateText(r.dateTime); }, false, true},
    {StringId::archiveColumnRevision, [](const SArchiveRecord& r) { return Whole(r.revision); }, true, true},
    {StringId::archiveColumnType, [](const SArchiveRecord& r) { return MeasurementTypeName(r.measurementType); }},
    {StringId::archiveColumnName, [](const SArchiveRecord& r) { return r.name; }, false, true},
    {StringId::archiveColumnComment, [](const SArchiveRecord& r) { return r.comment; }},
    {StringId::archiveColumnElement, [](const SArchiveRecord& r) { return r.element; }, false, true},
    {StringId::archiveColumnPointX, [](const SArchiveRecord& r) { return PointText(r.hasPoint, r.pointX); }, true},
    {StringId::archiveColumnPointY, [](const SArchiveRecord& r) { return PointText(r.hasPoint, r.pointY); }, true},
    {StringId::archiveColumnVelocity, [](const SArchiveRecord& r) { return Optional(r.velocity, u"%.0f"); }, true, true},
    {StringId::archiveColumnStrength, [](const SArchiveRecord& r) { return Optional(r.strength, u"%.1f"); }, true, true},
    {StringId::archiveColumnGrade, [](const SArchiveRecord& r) { return r.grade; }, false, true},
    {StringId::archiveColumnCurve, [](const SArchiveRecord& r) { return r.curveName; }},
    {StringId::archiveColumnTime1, [](const SArchiveRecord& r) { return Number(r.time1 / 100.0, u"%.2f"); }, true},
    {StringId::archiveColumnDistance, [](const SArchiveRecord& r) { return Number(r.distance / 100000.0, u"%.3f"); }, true},
    {StringId::archiveColumnInstrument, [](const SArchiveRecord& r) { return r.deviceName; }},
    {StringId::archiveColumnFirmware, [](const SArchiveRecord& r) { return r.softwareVersion; }},
    {StringId::archiveColumnProject, [](const SArchiveRecord& r) { return r.projectFile; }},
    {StringId::archiveColumnAddedBy, [](const SArchiveRecord& r) { return r.addedBy; }},
    {StringId::archiveColumnAddedAt, [](const SArchiveRecord& r) { return ResultDateText(r.addedAt); }},
}};

void AppendCell(std::u16string& line, std::u16string_view text)
{
    // Tabs and line breaks inside a cell become spaces so that they cannot split a row or shift
    // the columns.
    for (const char16_t c : text) line += (c == u'\t' || c == u'\n' || c == u'\r') ? u' ' : c;
}

}  // namespace

std::span<const SResultColumn> ResultColumns()
{
    return kColumns;
}

std::u16string ResultDateText(std::int64_t seconds)
{
    return DateTime::FormatLocal(seconds, u"yyyy-MM-dd HH:mm:ss");
}

std::u16string ResultsCsvText(std::span<const SArchiveRecord> records)
{
    std::u16string text;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        if (c > 0) text += u'\t';
        AppendCell(text, Strings::Load(kColumns[c].heading));
    }
    // Each line, the heading line included, ends with CR LF.
    text += u"\r\n";
    for (const SArchiveRecord& r : records) {
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            if (c > 0) text += u'\t';
            AppendCell(text, kColumns[c].text(r));
        }
        text += u"\r\n";
    }
    return text;
}

void WriteResultsCsv(const std::u16string& path, std::span<const SArchiveRecord> records)
{
    const std::u16string text = ResultsCsvText(records);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 + 2 * text.size());
    // FF FE is the UTF-16 little-endian byte-order mark. Each unit follows as low byte then high
    // byte, so U+00E9 becomes E9 00.
    bytes.push_back(0xFF);
    bytes.push_back(0xFE);
    for (const char16_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    StreamIO::CAtomicFile file(path);
    StreamIO::CZVArchive ar(file.GetHandle(), StreamIO::CZVArchive::modeStore);
    // WriteBytes takes a 16-bit count, so bytes go in pieces of at most 0x8000. Example: 70000
    // bytes are written as 32768, 32768 and 4464.
    for (std::size_t at = 0; at < bytes.size();) {
        const auto chunk = static_cast<std::uint16_t>(std::min<std::size_t>(bytes.size() - at, 0x8000));
        ar.WriteBytes(bytes.data() + at, chunk);
        at += chunk;
    }
    // The archive is closed before the file is committed, so its buffered bytes are in the file
    // when it is replaced.
    ar.Close();
    file.Commit();
}

}  // namespace Archive
