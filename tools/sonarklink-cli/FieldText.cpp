/*
 * Turns a JSON object into plain "name: value" lines. Scalars follow the name, and array elements
 * go on the name's line, each after a blank. Nested objects go on the next lines, through
 * recursion with the indent grown by kNestedIndent. Strings are written without quotes.
 */
#include "FieldText.h"

#include <charconv>
#include <cmath>

namespace cli {
namespace {

constexpr int kNestedIndent = 2;

// The shortest text that reads back as the same number; null for NaN and infinities.
std::string DoubleText(double v)
{
    if (!std::isfinite(v)) return "null";
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}

std::string ValueText(const ordered_json& v)
{
    // Unsigned is tested before signed because nlohmann also reports an unsigned number as an
    // integer, and reading 18446744073709551615 as long long would print a negative number.
    if (v.is_number_float()) return DoubleText(v.get<double>());
    if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_string()) return v.get_ref<const std::string&>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return "null";
}

}  // namespace

std::string FieldText(const ordered_json& fields, int indent)
{
    std::string out;
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    for (const auto& [name, value] : fields.items()) {
        out += pad;
        out += name;
        out += ':';
        if (value.is_object()) {
            out += '\n';
            out += FieldText(value, indent + kNestedIndent);
            continue;
        }
        // An empty array leaves just "name:" on its line.
        if (value.is_array()) {
            for (const ordered_json& element : value) {
                out += ' ';
                out += ValueText(element);
            }
        } else {
            out += ' ';
            out += ValueText(value);
        }
        out += '\n';
    }
    return out;
}

}  // namespace cli
