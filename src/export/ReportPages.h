#pragma once
// Where the parts of the project report go on its pages: blocks flow down
// the page body and move whole to the next page when they do not fit what
// is left; a table repeats its header row at the top of every page it runs
// onto and never splits a row. Pure arithmetic in the page's units, used
// once to count the pages and once to draw them.

#include <span>
#include <vector>

struct SPagePlace {
    int page = 1;  // from 1
    int top = 0;   // from the top of the page body
};

struct STablePlaces {
    std::vector<SPagePlace> headers;  // one per page the table is on, in page order
    std::vector<SPagePlace> rows;     // one per row
};

class CPageFlow {
public:
    /// A page body `bodyHeight` high (at least 1); blocks are `gap` apart.
    CPageFlow(int bodyHeight, int gap);

    /// Places a block `height` high. It starts a new page when it does not
    /// fit the rest of this one together with `keepRoom` (room that must
    /// follow it on the same page: a heading keeps its first line). A block
    /// taller than a page takes a page of its own.
    SPagePlace Place(int height, int keepRoom = 0);
    /// Places a table: its header, then each row whole, the header again at
    /// the top of every following page.
    STablePlaces PlaceTable(int headerHeight, std::span<const int> rowHeights);
    /// Ends the page: the next block starts a new one.
    void BreakPage();

    int Pages() const { return page_; }

private:
    bool Fits(int height) const;

    int body_;
    int gap_;
    int page_ = 1;
    int used_ = 0;  // 0: nothing on this page yet
};

/// The widths of a table's columns on a line `total` wide, from each
/// column's natural width (its widest text on one line) and its least
/// width (its widest word, which never breaks): extra room is shared out in
/// proportion to the natural widths; missing room is taken from what each
/// column has beyond its least width, in proportion, so texts wrap between
/// words; only when even the words do not fit are the least widths scaled
/// down. The widths add up to `total` whenever the columns are not empty.
std::vector<int> ReportColumnWidths(std::span<const int> natural, std::span<const int> least, int total);
