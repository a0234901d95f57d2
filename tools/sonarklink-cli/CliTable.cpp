/*
 * Lays out rows of UTF-8 cells as aligned text lines. TableText first widens each column to its
 * widest header or cell, as measured by TextWidth. It then renders every line through Line, which
 * pads each cell on the side its column's alignment asks for.
 */
#include "CliTable.h"

#include <algorithm>

namespace cli {
namespace {

constexpr const char* kGap = "  ";

std::string Cell(const std::vector<std::string>& row, std::size_t column)
{
    return column < row.size() ? row[column] : std::string();
}

std::string Line(const std::vector<STableColumn>& columns, const std::vector<std::size_t>& widths,
                 const std::vector<std::string>& cells)
{
    std::string line;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string text = Cell(cells, c);
        // min keeps the unsigned subtraction from wrapping if a text is wider than its column.
        const std::string pad(widths[c] - std::min(widths[c], TextWidth(text)), ' ');
        if (c > 0) line += kGap;
        line += columns[c].alignRight ? pad + text : text + pad;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

}  // namespace

// Counts every byte except UTF-8 continuation bytes, so "é" (two bytes, C3 A9) counts as one.
std::size_t TextWidth(const std::string& utf8)
{
    // Continuation bytes (10xxxxxx) do not start a character.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string TableText(const std::vector<STableColumn>& columns, const std::vector<std::vector<std::string>>& rows,
                      bool header)
{
    std::vector<std::size_t> widths;
    std::vector<std::string> headers;
    for (const STableColumn& c : columns) {
        widths.push_back(TextWidth(c.header));
        headers.push_back(c.header);
    }
    for (const auto& row : rows)
        for (std::size_t c = 0; c < columns.size(); ++c) widths[c] = std::max(widths[c], TextWidth(Cell(row, c)));
    std::string text = header ? Line(columns, widths, headers) : std::string();
    for (const auto& row : rows) text += Line(columns, widths, row);
    return text;
}

}  // namespace cli
