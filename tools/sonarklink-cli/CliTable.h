#pragma once
// Text tables for people: a header line and one line per row, columns two
// blanks apart, each as wide as its widest text (counted in characters, not
// bytes), numbers right-aligned. Trailing blanks are left out.

#include <string>
#include <vector>

namespace cli {

struct STableColumn {
    std::string header;
    bool alignRight = false;
};

/// Cells are UTF-8; a row with fewer cells than columns is padded with empty
/// ones. Without `header` the headers only count for the widths.
std::string TableText(const std::vector<STableColumn>& columns, const std::vector<std::vector<std::string>>& rows,
                      bool header = true);

/// The number of characters of UTF-8 text.
std::size_t TextWidth(const std::string& utf8);

}  // namespace cli
