/*
 * Lays out a PDF report, draws it and writes it to a file. CPlanner walks the content in paper
 * order (title block, grading, objects, summary pages, waveforms, maps). For each piece it asks
 * CPageFlow for a page and a top, and records an SOp holding a drawing closure. Render sorts the
 * ops by page and replays them under each page's bands, reporting progress. All measuring is done
 * on the QPdfWriter, so SetUp has to set its page and resolution before Render plans anything.
 */
#include "gui/paint/ReportWriter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "export/ReportPages.h"
#include "gui/paint/MapPainter.h"
#include "gui/paint/QtText.h"
#include "gui/paint/ReportWaveform.h"
#include "gui/paint/StreamDevice.h"
#include "gui/paint/SummaryDiagram.h"
#include "resources/StringIds.h"
#include "streamio/AtomicFile.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"

namespace {

// Applied on every side of the A4 page in SetUp.
constexpr double kMarginMm = 15.0;

// LayoutTable stops shrinking at this size, even if the words still do not fit.
constexpr double kSmallestTablePoints = 6.5;  // still read on paper
constexpr int kSlack = 2;

const QColor kAccent(0, 111, 127);
const QColor kHeaderBack(222, 238, 242);
const QColor kShade(246, 246, 246);
const QColor kRule(150, 150, 150);

int ScreenResolution()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 96 dots per inch are used.
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

struct SFonts {
    QFont body, bold, heading, title, band;
};

// Body 9 pt; bold and heading (13 pt) and title (18 pt) are bold; band is 8 pt and regular,
// because it is copied from the base font and not from the bold one.
SFonts MakeFonts()
{
    const QFont base = QGuiApplication::font();
    SFonts f{base, base, base, base, base};
    f.body.setPointSizeF(9);
    f.bold = f.body;
    f.bold.setBold(true);
    f.heading = f.bold;
    f.heading.setPointSizeF(13);
    f.title = f.bold;
    f.title.setPointSizeF(18);
    f.band.setPointSizeF(8);
    return f;
}

// One piece of a page: where it goes and how it draws itself into its rectangle.
struct SOp {
    // The page and the top offset inside the body; Render draws at bodyTop + at.top with the full
    // body width.
    SPagePlace at;
    int height = 0;
    // Runs in Render after the planner is gone, so it holds copies, shared layouts, or references
    // into data owned by the writer or the document.
    std::function<void(QPainter&, QRect)> draw;
};

struct STableLayout {
    QFont body, bold;
    // LayoutTable compares this sum with the line width to decide whether to shrink the font.
    int least = 0;  // the columns' least widths together
    std::vector<int> widths;
    std::vector<Qt::Alignment> align;
    int headerHeight = 0;
    std::vector<int> rowHeights;
    // Space on every side of a cell's text, also counted into the widths and the heights.
    int pad = 0;
};

// Everything one report's pages need while they are drawn.
struct SPlan {
    SFonts fonts;
    int width = 0;
    // One and a half lines of the band font; the header band and the footer band are equally high.
    int bandHeight = 0;
    int bodyTop = 0;
    int footerTop = 0;
    // Owned here so that the raw pointer held by the chart closures stays valid through Render.
    std::unique_ptr<CSummaryDiagram> summary;
    std::vector<SOp> ops;
    // Set by Build from the page flow; the footer prints it as the total.
    int pages = 1;
};

int WrappedHeight(const QFontMetrics& fm, int width, const QString& text)
{
    // A box 100000 tall, so the measured text is never cut short; the width is at least 1, so a
    // zero or negative width still measures.
    return fm.boundingRect(QRect(0, 0, std::max(width, 1), 100000), Qt::TextWordWrap, text).height();
}

int LongestWord(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    // Splits only at spaces; a word joined by another character counts as one word.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    return widest;
}

// The table's columns in one font: each column's natural width and the
// least it takes (numbers with their units stay on one line, texts keep
// their words whole).
STableLayout MeasureTable(const SReportTable& table, const QFont& bodyFont, const QFont& boldFont,
                          const QPaintDevice* device, int width)
{
    const QFontMetrics body(bodyFont, device);
    const QFontMetrics bold(boldFont, device);
    STableLayout l;
    l.body = bodyFont;
    l.bold = boldFont;
    // A third of a line, at least 2 pixels.
    l.pad = std::max(body.height() / 3, 2);
    std::vector<int> natural;
    std::vector<int> least;
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        const bool numeric = c < table.numeric.size() && table.numeric[c];
        const int headerWord = LongestWord(bold, ToQString(table.header[c]));
        int w = headerWord;
        int word = headerWord;
        for (const auto& row : table.rows) {
            if (c >= row.size()) continue;
            const QString text = ToQString(row[c]);
            const int whole = body.horizontalAdvance(text);
            w = std::max(w, whole);
            // A numeric cell's least width is its whole text, so a number and its unit are never
            // split; a text's least width is its longest word.
            word = std::max(word, numeric ? whole : LongestWord(body, text));
        }
        // A pixel or two of slack: the drawn text's width is fractional.
        natural.push_back(w + 2 * l.pad + kSlack);
        least.push_back(word + 2 * l.pad + kSlack);
        l.least += least.back();
    }
    l.widths = ReportColumnWidths(natural, least, width);
    // Each header wraps inside its column's text width; the tallest one sets the header height.
    for (std::size_t c = 0; c < table.header.size(); ++c)
        l.headerHeight = std::max(l.headerHeight, WrappedHeight(bold, l.widths[c] - 2 * l.pad, ToQString(table.header[c])));
    l.headerHeight += 2 * l.pad;
    // A text wider than its column wraps onto more lines: nothing is cut off.
    for (const auto& row : table.rows) {
        int height = body.height();
        // Only a cell wider than its column is measured wrapped; other cells take one line. Cells
        // beyond the column count are ignored.
        for (std::size_t c = 0; c < row.size() && c < l.widths.size(); ++c)
            if (body.horizontalAdvance(ToQString(row[c])) > l.widths[c] - 2 * l.pad)
                height = std::max(height, WrappedHeight(body, l.widths[c] - 2 * l.pad, ToQString(row[c])));
        l.rowHeights.push_back(height + 2 * l.pad);
    }
    for (std::size_t c = 0; c < table.header.size(); ++c)
        l.align.push_back(c < table.numeric.size() && table.numeric[c] ? Qt::AlignRight : Qt::AlignLeft);
    return l;
}

// A table with many columns (an extended project's objects, a language's
// long words) is set smaller until its words fit the line.
STableLayout LayoutTable(const SReportTable& table, const SFonts& f, const QPaintDevice* device, int width)
{
    STableLayout l = MeasureTable(table, f.body, f.bold, device, width);
    // From 9 pt this tries 8.5, 8, 7.5, 7 and 6.5: at most five more measurements, each using the
    // same available width.
    for (double points = f.body.pointSizeF() - 0.5; l.least > width && points >= kSmallestTablePoints; points -= 0.5) {
        QFont body = f.body;
        body.setPointSizeF(points);
        QFont bold = body;
        bold.setBold(true);
        l = MeasureTable(table, body, bold, device, width);
    }
    return l;
}

void DrawTableHeader(QPainter& p, QRect rect, const SReportTable& table, const STableLayout& l)
{
    p.fillRect(rect, kHeaderBack);
    p.setFont(l.bold);
    p.setPen(Qt::black);
    int x = rect.left();
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        const QRect cell(x + l.pad, rect.top() + l.pad, l.widths[c] - 2 * l.pad, rect.height() - 2 * l.pad);
        // Headers align to the bottom, so a one-line header sits on the rule beside a wrapped one.
        p.drawText(cell, static_cast<int>(l.align[c] | Qt::AlignBottom) | Qt::TextWordWrap, ToQString(table.header[c]));
        x += l.widths[c];
    }
    p.setPen(kRule);
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void DrawTableRow(QPainter& p, QRect rect, const std::vector<std::u16string>& row, const STableLayout& l, bool shaded)
{
    if (shaded) p.fillRect(rect, kShade);
    p.setFont(l.body);
    p.setPen(Qt::black);
    int x = rect.left();
    // A short row leaves its last columns empty; extra cells beyond the widths are not drawn.
    for (std::size_t c = 0; c < row.size() && c < l.widths.size(); ++c) {
        const QRect cell(x + l.pad, rect.top() + l.pad, l.widths[c] - 2 * l.pad, rect.height() - 2 * l.pad);
        p.drawText(cell, static_cast<int>(l.align[c] | Qt::AlignTop) | Qt::TextWordWrap, ToQString(row[c]));
        x += l.widths[c];
    }
}

class CPlanner {
public:
    // Members initialise in declaration order, so Body fills plan's width, bands and body top
    // before flow_ is built and before Width() is read. The flow is given the body height and the
    // body font's line height.
    CPlanner(CSonarkDoc& doc, const SReportContent& content, QPdfWriter& pdf, SPlan& plan)
        : doc_(doc), content_(content), pdf_(pdf), plan_(plan),
          flow_(Body(pdf, plan), QFontMetrics(plan.fonts.body, &pdf).height())
    {
    }

    void Build()
    {
        // The order of these calls is the order on paper, since each placement takes the next room
        // in the flow.
        TitleBlock();
        if (content_.grading) {
            Table(LoadString(StringId::reportGrading), *content_.grading, Width());
            Paragraph(ToQString(content_.gradingNote));
        }
        Table(LoadString(StringId::reportObjects), content_.objects, Width());
        Summaries();
        Waveforms();
        Maps();
        // Read only after every piece is placed, so it counts every page.
        plan_.pages = flow_.Pages();
    }

private:
    static int Body(QPdfWriter& pdf, SPlan& plan)
    {
        // The page's paint rectangle inside the margins, in device pixels at the writer's
        // resolution; all coordinates here are relative to it.
        const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
        const QFontMetrics band(plan.fonts.band, &pdf);
        const int gap = QFontMetrics(plan.fonts.body, &pdf).height();
        plan.width = page.width();
        plan.bandHeight = band.height() + band.height() / 2;
        plan.bodyTop = plan.bandHeight + gap;
        plan.footerTop = page.height() - plan.bandHeight;
        return plan.footerTop - gap - plan.bodyTop;
    }

    int Width() const { return plan_.width; }
    // The same height that Body returns.
    int BodyHeight() const { return plan_.footerTop - plan_.bodyTop - QFontMetrics(plan_.fonts.body, &pdf_).height(); }

    void Add(SPagePlace at, int height, std::function<void(QPainter&, QRect)> draw)
    {
        plan_.ops.push_back({at, height, std::move(draw)});
    }

    int HeadingHeight() const { return QFontMetrics(plan_.fonts.heading, &pdf_).height() * 3 / 2; }

    // `keepRoom` is the height of what follows the heading (a table's header and first row, a
    // chart, the first figure); it is passed to the flow together with the heading's own height.
    void Heading(const QString& text, int keepRoom)
    {
        const int height = HeadingHeight();
        const QFont font = plan_.fonts.heading;
        Add(flow_.Place(height, keepRoom), height, [font, text](QPainter& p, QRect r) {
            p.setFont(font);
            p.setPen(kAccent);
            p.drawText(r, static_cast<int>(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap, text);
        });
    }

    // A wrapped paragraph in the body font.
    void Paragraph(const QString& text)
    {
        // An empty note takes no room in the flow.
        if (text.isEmpty()) return;
        const QFont font = plan_.fonts.body;
        const int height = WrappedHeight(QFontMetrics(font, &pdf_), Width(), text);
        Add(flow_.Place(height), height, [font, text](QPainter& p, QRect r) {
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(r, static_cast<int>(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap, text);
        });
    }

    // The title, the fields as label and value, and a line to sign on.
    void TitleBlock()
    {
        const SFonts& f = plan_.fonts;
        const QFontMetrics title(f.title, &pdf_);
        const QFontMetrics bold(f.bold, &pdf_);
        const QFontMetrics body(f.body, &pdf_);
        // A copy, so that the signature can be added as a last field with an empty value.
        std::vector<SReportField> fields = content_.titleBlock;
        fields.push_back({FromQString(LoadString(StringId::reportSignature)), {}});
        int labelWidth = 0;
        for (const SReportField& field : fields)
            labelWidth = std::max(labelWidth, bold.horizontalAdvance(ToQString(field.label)));
        // The widest label plus two average characters, at most a third of the line.
        labelWidth = std::min(labelWidth + 2 * body.averageCharWidth(), Width() / 3);
        const int valueWidth = std::max(Width() - labelWidth, 1);
        std::vector<int> heights;
        const int titleHeight = WrappedHeight(title, Width(), ToQString(content_.title));
        // The planned height has to match the drawing below step for step: title plus half a title
        // line, each field's tallest part plus a quarter line, then one more line.
        int height = titleHeight + title.height() / 2;
        for (const SReportField& field : fields) {
            // The label is wrapped one average character narrower than its column; the drawing
            // uses the same width.
            const int label = WrappedHeight(bold, labelWidth - body.averageCharWidth(), ToQString(field.label));
            heights.push_back(std::max({WrappedHeight(body, valueWidth, ToQString(field.value)), label, body.height()}));
            height += heights.back() + body.height() / 4;
        }
        height += body.height();  // the signature line stands below its label
        Add(flow_.Place(height), height,
            [f, title = content_.title, fields, labelWidth, valueWidth, heights, titleHeight](QPainter& p, QRect r) {
                p.setFont(f.title);
                p.setPen(kAccent);
                p.drawText(QRect(r.left(), r.top(), r.width(), titleHeight),
                           static_cast<int>(Qt::AlignLeft) | Qt::TextWordWrap, ToQString(title));
                p.setPen(kRule);
                const int rule = r.top() + titleHeight + titleHeight / 12;
                p.drawLine(r.left(), rule, r.right(), rule);
                // Measured on the painter's device, which is the same writer the planner measured
                // on, so y follows the planned heights.
                int y = r.top() + titleHeight + QFontMetrics(f.title, p.device()).height() / 2;
                p.setPen(Qt::black);
                for (std::size_t k = 0; k < fields.size(); ++k) {
                    p.setFont(f.bold);
                    p.drawText(QRect(r.left(), y, labelWidth - p.fontMetrics().averageCharWidth(), heights[k]),
                               static_cast<int>(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap,
                               ToQString(fields[k].label));
                    p.setFont(f.body);
                    p.drawText(QRect(r.left() + labelWidth, y, valueWidth, heights[k]),
                               static_cast<int>(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap,
                               ToQString(fields[k].value));
                    y += heights[k] + p.fontMetrics().height() / 4;
                }
                // The signature: a line after the last label.
                const int lineY = y - p.fontMetrics().height() / 4 - 2;
                p.setPen(kRule);
                p.drawLine(r.left() + labelWidth, lineY, r.left() + labelWidth + valueWidth / 2, lineY);
            });
    }

    // One page per chosen quantity: its bar chart and statistics.
    void Summaries()
    {
        if (content_.summaries.empty()) return;
        // Made only when there are summaries; plan_ owns it, so the pointer given to the closures
        // lives until Render ends.
        plan_.summary = std::make_unique<CSummaryDiagram>(doc_);
        // Black on the white page, whatever the desktop's colours.
        plan_.summary->SetStyle({plan_.fonts.body});
        CSummaryDiagram* diagram = plan_.summary.get();
        for (const SReportSummary& page : content_.summaries) {
            // Each summary starts a new page.
            flow_.BreakPage();
            const auto layout =
                std::make_shared<STableLayout>(LayoutTable(page.statistics, plan_.fonts, &pdf_, Width() / 2));
            // Two thirds of the width, at most half the body: width 700 and body 934 give min(466,
            // 467) = 466.
            const int chart = std::min(Width() * 2 / 3, BodyHeight() / 2);
            Heading(ToQString(page.heading), chart);
            const int quantity = page.quantity;
            Add(flow_.Place(chart), chart,
                [diagram, quantity](QPainter& p, QRect r) { diagram->DrawChart(p, r, quantity); });
            TableRows(page.statistics, layout);
        }
    }

    void Table(const QString& heading, const SReportTable& table, int width)
    {
        const auto layout = std::make_shared<STableLayout>(LayoutTable(table, plan_.fonts, &pdf_, width));
        // Keeps the header and the first row with the heading; an empty table keeps only its
        // header.
        Heading(heading, layout->headerHeight + (layout->rowHeights.empty() ? 0 : layout->rowHeights.front()));
        TableRows(table, layout);
    }

    void TableRows(const SReportTable& table, const std::shared_ptr<STableLayout>& layout)
    {
        // The columns' total width; each closure narrows its rectangle to it, since Render passes
        // the full width.
        int width = 0;
        for (const int w : layout->widths) width += w;
        const STablePlaces places = flow_.PlaceTable(layout->headerHeight, layout->rowHeights);
        // Every header place is added before any row, whatever their pages; Render's sort puts
        // them back in page order.
        for (const SPagePlace& at : places.headers)
            Add(at, layout->headerHeight, [&table, layout, width](QPainter& p, QRect r) {
                r.setWidth(width);
                DrawTableHeader(p, r, table, *layout);
            });
        for (std::size_t k = 0; k < places.rows.size(); ++k)
            Add(places.rows[k], layout->rowHeights[k], [&table, layout, k, width](QPainter& p, QRect r) {
                r.setWidth(width);
                // Rows are shaded by their index, so the first row is plain and every second one
                // is shaded.
                DrawTableRow(p, r, table.rows[k], *layout, k % 2 == 1);
            });
    }

    // Each chosen object's waveform as a printed figure, its caption and values above it.
    void Waveforms()
    {
        if (content_.waveforms.empty()) return;
        const QFontMetrics bold(plan_.fonts.bold, &pdf_);
        const QFontMetrics body(plan_.fonts.body, &pdf_);
        // Every figure has the same height, measured with the body font at the full width.
        const int figure = ReportWaveformHeight(body, Width());
        bool first = true;
        for (const SReportWaveform& w : content_.waveforms) {
            const QString caption = ToQString(w.caption);
            const QString values = ToQString(w.values);
            const int captionHeight = WrappedHeight(bold, Width(), caption);
            const int valuesHeight = WrappedHeight(body, Width(), values);
            // Caption, values, a half-line gap and the figure; the drawing below steps down by the
            // same amounts.
            const int height = captionHeight + valuesHeight + body.height() / 2 + figure;
            // The section heading appears only before the first figure, and is kept with that
            // figure's height.
            if (first) Heading(LoadString(StringId::reportWaveforms), height);
            first = false;
            const bool extended = doc_.IsExtended();
            // The pointer is first read in Render, so the document's objects must stay in place
            // between Build and Render.
            const TObject* object = &doc_.Objects().At(w.index);
            Add(flow_.Place(height), height,
                [fonts = plan_.fonts, object, extended, caption, values, captionHeight, valuesHeight, figure](
                    QPainter& p, QRect r) {
                    p.setPen(Qt::black);
                    p.setFont(fonts.bold);
                    const int flags = static_cast<int>(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap;
                    p.drawText(QRect(r.left(), r.top(), r.width(), captionHeight), flags, caption);
                    p.setFont(fonts.body);
                    p.drawText(QRect(r.left(), r.top() + captionHeight, r.width(), valuesHeight), flags, values);
                    const int top = r.top() + captionHeight + valuesHeight + p.fontMetrics().height() / 2;
                    DrawReportWaveform(p, *object, extended, QRect(r.left(), top, r.width(), figure), fonts.body);
                });
        }
    }

    // One page per element with test points: its heading, then its velocity map with the legend.
    void Maps()
    {
        for (const SReportMap& map : content_.maps) {
            flow_.BreakPage();
            // Four fifths of the width, at most what the body leaves below the heading.
            const int height = std::min(Width() * 4 / 5, BodyHeight() - HeadingHeight());
            Heading(ToQString(map.heading), height);
            const CSonarkData& list = doc_.Objects();
            const TGradingTable& grading = content_.mapGrading;
            const std::u16string element = map.element;
            Add(flow_.Place(height), height, [&list, &grading, element](QPainter& p, QRect r) {
                // The scene is built while drawing, at the size of the rectangle it gets.
                Map::SSurveyElement points =
                    Map::CollectSurveyPoints(list, element, Map::NMapQuantity::velocity, grading);
                for (Map::SSurveyPoint& point : points.points) point.selected = false;  // paper shows no selection
                const Map::SMapScene scene = Map::BuildMapScene(points, grading, r.width(), r.height(), QtMapStyle());
                // The scene is laid out from the origin; Render's save and restore undo this
                // shift.
                p.translate(r.topLeft());
                DrawMapScene(p, scene);
            });
        }
    }

    CSonarkDoc& doc_;
    const SReportContent& content_;
    QPdfWriter& pdf_;
    SPlan& plan_;
    CPageFlow flow_;
};

// The band at the top of each page (title and report date) and at its foot
// (the project file, page n of N).
void DrawBands(QPainter& p, const SPlan& plan, const SReportContent& content, int page)
{
    p.setFont(plan.fonts.band);
    p.setPen(Qt::black);
    const QRect header(0, 0, plan.width, plan.bandHeight);
    const auto flags = [](Qt::Alignment a) { return static_cast<int>(a | Qt::AlignVCenter); };
    const QFontMetrics fm = p.fontMetrics();
    const QString date = ToQString(content.reportDate);
    const int dateWidth = fm.horizontalAdvance(date);
    // The program name and the title are shortened in the middle to leave the date and two average
    // characters free on the right.
    p.drawText(header.adjusted(0, 0, -dateWidth - fm.averageCharWidth() * 2, 0), flags(Qt::AlignLeft),
               fm.elidedText(LoadString(StringId::programName) + QStringLiteral(" \u2013 ") + ToQString(content.title),
                             Qt::ElideMiddle, plan.width - dateWidth - fm.averageCharWidth() * 2));
    p.drawText(header, flags(Qt::AlignRight), date);
    p.setPen(kRule);
    // Rules below the header band and above the footer band.
    p.drawLine(0, plan.bandHeight, plan.width, plan.bandHeight);
    p.drawLine(0, plan.footerTop, plan.width, plan.footerTop);
    p.setPen(Qt::black);
    const QRect footer(0, plan.footerTop, plan.width, plan.bandHeight);
    // Project name, this page and the total from the plan.
    const QString text = ToQString(Text::Format(LoadString(StringId::reportFooter).toStdU16String(),
                                                {std::u16string_view(content.projectName), page, plan.pages}));
    p.drawText(footer, flags(Qt::AlignRight), fm.elidedText(text, Qt::ElideMiddle, plan.width));
}

}  // namespace

// The content is moved in and owned, so the references that the drawing closures hold into it
// remain valid.
CReportWriter::CReportWriter(CSonarkDoc& doc, SReportContent content) : doc_(doc), content_(std::move(content)) {}

void CReportWriter::SetUp(QPdfWriter& pdf) const
{
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    // The views' fonts are in points and measured at the screen's
    // resolution: at the same resolution their layouts keep their proportions.
    pdf.setResolution(ScreenResolution());
    // Title and creator go into the PDF's document information.
    pdf.setTitle(ToQString(content_.title) + QStringLiteral(" \u2013 ") + ToQString(content_.projectName));
    pdf.setCreator(LoadString(StringId::programName));
}

// Returns the number of pages drawn, or 0 when the painter cannot begin or end, or a new page
// fails.
int CReportWriter::Render(QPdfWriter& pdf)
{
    SPlan plan;
    plan.fonts = MakeFonts();
    CPlanner(doc_, content_, pdf, plan).Build();
    // A table places its headers before its rows: draw page by page.
    std::stable_sort(plan.ops.begin(), plan.ops.end(),
                     [](const SOp& a, const SOp& b) { return a.at.page < b.at.page; });
    QPainter p;
    if (!p.begin(&pdf)) return 0;
    p.setRenderHint(QPainter::Antialiasing);
    // At least 1, so the progress never divides by zero. Progress is in thousandths: 3 of 12 ops
    // gives 250.
    const std::size_t total = std::max<std::size_t>(plan.ops.size(), 1);
    std::size_t done = 0;
    std::size_t next = 0;
    for (int page = 1; page <= plan.pages; ++page) {
        // The painter is ended before returning, even after a failure.
        if (page > 1 && !pdf.newPage()) {
            p.end();
            return 0;
        }
        DrawBands(p, plan, content_, page);
        for (; next < plan.ops.size() && plan.ops[next].at.page == page; ++next) {
            const SOp& op = plan.ops[next];
            p.save();
            // Save and restore keep one op's font, pen or translation from reaching the next.
            op.draw(p, QRect(0, plan.bodyTop + op.at.top, plan.width, op.height));
            p.restore();
            if (progress_) progress_(static_cast<int>(1000 * ++done / total));
        }
    }
    return p.end() ? plan.pages : 0;
}

SReportResult CReportWriter::Write(const QString& path)
{
    SReportResult result;
    // Beside the target, renamed over it only when every page was drawn and
    // written: the program's one way of writing a file (CAtomicFile).
    try {
        // The PDF goes into the atomic file's temporary through a device on its handle.
        StreamIO::CAtomicFile file(FromQString(path));
        CStreamDevice device(file.GetHandle());
        {
            QPdfWriter pdf(&device);
            SetUp(pdf);
            result.pages = Render(pdf);
        }
        // A write error becomes an exception naming the temporary; the catch below turns it into
        // the result's message.
        if (device.Error() != StreamIO::errNone) throw StreamIO::CFileException(device.Error(), file.GetTemporaryName());
        // With nothing drawn there is no commit, so the target is not replaced.
        if (result.pages == 0) {
            result.error = LoadString(StringId::reportNotDrawn);
            return result;
        }
        file.Commit();
    } catch (const StreamIO::CFileException& e) {
        // The message comes from the error code, converted from UTF-8.
        result.error = ToQString(Text::FromUtf8(StreamIO::ErrorDescription(e.GetError())));
        result.pages = 0;
        return result;
    }
    result.written = true;
    return result;
}
