#pragma once
// CReportWriter: the project report as a PDF file on A4 pages. A title
// block with a line to sign on, the grading bands, the table of all objects
// (its header on every page, rows never split, long texts wrapped, never
// cut), one page per chosen summary quantity (CSummaryDiagram's bar chart
// and the statistics) and the waveform of each chosen object as a printed
// figure (ReportWaveform), a survey map page per element with test points
// (MapPainter), with a band at the top of each page and the project file
// and "page n of N" at its foot.
//
// The pages are placed first (CPageFlow) and drawn after, so the count is
// known on every page. The file is written beside the target and renamed
// over it only when complete: a failed or broken run leaves no half file
// under the target's name and an older report stays as it was.
//
// It needs no widget: a QGuiApplication (on any platform, offscreen
// included) gives it its fonts. The thread of that application only.

#include <QString>
#include <functional>

#include "export/ReportContent.h"

class CSonarkDoc;
class QPdfWriter;

struct SReportResult {
    bool written = false;
    QString error;  // why not, the system's words
    int pages = 0;
};

class CReportWriter {
public:
    /// `doc` must outlive the writer; the report draws from it and changes nothing.
    CReportWriter(CSonarkDoc& doc, SReportContent content);

    /// Called as the pages are drawn, with 0 to 1000.
    void SetProgress(std::function<void(int permille)> progress) { progress_ = std::move(progress); }

    /// Writes the report to `path`.
    SReportResult Write(const QString& path);

    /// Draws the report onto `pdf` (already set up by SetUp); the page count, 0 when painting could not start.
    int Render(QPdfWriter& pdf);
    /// A4 portrait, margins, the resolution the views' fonts are measured at, the title.
    void SetUp(QPdfWriter& pdf) const;

private:
    CSonarkDoc& doc_;
    SReportContent content_;
    std::function<void(int)> progress_;
};
