#include "data/ProjectExtras.h"

#include <span>

#include "base/ByteOrder.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/ZVArchive.h"

using StreamIO::CZVArchive;

namespace {

constexpr char16_t kReportSection[] = u"ReportDetails";
// A section longer than this is not one this program wrote: the block is damaged.
constexpr std::uint32_t kMaxSectionBytes = 64u << 20;

struct SKeyedField {
    const char16_t* key;
    std::u16string SReportDetails::*member;
};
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
    out.resize(at + 4 + 2 * text.size());
    ByteOrder::Put32(out.data() + at, static_cast<std::uint32_t>(text.size()));
    for (std::size_t k = 0; k < text.size(); ++k) ByteOrder::Put16(out.data() + at + 4 + 2 * k, text[k]);
}

std::vector<std::uint8_t> ReportBytes(const SReportDetails& details)
{
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    for (const SKeyedField& f : kReportFields)
        if (!(details.*f.member).empty()) pairs.emplace_back(f.key, details.*f.member);
    pairs.insert(pairs.end(), details.others.begin(), details.others.end());
    std::vector<std::uint8_t> out(4);
    ByteOrder::Put32(out.data(), static_cast<std::uint32_t>(pairs.size()));
    for (const auto& [key, value] : pairs) {
        PutText(out, key);
        PutText(out, value);
    }
    return out;
}

class CByteReader {
public:
    explicit CByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint32_t DWord()
    {
        Need(4);
        const std::uint32_t v = ByteOrder::Get32(bytes_.data() + pos_);
        pos_ += 4;
        return v;
    }
    std::u16string Text()
    {
        const std::uint32_t length = DWord();
        Need(2 * static_cast<std::size_t>(length));
        std::u16string text(length, u'\0');
        for (std::uint32_t k = 0; k < length; ++k) text[k] = ByteOrder::Get16(bytes_.data() + pos_ + 2 * k);
        pos_ += 2 * static_cast<std::size_t>(length);
        return text;
    }

private:
    void Need(std::size_t n) const
    {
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
                details.*f.member = std::move(value);
                known = true;
                break;
            }
        }
        if (!known) details.others.emplace_back(std::move(key), std::move(value));
    }
    return details;
}

void WriteSection(CZVArchive& ar, std::u16string_view name, const std::vector<std::uint8_t>& bytes)
{
    ar.WriteString(name);
    ar.WriteDWord(static_cast<std::uint32_t>(bytes.size()));
    // The archive takes at most 65535 bytes at a time.
    for (std::size_t at = 0; at < bytes.size(); at += 0xFFFF)
        ar.WriteBytes(bytes.data() + at, static_cast<std::uint16_t>(std::min<std::size_t>(0xFFFF, bytes.size() - at)));
}

std::vector<std::uint8_t> ReadSectionBytes(CZVArchive& ar)
{
    const std::uint32_t length = ar.ReadDWord();
    if (length > kMaxSectionBytes) throw StreamIO::CFileException(StreamIO::errInvalidData, u"");
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t at = 0; at < bytes.size(); at += 0xFFFF)
        ar.ReadBytes(bytes.data() + at, static_cast<std::uint16_t>(std::min<std::size_t>(0xFFFF, bytes.size() - at)));
    return bytes;
}

}  // namespace

bool SReportDetails::Empty() const
{
    for (const SKeyedField& f : kReportFields)
        if (!(this->*f.member).empty()) return false;
    return others.empty();
}

void WriteProjectExtras(CZVArchive& ar, const SProjectExtras& extras)
{
    if (extras.Empty()) return;
    const bool withReport = !extras.report.Empty();
    ar.WriteString(kProjectExtrasHeader);
    ar.WriteWord(kProjectExtrasFormat);
    ar.WriteDWord(static_cast<std::uint32_t>(extras.unknown.size() + (withReport ? 1 : 0)));
    if (withReport) WriteSection(ar, kReportSection, ReportBytes(extras.report));
    for (const SExtraSection& section : extras.unknown) WriteSection(ar, section.name, section.bytes);
}

bool ReadProjectExtras(CZVArchive& ar, SProjectExtras& extras)
{
    extras = {};
    if (ar.AtEnd()) return true;
    // Bytes after the curves that are not our block (another writer's, or
    // damage) are left alone, as the older readers leave them.
    try {
        if (ar.ReadString() != kProjectExtrasHeader) return false;
        if (ar.ReadWord() != kProjectExtrasFormat) return false;
        SProjectExtras read;
        const std::uint32_t sections = ar.ReadDWord();
        for (std::uint32_t k = 0; k < sections; ++k) {
            std::u16string name = ar.ReadString();
            std::vector<std::uint8_t> bytes = ReadSectionBytes(ar);
            if (name == kReportSection)
                read.report = ReadReport(bytes);
            else
                read.unknown.push_back({std::move(name), std::move(bytes)});
        }
        extras = std::move(read);
        return true;
    } catch (const StreamIO::CFileException&) {
        return false;
    }
}
