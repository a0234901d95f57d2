#include "gui/paint/ReportWriter.h"

#include <QGuiApplication>
#include <QImage>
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
#include "gui/paint/QtText.h"
#include "gui/paint/StreamDevice.h"
#include "gui/paint/SummaryDiagram.h"
#include "gui/paint/WaveformFigure.h"
#include "resources/StringIds.h"
#include "streamio/AtomicFile.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"

namespace {

constexpr double kMarginMm = 15.0;
// The widths the summary diagram and the waveform figure are drawn at
// before they are scaled onto the page: their smallest layouts.
constexpr int kSummaryClientWidth = 860;
constexpr int kFigureWidth = CWaveformFigure::kMinWidth;
constexpr int kFlexibleMinimum = 60;
constexpr int kNameColumn = 1;  // the object table's column that gives up room first

const QColor kAccent(0, 111, 127);
const QColor kHeaderBack(222, 238, 242);
const QColor kShade(246, 246, 246);
const QColor kRule(150, 150, 150);

int ScreenResolution()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

struct SFonts {
    QFont body, bold, heading, title, band;
};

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
    SPagePlace at;
    int height = 0;
    std::function<void(QPainter&, QRect)> draw;
};

struct STableLayout {
    std::vector<int> widths;
    std::vector<Qt::Alignment> align;
    int headerHeight = 0;
    int rowHeight = 0;
    int pad = 0;
};

// Everything one report's pages need while they are drawn.
struct SPlan {
    SFonts fonts;
    int width = 0;
    int bandHeight = 0;
    int bodyTop = 0;
    int footerTop = 0;
    std::unique_ptr<CSummaryDiagram> summary;
    std::unique_ptr<CWaveformFigure> figure;
    std::vector<SOp> ops;
    int pages = 1;
};

int WrappedHeight(const QFontMetrics& fm, int width, const QString& text)
{
    return fm.boundingRect(QRect(0, 0, std::max(width, 1), 100000), Qt::TextWordWrap, text).height();
}

int LongestWord(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    return widest;
}

STableLayout LayoutTable(const SReportTable& table, const SFonts& f, const QPaintDevice* device, int width,
                         int flexible)
{
    const QFontMetrics body(f.body, device);
    const QFontMetrics bold(f.bold, device);
    STableLayout l;
    l.pad = std::max(body.height() / 3, 2);
    std::vector<int> natural;
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        int w = LongestWord(bold, ToQString(table.header[c]));
        for (const auto& row : table.rows)
            if (c < row.size()) w = std::max(w, body.horizontalAdvance(ToQString(row[c])));
        natural.push_back(w + 2 * l.pad);
    }
    l.widths = ReportColumnWidths(natural, width, flexible, kFlexibleMinimum);
    for (std::size_t c = 0; c < table.header.size(); ++c)
        l.headerHeight = std::max(l.headerHeight, WrappedHeight(bold, l.widths[c] - 2 * l.pad, ToQString(table.header[c])));
    l.headerHeight += 2 * l.pad;
    l.rowHeight = body.height() + 2 * l.pad;
    for (std::size_t c = 0; c < table.header.size(); ++c)
        l.align.push_back(c < table.numeric.size() && table.numeric[c] ? Qt::AlignRight : Qt::AlignLeft);
    return l;
}

void DrawTableHeader(QPainter& p, QRect rect, const SReportTable& table, const STableLayout& l, const SFonts& f)
{
    p.fillRect(rect, kHeaderBack);
    p.setFont(f.bold);
    p.setPen(Qt::black);
    int x = rect.left();
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        const QRect cell(x + l.pad, rect.top() + l.pad, l.widths[c] - 2 * l.pad, rect.height() - 2 * l.pad);
        p.drawText(cell, static_cast<int>(l.align[c] | Qt::AlignBottom) | Qt::TextWordWrap, ToQString(table.header[c]));
        x += l.widths[c];
    }
    p.setPen(kRule);
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void DrawTableRow(QPainter& p, QRect rect, const std::vector<std::u16string>& row, const STableLayout& l,
                  const SFonts& f, bool shaded)
{
    if (shaded) p.fillRect(rect, kShade);
    p.setFont(f.body);
    p.setPen(Qt::black);
    const QFontMetrics fm = p.fontMetrics();
    int x = rect.left();
    for (std::size_t c = 0; c < row.size() && c < l.widths.size(); ++c) {
        const int inner = l.widths[c] - 2 * l.pad;
        const QRect cell(x + l.pad, rect.top(), inner, rect.height());
        p.drawText(cell, static_cast<int>(l.align[c] | Qt::AlignVCenter),
                   fm.elidedText(ToQString(row[c]), Qt::ElideRight, inner));
        x += l.widths[c];
    }
}

class CPlanner {
public:
    CPlanner(CSonarkDoc& doc, const SReportContent& content, QPdfWriter& pdf, SPlan& plan)
        : doc_(doc), content_(content), pdf_(pdf), plan_(plan),
          flow_(Body(pdf, plan), QFontMetrics(plan.fonts.body, &pdf).height())
    {
    }

    void Build()
    {
        TitleBlock();
        Summaries();
        if (content_.grading) Table(StringId::reportGrading, *content_.grading, -1);
        Table(StringId::reportObjects, content_.objects, kNameColumn);
        Waveforms();
        plan_.pages = flow_.Pages();
    }

private:
    static int Body(QPdfWriter& pdf, SPlan& plan)
    {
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

    void Add(SPagePlace at, int height, std::function<void(QPainter&, QRect)> draw)
    {
        plan_.ops.push_back({at, height, std::move(draw)});
    }

    int HeadingHeight() const { return QFontMetrics(plan_.fonts.heading, &pdf_).height() * 3 / 2; }

    void Heading(int textId, int keepRoom)
    {
        const int height = HeadingHeight();
        const QString text = LoadString(textId);
        const QFont font = plan_.fonts.heading;
        Add(flow_.Place(height, keepRoom), height, [font, text](QPainter& p, QRect r) {
            p.setFont(font);
            p.setPen(kAccent);
            p.drawText(r, static_cast<int>(Qt::AlignLeft | Qt::AlignTop), text);
        });
    }

    void TitleBlock()
    {
        const SFonts& f = plan_.fonts;
        const QFontMetrics title(f.title, &pdf_);
        const QFontMetrics bold(f.bold, &pdf_);
        const QFontMetrics body(f.body, &pdf_);
        int labelWidth = 0;
        for (const SReportField& field : content_.titleBlock)
            labelWidth = std::max(labelWidth, bold.horizontalAdvance(ToQString(field.label)));
        labelWidth += 2 * body.averageCharWidth();
        const int valueWidth = std::max(Width() - labelWidth, 1);
        std::vector<int> heights;
        int height = title.height() * 3 / 2;
        for (const SReportField& field : content_.titleBlock) {
            heights.push_back(std::max(WrappedHeight(body, valueWidth, ToQString(field.value)), body.height()));
            height += heights.back() + body.height() / 4;
        }
        const SReportContent* content = &content_;
        Add(flow_.Place(height), height, [f, content, labelWidth, valueWidth, heights](QPainter& p, QRect r) {
            const SFonts& fonts = f;
            p.setFont(fonts.title);
            p.setPen(kAccent);
            const int titleHeight = p.fontMetrics().height();
            p.drawText(QRect(r.left(), r.top(), r.width(), titleHeight), static_cast<int>(Qt::AlignLeft),
                       ToQString(content->title));
            p.setPen(kRule);
            const int rule = r.top() + titleHeight + titleHeight / 6;
            p.drawLine(r.left(), rule, r.right(), rule);
            int y = r.top() + titleHeight * 3 / 2;
            p.setPen(Qt::black);
            for (std::size_t k = 0; k < content->titleBlock.size(); ++k) {
                const SReportField& field = content->titleBlock[k];
                p.setFont(fonts.bold);
                p.drawText(QRect(r.left(), y, labelWidth, heights[k]), static_cast<int>(Qt::AlignLeft | Qt::AlignTop),
                           ToQString(field.label));
                p.setFont(fonts.body);
                p.drawText(QRect(r.left() + labelWidth, y, valueWidth, heights[k]),
                           static_cast<int>(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap, ToQString(field.value));
                y += heights[k] + p.fontMetrics().height() / 4;
            }
        });
    }

    // The summary page's drawing, once per quantity, scaled to the page width.
    void Summaries()
    {
        if (content_.quantities.empty()) return;
        plan_.summary = std::make_unique<CSummaryDiagram>(doc_);
        // Black on the white page, whatever the desktop's colours.
        plan_.summary->SetStyle({QGuiApplication::font()});
        CSummaryDiagram* diagram = plan_.summary.get();
        for (const int quantity : content_.quantities) {
            diagram->ShowQuantity(quantity);
            QImage scratch(1, 1, QImage::Format_RGB32);
            const int dotsPerMeter = qRound(pdf_.resolution() / 0.0254);
            scratch.setDotsPerMeterX(dotsPerMeter);
            scratch.setDotsPerMeterY(dotsPerMeter);
            QPainter measure(&scratch);
            const QSize extent = diagram->Draw(measure, kSummaryClientWidth, true).extent;
            measure.end();
            if (extent.isEmpty()) continue;
            const double scale = std::min(1.0, static_cast<double>(Width()) / extent.width());
            const int height = static_cast<int>(std::ceil(extent.height() * scale));
            Add(flow_.Place(height), height, [diagram, quantity, scale](QPainter& p, QRect r) {
                diagram->ShowQuantity(quantity);
                p.save();
                p.translate(r.topLeft());
                p.scale(scale, scale);
                diagram->Draw(p, kSummaryClientWidth, true);
                p.restore();
            });
        }
    }

    void Table(int headingId, const SReportTable& table, int flexible)
    {
        const auto layout = std::make_shared<STableLayout>(LayoutTable(table, plan_.fonts, &pdf_, Width(), flexible));
        Heading(headingId, layout->headerHeight + layout->rowHeight);
        const std::vector<int> heights(table.rows.size(), layout->rowHeight);
        const STablePlaces places = flow_.PlaceTable(layout->headerHeight, heights);
        for (const SPagePlace& at : places.headers)
            Add(at, layout->headerHeight, [fonts = plan_.fonts, &table, layout](QPainter& p, QRect r) {
                DrawTableHeader(p, r, table, *layout, fonts);
            });
        for (std::size_t k = 0; k < places.rows.size(); ++k)
            Add(places.rows[k], layout->rowHeight, [fonts = plan_.fonts, &table, layout, k](QPainter& p, QRect r) {
                DrawTableRow(p, r, table.rows[k], *layout, fonts, k % 2 == 1);
            });
    }

    // Each chosen object's waveform figure as printing an expanded row draws it.
    void Waveforms()
    {
        if (content_.waveforms.empty()) return;
        plan_.figure = std::make_unique<CWaveformFigure>(doc_);
        CWaveformFigure* figure = plan_.figure.get();
        const QFontMetrics bold(plan_.fonts.bold, &pdf_);
        const int caption = bold.height() * 3 / 2;
        const double scale = std::min(1.0, static_cast<double>(Width()) / kFigureWidth);
        bool first = true;
        for (const int k : content_.waveforms) {
            const int content = figure->MeasureContent(k, kFigureWidth);
            const int height = caption + static_cast<int>(std::ceil(content * scale));
            if (first) Heading(StringId::reportWaveforms, height);
            first = false;
            const TObject& o = doc_.Objects().At(k);
            const QString text = ToQString(Text::Format(LoadString(StringId::reportWaveformCaption).toStdU16String(),
                                                        {static_cast<int>(o.objectId), o.name}));
            Add(flow_.Place(height), height, [font = plan_.fonts.bold, figure, k, content, caption, scale,
                                              text](QPainter& p, QRect r) {
                p.setFont(font);
                p.setPen(Qt::black);
                p.drawText(QRect(r.left(), r.top(), r.width(), caption), static_cast<int>(Qt::AlignLeft | Qt::AlignTop),
                           text);
                p.save();
                p.translate(r.left(), r.top() + caption);
                p.scale(scale, scale);
                p.setFont(QGuiApplication::font());
                figure->Draw(p, k, {QRect(0, 0, kFigureWidth, content), Qt::white, Qt::black, true});
                p.restore();
            });
        }
    }

    CSonarkDoc& doc_;
    const SReportContent& content_;
    QPdfWriter& pdf_;
    SPlan& plan_;
    CPageFlow flow_;
};

void DrawBands(QPainter& p, const SPlan& plan, const SReportContent& content, int page)
{
    p.setFont(plan.fonts.band);
    p.setPen(Qt::black);
    const QRect header(0, 0, plan.width, plan.bandHeight);
    const auto flags = [](Qt::Alignment a) { return static_cast<int>(a | Qt::AlignVCenter); };
    p.drawText(header, flags(Qt::AlignLeft), ToQString(content.projectName));
    p.drawText(header, flags(Qt::AlignRight),
               LoadString(StringId::programName) + QStringLiteral(" \u2013 ") + ToQString(content.title));
    p.setPen(kRule);
    p.drawLine(0, plan.bandHeight, plan.width, plan.bandHeight);
    p.drawLine(0, plan.footerTop, plan.width, plan.footerTop);
    p.setPen(Qt::black);
    const QRect footer(0, plan.footerTop, plan.width, plan.bandHeight);
    const QString pageText =
        ToQString(Text::Format(LoadString(StringId::pageOfPages).toStdU16String(), {page, plan.pages}));
    p.drawText(footer, flags(Qt::AlignLeft), ToQString(content.reportDate));
    p.drawText(footer, flags(Qt::AlignRight), pageText);
}

}  // namespace

CReportWriter::CReportWriter(CSonarkDoc& doc, SReportContent content) : doc_(doc), content_(std::move(content)) {}

void CReportWriter::SetUp(QPdfWriter& pdf) const
{
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    // The views' fonts are in points and measured at the screen's
    // resolution: at the same resolution their layouts keep their proportions.
    pdf.setResolution(ScreenResolution());
    pdf.setTitle(ToQString(content_.title) + QStringLiteral(" \u2013 ") + ToQString(content_.projectName));
    pdf.setCreator(LoadString(StringId::programName));
}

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
    const std::size_t total = std::max<std::size_t>(plan.ops.size(), 1);
    std::size_t done = 0;
    std::size_t next = 0;
    for (int page = 1; page <= plan.pages; ++page) {
        if (page > 1 && !pdf.newPage()) {
            p.end();
            return 0;
        }
        DrawBands(p, plan, content_, page);
        for (; next < plan.ops.size() && plan.ops[next].at.page == page; ++next) {
            const SOp& op = plan.ops[next];
            p.save();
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
        StreamIO::CAtomicFile file(FromQString(path));
        CStreamDevice device(file.GetHandle());
        {
            QPdfWriter pdf(&device);
            SetUp(pdf);
            result.pages = Render(pdf);
        }
        if (device.Error() != StreamIO::errNone) throw StreamIO::CFileException(device.Error(), file.GetTemporaryName());
        if (result.pages == 0) {
            result.error = LoadString(StringId::reportNotDrawn);
            return result;
        }
        file.Commit();
    } catch (const StreamIO::CFileException& e) {
        result.error = ToQString(Text::FromUtf8(StreamIO::ErrorDescription(e.GetError())));
        result.pages = 0;
        return result;
    }
    result.written = true;
    return result;
}
