/*
 * Reads and writes test points as a four-column CSV of id, element, x and y. ReadPointFile decodes
 * the bytes, picks the separator from the first line, splits records with quote handling and
 * parses each data record, failing the whole file on the first bad one. PlanPointImport then
 * matches the parsed lines to list objects by object id and turns them into edits and notes
 * without changing the list. ImportNotes words those notes, and TestPointCsv writes points for
 * chosen objects in the same layout.
 */
#include "data/TestPointCsv.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "base/Text.h"
#include "data/SonarkData.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
constexpr char16_t kHeader[][8] = {u"id", u"element", u"x", u"y"};
constexpr std::size_t kFields = 4;
// A list of ids in a note names at most this many.
constexpr std::size_t kIdsNamed = 20;

bool Blank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

std::u16string_view Trim(std::u16string_view text)
{
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    return text;
}

std::u16string Decoded(std::string_view bytes)
{
    // A leading byte-order mark is dropped before decoding.
    if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
    // A file that itself holds the replacement character stays read as UTF-8, even where other
    // bytes were invalid.
    std::u16string text = Text::FromUtf8(bytes);
    // A replacement character the file did not hold itself: the bytes are no UTF-8.
    if (text.find(u'\uFFFD') != std::u16string::npos && bytes.find(kReplacement) == std::string_view::npos)
        text = Text::FromLatin1(bytes);
    return text;
}

// Each record keeps the line it started on, so faults name the file's line even after quoted
// fields have spanned several lines.
struct SRecord {
    int line = 0;
    std::vector<std::u16string> fields;
};

// The text's records, split at `separator` and at line ends outside
// quotes; false (with `badLine`) for a quoted field that does not end.
bool SplitRecords(std::u16string_view text, char16_t separator, std::vector<SRecord>& records, int& badLine)
{
    std::size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        SRecord record{line, {}};
        for (;;) {
            std::u16string field;
            std::size_t start = i;
            while (start < text.size() && Blank(text[start])) ++start;
            // Blanks before an opening quote are skipped; an unquoted field keeps its leading
            // blanks here, and later reading trims them.
            if (start < text.size() && text[start] == u'"') {
                const int opened = line;
                i = start + 1;
                for (;;) {
                    if (i >= text.size()) {
                        // An unclosed quote fails the whole text and names the line where the
                        // quote opened.
                        badLine = opened;
                        return false;
                    }
                    const char16_t c = text[i++];
                    if (c == u'"') {
                        // A doubled quote inside quotes is one literal quote: "a""b" yields a"b.
                        if (i < text.size() && text[i] == u'"') {
                            field.push_back(u'"');
                            ++i;
                            continue;
                        }
                        break;
                    }
                    // Line ends inside quotes stay in the field, with carriage returns dropped,
                    // and still advance the line count.
                    if (c == u'\n') ++line;
                    if (c != u'\r') field.push_back(c);
                }
                // Blanks after the closing quote belong to nobody.
                while (i < text.size() && Blank(text[i])) ++i;
            }
            // Text after a closing quote, up to the separator, joins the field, so "ab"c reads as
            // abc.
            while (i < text.size() && text[i] != separator && text[i] != u'\n') {
                if (text[i] != u'\r') field.push_back(text[i]);
                ++i;
            }
            record.fields.push_back(std::move(field));
            if (i < text.size() && text[i] == separator) {
                ++i;
                continue;
            }
            if (i < text.size()) {  // the line's end
                ++i;
                ++line;
            }
            break;
        }
        // A record of one blank field is an empty or blank line and is dropped; "a," still gives
        // two fields, the second one empty.
        const bool blank = record.fields.size() == 1 && Trim(record.fields.front()).empty();
        if (!blank) records.push_back(std::move(record));
    }
    return true;
}

bool IsHeader(const SRecord& record)
{
    // Only a four-field record whose trimmed fields equal id, element, x and y, ignoring case,
    // counts as a header.
    if (record.fields.size() != kFields) return false;
    for (std::size_t f = 0; f < kFields; ++f)
        if (!Text::EqualsNoCase(Trim(record.fields[f]), kHeader[f])) return false;
    return true;
}

std::u16string Fault(int id, std::initializer_list<Text::FormatArg> args)
{
    return Text::Format(Strings::Load(id), args);
}

std::optional<std::uint32_t> ParseId(std::u16string_view text)
{
    text = Trim(text);
    std::string ascii;
    for (const char16_t c : text) {
        // Only digits count, with no sign; an empty text, or a value beyond 32 bits such as
        // "4294967296", gives nullopt.
        if (c < u'0' || c > u'9') return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    std::uint32_t id = 0;
    const char* end = ascii.data() + ascii.size();
    const auto [stop, error] = std::from_chars(ascii.data(), end, id);
    if (ascii.empty() || error != std::errc() || stop != end) return std::nullopt;
    return id;
}

// Reads one data record into `out`; the fault's text otherwise.
std::u16string ReadLine(const SRecord& record, char16_t decimal, SPointLine& out)
{
    const int line = record.line;
    // Every data record needs exactly four fields; the fault reports the line and how many fields
    // it had.
    if (record.fields.size() != kFields)
        return Fault(StringId::csvFieldCount, {line, static_cast<int>(record.fields.size())});
    const std::optional<std::uint32_t> id = ParseId(record.fields[0]);
    if (!id) return Fault(StringId::csvBadId, {line, Trim(record.fields[0])});
    const std::u16string_view element = Trim(record.fields[1]);
    if (element.size() > kMaxElementLength)
        return Fault(StringId::csvElementTooLong, {line, static_cast<int>(kMaxElementLength)});
    double xy[2] = {};
    for (int k = 0; k < 2; ++k) {
        // x and y use the file's decimal separator; the fault names the coordinate and its trimmed
        // text.
        const std::optional<double> value = ParseDecimal(record.fields[2 + k], decimal);
        if (!value) return Fault(StringId::csvBadNumber, {line, k == 0 ? u"x" : u"y", Trim(record.fields[2 + k])});
        xy[k] = *value;
    }
    out = {line, *id, std::u16string(element), xy[0], xy[1]};
    return {};
}

template <class T>
void AddOnce(std::vector<T>& list, T value)
{
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

std::u16string IdList(const std::vector<std::uint32_t>& ids)
{
    std::u16string text;
    // At most kIdsNamed ids are listed: 25 ids show the first 20, followed by a note of 5 more.
    for (std::size_t k = 0; k < ids.size() && k < kIdsNamed; ++k) {
        if (k > 0) text += u", ";
        text += Text::Format(u"%u", {ids[k]});
    }
    if (ids.size() > kIdsNamed)
        text = Fault(StringId::andMore, {text, static_cast<int>(ids.size() - kIdsNamed)});
    return text;
}

// A field as the file needs it: in quotes when it holds a separator, a
// quote, a line end or blanks at its ends.
std::u16string FileField(const std::u16string& text)
{
    // Either separator forces quotes, whichever one the file uses; inner quotes are doubled to
    // match how SplitRecords reads them.
    const bool quoted = text.find_first_of(u",;\"\r\n") != std::u16string::npos ||
                        (!text.empty() && (Blank(text.front()) || Blank(text.back())));
    if (!quoted) return text;
    return u"\"" + Text::ReplaceAll(text, u"\"", u"\"\"") + u"\"";
}

}  // namespace

SPointFile ReadPointFile(std::string_view bytes)
{
    SPointFile file;
    const std::u16string text = Decoded(bytes);
    // Any semicolon in the first line, even one inside quotes, makes ';' the separator and ',' the
    // decimal separator for the whole file; otherwise ',' separates and '.' is decimal.
    const std::u16string_view first = std::u16string_view(text).substr(0, text.find(u'\n'));
    const bool semicolons = first.find(u';') != std::u16string_view::npos;
    std::vector<SRecord> records;
    int badLine = 0;
    if (!SplitRecords(text, semicolons ? u';' : u',', records, badLine)) {
        file.error = Fault(StringId::csvOpenQuote, {badLine});
        return file;
    }
    for (std::size_t r = 0; r < records.size(); ++r) {
        // Only the first kept record may be a header; a header-like record later on fails as data
        // with a bad id.
        if (r == 0 && IsHeader(records[r])) continue;
        SPointLine line;
        file.error = ReadLine(records[r], semicolons ? u',' : u'.', line);
        // The first faulty record ends reading: the lines read so far are dropped and only its
        // fault is returned.
        if (!file.error.empty()) {
            file.lines.clear();
            return file;
        }
        file.lines.push_back(std::move(line));
    }
    // A file with only a header or blank lines is also an error.
    if (file.lines.empty()) file.error = Strings::Load(StringId::csvNoPoints);
    return file;
}

SPointImport PlanPointImport(const CSonarkData& list, const std::vector<SPointLine>& lines)
{
    SPointImport import;
    std::unordered_map<std::uint32_t, std::vector<int>> objectsOf;
    // Each object id maps to its list indices in list order, since ids can repeat.
    for (int k = 0; k < list.GetCount(); ++k) objectsOf[list.At(k).objectId].push_back(k);
    std::unordered_map<std::uint32_t, std::size_t> taken;
    for (const SPointLine& line : lines) {
        const auto it = objectsOf.find(line.id);
        if (it == objectsOf.end()) {
            AddOnce(import.unknownIds, line.id);
            continue;
        }
        if (it->second.size() > 1) AddOnce(import.sharedIds, line.id);
        // Lines with the same id take that id's objects in turn. With objects 2 and 5 holding id
        // 7, the first id-7 line goes to 2, the second to 5 and a third is surplus, while 7 is
        // also noted as shared.
        std::size_t& next = taken[line.id];
        if (next >= it->second.size()) {
            AddOnce(import.surplusIds, line.id);
            continue;
        }
        const int k = it->second[next++];
        const TObject& o = list.At(k);
        const std::optional<std::int32_t> x = PointUnits(line.x, o.unitSystem);
        const std::optional<std::int32_t> y = PointUnits(line.y, o.unitSystem);
        // A coordinate beyond reach discards the whole plan, edits and notes alike, and reports
        // the line, the axis, the value and the reach in that object's unit.
        if (!x || !y) {
            import = {};
            import.error = Fault(StringId::csvOutOfReach,
                                 {line.line, x ? u"y" : u"x", LengthText(x ? line.y : line.x), PointReachText(o.unitSystem)});
            return import;
        }
        const STestPoint point{line.element, *x, *y};
        // Only an existing point that differs counts as replaced; an identical one still yields an
        // edit.
        if (o.hasPoint && TestPointOf(o) != point) ++import.replaced;
        import.edits.push_back({k, point});
    }
    return import;
}

std::u16string ImportNotes(const SPointImport& import)
{
    std::u16string notes;
    const std::pair<const std::vector<std::uint32_t>*, int> parts[] = {
        {&import.unknownIds, StringId::importUnknownIds},
        {&import.sharedIds, StringId::importSharedIds},
        {&import.surplusIds, StringId::importSurplusIds},
    };
    // Notes come one per line, in the order unknown, shared, surplus; empty lists add nothing.
    for (const auto& [ids, textId] : parts) {
        if (ids->empty()) continue;
        if (!notes.empty()) notes += u'\n';
        notes += Fault(textId, {IdList(*ids)});
    }
    return notes;
}

std::string TestPointCsv(const CSonarkData& list, const std::vector<int>& objects)
{
    // The header is always written, with ',' as the separator, even when no object has a point.
    std::u16string text = u"id,element,x,y\n";
    for (const int k : objects) {
        const TObject& o = list.At(k);
        // Objects without a point are skipped; the rest follow the caller's order, with
        // coordinates in each object's own unit.
        if (!o.hasPoint) continue;
        text += Text::Format(u"%u", {o.objectId}) + u',' + FileField(o.element) + u',' +
                LengthText(PointLength(o.pointX, o.unitSystem)) + u',' +
                LengthText(PointLength(o.pointY, o.unitSystem)) + u'\n';
    }
    return Text::ToUtf8(text);
}
