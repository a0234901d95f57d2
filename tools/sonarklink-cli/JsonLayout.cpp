/*
 * Lays out an ordered_json value by recursion. Objects put each member on its own line, arrays do
 * the same only when some element is an object or array, and everything else goes through
 * nlohmann's compact dump. The depth passed down sets the indent, two blanks per level.
 * PrintJsonStreamed reuses this layout for a document whose one big array is produced element by
 * element.
 */
#include "JsonLayout.h"

#include <algorithm>
#include <stdexcept>

namespace cli {
namespace {

constexpr int kIndentStep = 2;

std::string Scalar(const ordered_json& value)
{
    // An indent of -1 gives compact output, and the replace handler writes U+FFFD for invalid
    // UTF-8 instead of throwing.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool OneLine(const ordered_json& array)
{
    // An empty array also counts as one line and prints as "[]".
    return std::none_of(array.begin(), array.end(), [](const ordered_json& v) { return v.is_structured(); });
}

void Append(std::string& out, const ordered_json& value, int depth);

void NewLine(std::string& out, int depth)
{
    out += '\n';
    out.append(static_cast<std::size_t>(depth * kIndentStep), ' ');
}

void AppendObject(std::string& out, const ordered_json& object, int depth)
{
    out += '{';
    bool first = true;
    for (const auto& [key, member] : object.items()) {
        if (!first) out += ',';
        first = false;
        NewLine(out, depth + 1);
        out += Scalar(ordered_json(key));
        out += ": ";
        Append(out, member, depth + 1);
    }
    // An empty object stays "{}", with no line break inside.
    if (!object.empty()) NewLine(out, depth);
    out += '}';
}

void AppendArray(std::string& out, const ordered_json& array, int depth)
{
    out += '[';
    const bool oneLine = OneLine(array);
    bool first = true;
    for (const ordered_json& element : array) {
        if (!first) out += oneLine ? ", " : ",";
        first = false;
        if (!oneLine) NewLine(out, depth + 1);
        Append(out, element, depth + 1);
    }
    if (!oneLine) NewLine(out, depth);
    out += ']';
}

void Append(std::string& out, const ordered_json& value, int depth)
{
    if (value.is_object()) AppendObject(out, value, depth);
    else if (value.is_array()) AppendArray(out, value, depth);
    else out += Scalar(value);
}

}  // namespace

std::string JsonText(const ordered_json& document)
{
    std::string out;
    Append(out, document, 0);
    out += '\n';
    return out;
}

std::string JsonValueText(const ordered_json& value, int depth)
{
    std::string out;
    Append(out, value, depth);
    return out;
}

void PrintJsonStreamed(std::FILE* out, ordered_json document, const std::string& key, int count,
                       const std::function<ordered_json(int)>& element)
{
    // The array's place in the laid-out document is marked by a text no value has.
    const std::string mark = "\\u0001streamed";
    // The document is a copy, so replacing the member leaves the caller's document untouched.
    document[key] = "\x01streamed";
    const std::string text = JsonText(document);
    const std::size_t at = text.find('"' + mark + '"');
    // The writer escapes the control character as above; should it ever
    // not, the output would be wrong, so the program stops instead.
    if (at == std::string::npos) throw std::logic_error("streamed JSON: the array's place was not found");
    std::fwrite(text.data(), 1, at, out);
    if (count == 0) std::fputs("[]", out);
    // Each element is laid out at depth 2, as a member of the top-level array, after "[" or ","
    // and a line break with four blanks. For example, two elements give "[", a line break, four
    // blanks, the first object and ",", then the second object the same way, and finally a line
    // break, two blanks and "]". This matches what JsonText prints for a whole array of objects.
    for (int i = 0; i < count; ++i) {
        std::string item = i == 0 ? "[" : ",";
        NewLine(item, 2);
        item += JsonValueText(element(i), 2);
        std::fwrite(item.data(), 1, item.size(), out);
    }
    if (count > 0) {
        std::string end;
        NewLine(end, 1);
        end += ']';
        std::fwrite(end.data(), 1, end.size(), out);
    }
    // Skips the mark and its two quotes.
    const std::size_t after = at + mark.size() + 2;
    std::fwrite(text.data() + after, 1, text.size() - after, out);
}

}  // namespace cli
