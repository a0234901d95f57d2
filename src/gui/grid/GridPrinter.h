#pragma once
// Printing the object grid: every page shows a header band (three texts,
// a line under them), the grid's header row as column headings, the rows
// that fit whole, and a footer band (a line, "Page n of m", the document's
// name, the date and time). The logical page is as wide as the grid plus
// two margins and as high as the paper's proportions make it, so the whole
// grid width fits every page. The same path serves printers, PDF files and
// the print preview. The geometry is pure (PrintGeometry).
//
// User-interface thread only.

#include <QDateTime>
#include <QString>
#include <span>
#include <vector>

#include "resources/StringIds.h"

class CGridCtrl;
class QPainter;
class QPrinter;

/// The texts of the header and footer bands, built anew for every print.
struct TPrintHeaderFooter {
    QString headerLeft;
    QString headerCenter;
    QString headerRight;       // empty: the program's name stands there
    int pageFormatId = StringId::pageOfPages;
    QString documentName;
    int dateFormatId = StringId::datePictureFirst;
    int timeFormatId = StringId::timePictureFirst;
};

/// Where the parts of a page stand, in logical units (the printer font's).
struct SPrintGeometry {
    int width = 0;        // logical page width: the grid and both margins
    int height = 0;       // logical page height, after the paper's proportions
    int margin = 0;       // left and right
    int textHeight = 0;
    int headerBand = 0;   // 2 text lines
    int footerBand = 0;   // 2 text lines
    int gap = 0;          // 1 text line
    int headingTop = 0;   // the column headings
    int bodyTop = 0;      // the first row of a page
    int footerTop = 0;
    int rowRoom = 0;      // room for rows on a page
};

namespace GridPrint {

/// The page geometry for a grid `gridWidth` wide whose header row is
/// `headingHeight` high, on paper of `paperWidth` × `paperHeight` device
/// pixels, with the printer font's text height and average character width.
SPrintGeometry PrintGeometry(int gridWidth, int headingHeight, double paperWidth, double paperHeight, int textHeight,
                             int averageCharWidth);

/// The document's name as the footer shows it: the part after the last folder separator.
QString FooterDocumentName(const QString& name);

/// "Page %d of %d" filled in.
QString PageText(const QString& format, int page, int count);

/// The footer's right text: `now` with the date picture, a blank, the time picture.
QString FooterDateTime(const QDateTime& now, int dateFormatId, int timeFormatId);

}  // namespace GridPrint

class CGridPrinter {
public:
    /// `grid` is printed as it stands; nothing of it changes.
    CGridPrinter(CGridCtrl& grid, TPrintHeaderFooter texts);

    /// The rows below the header that are printed: all, or those selected.
    std::vector<int> PrintedRows(bool selectionOnly) const;
    /// The page (from 1) of each printed row on `printer`'s paper.
    std::vector<int> Pages(QPrinter& printer, std::span<const int> rows) const;
    /// Prints every page; false when a page could not be started.
    bool Print(QPrinter& printer, bool selectionOnly, const QDateTime& now = QDateTime::currentDateTime());

private:
    SPrintGeometry Geometry(QPrinter& printer) const;
    void DrawBands(QPainter& painter, const SPrintGeometry& g, int page, int count, const QString& dateTime) const;

    CGridCtrl& grid_;
    TPrintHeaderFooter texts_;
};
