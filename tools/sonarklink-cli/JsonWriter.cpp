/*
 * Writes JSON text step by step into out_, with levels_ as a stack of the open objects and arrays.
 * Every value and key passes through BeforeValue, which adds the comma and line break its level
 * needs. Key sets afterKey_ so that the next value is placed right after the colon instead. Begin
 * and End calls must pair, since Close pops the top level.
 */
#include "JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/Text.h"

namespace cli {

void CJsonWriter::Indent()
{
    out_ += '\n';
    // Two blanks per open level. Close pops before calling this, so a closing bracket lines up
    // with the line that opened it.
    out_.append(levels_.size() * 2, ' ');
}

void CJsonWriter::BeforeValue()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    SLevel& level = levels_.back();
    // Inlined levels separate values with ", " and never break the line.
    if (level.count++ > 0) out_ += level.inlined ? ", " : ",";
    if (!level.inlined) Indent();
}

void CJsonWriter::Open(char bracket, bool inlined)
{
    BeforeValue();
    out_ += bracket;
    levels_.push_back(SLevel{inlined, 0});
}

void CJsonWriter::Close(char bracket)
{
    const SLevel level = levels_.back();
    levels_.pop_back();
    // A container that got no value closes right after its opening bracket, giving "{}" or "[]".
    if (level.count > 0 && !level.inlined) Indent();
    out_ += bracket;
}

void CJsonWriter::BeginObject() { Open('{', false); }
void CJsonWriter::EndObject() { Close('}'); }
void CJsonWriter::BeginArray(bool inlined) { Open('[', inlined); }
void CJsonWriter::EndArray() { Close(']'); }

void CJsonWriter::Key(std::string_view key)
{
    BeforeValue();
    Quote(key);
    out_ += ": ";
    afterKey_ = true;
}

void CJsonWriter::Quote(std::string_view utf8)
{
    out_ += '"';
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
            if (u < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
                out_ += escaped;
            } else {
                out_ += c;
            }
        }
    }
    out_ += '"';
}

void CJsonWriter::String(std::u16string_view text)
{
    String(std::string_view(Text::ToUtf8(text)));
}

void CJsonWriter::String(std::string_view utf8)
{
    BeforeValue();
    Quote(utf8);
}

void CJsonWriter::Int(long long value)
{
    BeforeValue();
    out_ += std::to_string(value);
}

void CJsonWriter::UInt(unsigned long long value)
{
    BeforeValue();
    out_ += std::to_string(value);
}

void CJsonWriter::Double(double value)
{
    // NaN and infinities have no JSON form and become null.
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    BeforeValue();
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out_.append(text, result.ptr);
}

void CJsonWriter::Bool(bool value)
{
    BeforeValue();
    out_ += value ? "true" : "false";
}

void CJsonWriter::Null()
{
    BeforeValue();
    out_ += "null";
}

}  // namespace cli
