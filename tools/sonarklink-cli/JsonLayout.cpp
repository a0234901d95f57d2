#include "JsonLayout.h"

#include <algorithm>

namespace cli {
namespace {

constexpr int kIndentStep = 2;

std::string Scalar(const ordered_json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool OneLine(const ordered_json& array)
{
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

}  // namespace cli
