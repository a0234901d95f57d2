/*
 * Writes and reads an optional block stored after the curves in a project archive: a header
 * string, a format word, a section count, then named sections, each a byte length and its bytes.
 * Two section names are understood, report details as key/value texts and test points keyed by
 * GUID. Sections with any other name are kept as raw bytes and written back unchanged. Each
 * section body is built in a byte vector and, when read, parsed by a bounds-checked reader that
 * throws the archive's end-of-data exception. ReadProjectExtras turns any such exception into a
 * false result.
 */
#include "data/ProjectExtras.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "base/ByteOrder.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/ZVArchive.h"

using StreamIO::CZVArchive;

namespace {

// Readers compare section names exactly, so these texts are part of the stored format.
constexpr char16_t kReportSection[] = u"ReportDetails";
constexpr char16_t kTestPointSection[] = u"TestPoints";
// An entry of the test points: the GUID, x, y and the element's length.
constexpr std::size_t kEntryFixedBytes = 16 + 4 + 4 + 4;
// A section longer than this is not one this program wrote: the block is damaged.
constexpr std::uint32_t kMaxSectionBytes = 64u << 20;

// One table of keys and member pointers drives writing, reading and Empty alike.
struct SKeyedField {
    const char16_t* key;
    std::u16string SReportDetails::*member;
};
// The table's order sets the order in which known keys are written; unknown keys follow them.
constexpr SKeyedField kReportFields[] = {
    {u"Client", &SReportDetails::client},     {u"Structure", &SReportDetails::structure},
    {u"Location", &SReportDetails::location}, {u"TestedBy", &SReportDetails::testedBy},
    {u"TestDate", &SReportDetails::testDate}, {u"Standard", &SReportDetails::standard},
};

// The section's bytes: a double word count, then key and value pairs, each
// text a double word length in code units and its UTF-16LE code units.
void PutText(std::vector<std::uint8_t>& out, std::u16string_view text)
{
    const std::size_t at = out.size();
    // For example, the text "ab" takes 4 + 2 * 2 = 8 bytes.
    out.resize(at + 4 + 2 * text.size());
    ByteOrder::Put32(out.data() + at, static_cast<std::uint32_t>(text.size()));
    for (std::size_t k = 0; k < text.size(); ++k) ByteOrder::Put16(out.data() + at + 4 + 2 * k, text[k]);
}

std::vector<std::uint8_t> ReportBytes(const SReportDetails& details)
{
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    for (const SKeyedField& f : kReportFields)
        if (!(details.*f.member).empty()) pairs.emplace_back(f.key, details.*f.member);
    // Keys this code does not know are written after the known ones, in their stored order.
    pairs.insert(pairs.end(), details.others.begin(), details.others.end());
    // The first four bytes hold the pair count; texts are appended after it.
    std::vector<std::uint8_t> out(4);
    ByteOrder::Put32(out.data(), static_cast<std::uint32_t>(pairs.size()));
    for (const auto& [key, value] : pairs) {
        PutText(out, key);
        PutText(out, value);
    }
    return out;
}

// The test points' bytes: a double word count, then per entry a double
// word length of what follows and the entry: the GUID (double word, two
// words, eight bytes), x and y (signed double words), the element as text.
// A later writer may append to an entry; its length lets a reader skip it.
void PutGuid(std::vector<std::uint8_t>& out, const TGuid& guid)
{
    const std::size_t at = out.size();
    out.resize(at + 16);
    ByteOrder::Put32(out.data() + at, guid.data1);
    ByteOrder::Put16(out.data() + at + 4, guid.data2);
    ByteOrder::Put16(out.data() + at + 6, guid.data3);
    // The eight bytes of data4 are copied as they are, with no byte order applied.
    std::copy(guid.data4.begin(), guid.data4.end(), out.begin() + static_cast<std::ptrdiff_t>(at + 8));
}

void PutDWord(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    const std::size_t at = out.size();
    out.resize(at + 4);
    ByteOrder::Put32(out.data() + at, value);
}

std::vector<std::uint8_t> TestPointBytes(const std::vector<STestPointEntry>& points)
{
    std::vector<std::uint8_t> out;
    PutDWord(out, static_cast<std::uint32_t>(points.size()));
    for (const STestPointEntry& e : points) {
        // The entry length counts everything after this double word. For example, element "A1"
        // gives 28 + 4 = 32.
        PutDWord(out, static_cast<std::uint32_t>(kEntryFixedBytes + 2 * e.point.element.size()));
        PutGuid(out, e.guid);
        // The signed coordinates are stored as their 32-bit patterns, and ReadTestPoints casts
        // them back.
        PutDWord(out, static_cast<std::uint32_t>(e.point.x));
        PutDWord(out, static_cast<std::uint32_t>(e.point.y));
        PutText(out, e.point.element);
    }
    return out;
}

class CByteReader {
public:
    explicit CByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // Every read checks the remaining length first and only then moves pos_.
    std::uint32_t DWord()
    {
        Need(4);
        const std::uint32_t v = ByteOrder::Get32(bytes_.data() + pos_);
        pos_ += 4;
        return v;
    }
    std::uint16_t Word()
    {
        Need(2);
        const std::uint16_t v = ByteOrder::Get16(bytes_.data() + pos_);
        pos_ += 2;
        return v;
    }
    std::uint8_t Byte()
    {
        Need(1);
        return bytes_[pos_++];
    }
    /// The next `n` bytes as a reader of their own.
    CByteReader Part(std::size_t n)
    {
        // pos_ moves past all n bytes, whatever the part's reader then uses. Extra bytes a later
        // writer appends to an entry are therefore skipped, and a short entry cannot read into the
        // next one.
        Need(n);
        const CByteReader part(bytes_.subspan(pos_, n));
        pos_ += n;
        return part;
    }
    std::u16string Text()
    {
        const std::uint32_t length = DWord();
        // The length is checked against the remaining bytes before the string is allocated, so a
        // damaged length throws instead of allocating a huge buffer.
        Need(2 * static_cast<std::size_t>(length));
        std::u16string text(length, u'\0');
        for (std::uint32_t k = 0; k < length; ++k) text[k] = ByteOrder::Get16(bytes_.data() + pos_ + 2 * k);
        pos_ += 2 * static_cast<std::size_t>(length);
        return text;
    }

private:
    void Need(std::size_t n) const
    {
        // pos_ never exceeds the span's size, so the subtraction cannot wrap.
        if (bytes_.size() - pos_ < n) throw StreamIO::CFileException(StreamIO::errHandleEof, u"");
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

SReportDetails ReadReport(std::span<const std::uint8_t> bytes)
{
    CByteReader in(bytes);
    SReportDetails details;
    const std::uint32_t count = in.DWord();
    for (std::uint32_t k = 0; k < count; ++k) {
        std::u16string key = in.Text();
        std::u16string value = in.Text();
        bool known = false;
        for (const SKeyedField& f : kReportFields) {
            if (key == f.key) {
                // For a repeated known key the last value wins; repeated unknown keys are all
                // kept.
                details.*f.member = std::move(value);
                known = true;
                break;
            }
        }
        if (!known) details.others.emplace_back(std::move(key), std::move(value));
    }
    return details;
}

TGuid ReadGuid(CByteReader& in)
{
    TGuid guid;
    guid.data1 = in.DWord();
    guid.data2 = in.Word();
    guid.data3 = in.Word();
    for (std::uint8_t& b : guid.data4) b = in.Byte();
    return guid;
}

std::vector<STestPointEntry> ReadTestPoints(std::span<const std::uint8_t> bytes)
{
    CByteReader in(bytes);
    std::vector<STestPointEntry> points;
    const std::uint32_t count = in.DWord();
    // The count comes from outside: entries are read one by one.
    for (std::uint32_t k = 0; k < count; ++k) {
        // An entry shorter than the fields read from it throws from its own reader, and the length
        // of the entry is itself bounds-checked by Part.
        CByteReader entry = in.Part(in.DWord());
        STestPointEntry e;
        e.guid = ReadGuid(entry);
        e.point.x = static_cast<std::int32_t>(entry.DWord());
        e.point.y = static_cast<std::int32_t>(entry.DWord());
        e.point.element = entry.Text();
        points.push_back(std::move(e));
    }
    return points;
}

void WriteSection(CZVArchive& ar, std::u16string_view name, const std::vector<std::uint8_t>& bytes)
{
    ar.WriteString(name);
    // The length counts the section's bytes, so a reader can take or skip the whole section.
    ar.WriteDWord(static_cast<std::uint32_t>(bytes.size()));
    // The archive takes at most 65535 bytes at a time.
    for (std::size_t at = 0; at < bytes.size(); at += 0xFFFF)
        ar.WriteBytes(bytes.data() + at, static_cast<std::uint16_t>(std::min<std::size_t>(0xFFFF, bytes.size() - at)));
}

std::vector<std::uint8_t> ReadSectionBytes(CZVArchive& ar)
{
    const std::uint32_t length = ar.ReadDWord();
    // An oversized length is rejected before the vector is allocated.
    if (length > kMaxSectionBytes) throw StreamIO::CFileException(StreamIO::errInvalidData, u"");
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t at = 0; at < bytes.size(); at += 0xFFFF)
        ar.ReadBytes(bytes.data() + at, static_cast<std::uint16_t>(std::min<std::size_t>(0xFFFF, bytes.size() - at)));
    return bytes;
}

}  // namespace

bool SReportDetails::Empty() const
{
    // Empty only when every keyed field and the unknown pairs are all empty.
    for (const SKeyedField& f : kReportFields)
        if (!(this->*f.member).empty()) return false;
    return others.empty();
}

void WriteProjectExtras(CZVArchive& ar, const SProjectExtras& extras, const std::vector<STestPointEntry>& points)
{
    // With nothing to write no block is emitted at all, and ReadProjectExtras then finds the
    // archive at its end.
    if (extras.Empty() && points.empty()) return;
    const bool withReport = !extras.report.Empty();
    const bool withPoints = !points.empty();
    ar.WriteString(kProjectExtrasHeader);
    ar.WriteWord(kProjectExtrasFormat);
    // The count must equal the number of WriteSection calls below: the unknown sections, plus one
    // each for a non-empty report and for test points.
    ar.WriteDWord(static_cast<std::uint32_t>(extras.unknown.size() + (withReport ? 1 : 0) + (withPoints ? 1 : 0)));
    if (withReport) WriteSection(ar, kReportSection, ReportBytes(extras.report));
    if (withPoints) WriteSection(ar, kTestPointSection, TestPointBytes(points));
    // Unknown sections are written back after the known ones, with their names and bytes as read.
    for (const SExtraSection& section : extras.unknown) WriteSection(ar, section.name, section.bytes);
}

bool ReadProjectExtras(CZVArchive& ar, SProjectExtras& extras, std::vector<STestPointEntry>& points)
{
    // The outputs are cleared first, so any false result leaves them empty.
    extras = {};
    points.clear();
    // An archive that ends after the curves has no block, which counts as a successful read.
    if (ar.AtEnd()) return true;
    // Bytes after the curves that are not our block (another writer's, or
    // damage) are left alone, as the older readers leave them.
    try {
        // A different header or format word makes the call return false without reading further.
        if (ar.ReadString() != kProjectExtrasHeader) return false;
        if (ar.ReadWord() != kProjectExtrasFormat) return false;
        SProjectExtras read;
        std::vector<STestPointEntry> readPoints;
        const std::uint32_t sections = ar.ReadDWord();
        for (std::uint32_t k = 0; k < sections; ++k) {
            std::u16string name = ar.ReadString();
            std::vector<std::uint8_t> bytes = ReadSectionBytes(ar);
            if (name == kReportSection) {
                read.report = ReadReport(bytes);
            } else if (name == kTestPointSection) {
                // Several test point sections are concatenated in the order they were read.
                std::vector<STestPointEntry> more = ReadTestPoints(bytes);
                readPoints.insert(readPoints.end(), std::make_move_iterator(more.begin()),
                                  std::make_move_iterator(more.end()));
            } else {
                // Sections with unknown names are kept so that WriteProjectExtras can write them
                // back.
                read.unknown.push_back({std::move(name), std::move(bytes)});
            }
        }
        // The outputs are assigned only after the whole block has been parsed.
        extras = std::move(read);
        points = std::move(readPoints);
        return true;
    } catch (const StreamIO::CFileException&) {
        return false;
    }
}
