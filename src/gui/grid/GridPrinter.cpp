/*
 * Prints the grid's scrolling rows, all of them or the selected ones, page by page. A logical page
 * fits the grid's width plus margins across the paper, and PrintPages splits the rows by height.
 * Each page gets header and footer bands, the first fixed row as a heading and its share of rows,
 * drawn through the grid's DrawRows. Print sets the printer resolution first, because Geometry and
 * Pages read the paper size in printer pixels.
 */
#include "gui/grid/GridPrinter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "base/Text.h"
#include "gui/grid/GridCtrl.h"
#include "gui/grid/GridGeometry.h"
#include "gui/kit/DateTimeFormats.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

constexpr int kFontHeight = 11;
constexpr int kBandLines = 2;
constexpr int kMarginChars = 4;

QFont PrinterFont(bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kFontHeight);
    font.setBold(bold);
    return font;
}

int ScreenResolution()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

}  // namespace

namespace GridPrint {

// The logical page height keeps the paper's aspect at the logical width. Example: grid 800,
// character width 7, text 14, heading 20 on paper 600 x 800 gives margin 28, width 856, height
// 1141 and row room 1141 - 20 - (56 + 28) = 1037.
SPrintGeometry PrintGeometry(int gridWidth, int headingHeight, double paperWidth, double paperHeight, int textHeight,
                             int averageCharWidth)
{
    SPrintGeometry g;
    g.margin = kMarginChars * averageCharWidth;
    g.width = gridWidth + 2 * g.margin;
    // A zero paper width gives height 0 instead of a division by zero.
    g.height = paperWidth > 0 ? static_cast<int>(g.width * paperHeight / paperWidth) : 0;
    g.textHeight = textHeight;
    g.headerBand = kBandLines * textHeight;
    g.footerBand = kBandLines * textHeight;
    g.gap = textHeight;
    g.headingTop = g.headerBand + g.gap;
    g.bodyTop = g.headingTop + headingHeight;
    g.footerTop = g.height - g.footerBand;
    g.rowRoom = g.height - headingHeight - (g.headerBand + g.footerBand + 2 * g.gap);
    return g;
}

QString FooterDocumentName(const QString& name)
{
    // Keeps the part after the last backslash or slash, whichever comes later; with neither, the
    // whole name is kept.
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? name : name.mid(cut + 1);
}

QString PageText(const QString& format, int page, int count)
{
    return ToQString(Text::Format(FromQString(format), {page, count}));
}

QString FooterDateTime(const QDateTime& now, int dateFormatId, int timeFormatId)
{
    return FormatWithPictures(now.toSecsSinceEpoch(), LoadString(dateFormatId), LoadString(timeFormatId));
}

}  // namespace GridPrint

CGridPrinter::CGridPrinter(CGridCtrl& grid, TPrintHeaderFooter texts) : grid_(grid), texts_(std::move(texts)) {}

// Rows are taken in grid order; with selectionOnly, selection is tested on column 1 of each row.
std::vector<int> CGridPrinter::PrintedRows(bool selectionOnly) const
{
    std::vector<int> rows;
    for (int row = grid_.GetFixedRowCount(); row < grid_.GetRowCount(); ++row)
        if (!selectionOnly || grid_.IsCellSelected(row, 1)) rows.push_back(row);
    return rows;
}

SPrintGeometry CGridPrinter::Geometry(QPrinter& printer) const
{
    const QFontMetrics metrics(PrinterFont(false));
    const QString sample = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ");
    const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
    // The heading height is that of row 0, the only fixed row that is printed.
    const int heading = grid_.GetFixedRowCount() > 0 ? grid_.RowHeight(0) : 0;
    // The average character width is the sample's advance divided by 52.
    return GridPrint::PrintGeometry(grid_.TotalWidth(), heading, paper.width(), paper.height(), metrics.height(),
                                    metrics.horizontalAdvance(sample) / 52);
}

std::vector<int> CGridPrinter::Pages(QPrinter& printer, std::span<const int> rows) const
{
    std::vector<int> heights;
    heights.reserve(rows.size());
    for (const int row : rows) heights.push_back(grid_.RowHeight(row));
    return PrintPages(heights, Geometry(printer).rowRoom);
}

bool CGridPrinter::Print(QPrinter& printer, bool selectionOnly, const QDateTime& now)
{
    // The cells' fonts are in points: at the screen's resolution they keep
    // the proportions they have on screen once the page is scaled to the grid.
    printer.setResolution(ScreenResolution());
    const std::vector<int> rows = PrintedRows(selectionOnly);
    const std::vector<int> pages = Pages(printer, rows);
    // With no rows there is still one page, carrying only the bands and the heading.
    const int count = pages.empty() ? 1 : pages.back();
    const SPrintGeometry g = Geometry(printer);
    const QString dateTime = GridPrint::FooterDateTime(now, texts_.dateFormatId, texts_.timeFormatId);
    printer.setFromTo(1, count);

    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // next walks rows and pages together. The page numbers never go down, so each page takes the
    // following run of rows that carry its number.
    std::size_t next = 0;
    for (int page = 1; page <= count; ++page) {
        // A failed newPage ends painting and reports failure.
        if (page > 1 && !printer.newPage()) {
            painter.end();
            return false;
        }
        // The logical page onto the paper: the grid's width fits across.
        painter.setWindow(0, 0, g.width, g.height);
        painter.setViewport(QRect(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size()));
        DrawBands(painter, g, page, count, dateTime);
        if (grid_.GetFixedRowCount() > 0) {
            const int heading[] = {0};
            grid_.DrawRows(painter, {g.margin, g.headingTop}, heading, true);
        }
        std::vector<int> body;
        while (next < rows.size() && pages[next] == page) body.push_back(rows[next++]);
        grid_.DrawRows(painter, {g.margin, g.bodyTop}, body, true);
    }
    // The result of end tells whether the output was finished.
    return painter.end();
}

// Draws bold header texts at the left, centre and right above a rule. The footer, below a rule,
// holds the page text, the document name and the date and time, all within the margins. An empty
// right header text falls back to the program name string.
void CGridPrinter::DrawBands(QPainter& painter, const SPrintGeometry& g, int page, int count,
                             const QString& dateTime) const
{
    painter.save();
    painter.setFont(PrinterFont(true));
    painter.setPen(Qt::black);
    const QRect header(g.margin, 0, g.width - 2 * g.margin, g.headerBand);
    const QString right = texts_.headerRight.isEmpty() ? LoadString(StringId::programName) : texts_.headerRight;
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, texts_.headerLeft);
    painter.drawText(header, Qt::AlignHCenter | Qt::AlignVCenter, texts_.headerCenter);
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, right);
    painter.drawLine(header.bottomLeft(), header.bottomRight());

    const QRect footer(g.margin, g.footerTop, g.width - 2 * g.margin, g.footerBand);
    painter.drawLine(footer.topLeft(), footer.topRight());
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
                     GridPrint::PageText(LoadString(texts_.pageFormatId), page, count));
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter, texts_.documentName);
    painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, dateTime);
    painter.restore();
}
