#pragma once
// CSummaryDiagram: the drawing of the document's summary (CSummaryData) -
// title, bar diagram of the chosen quantity, the values, the statistics,
// the grades when grading is on, and the comment. The summary page's view
// (CSummaryView) shows it on the screen, in print and in its picture
// export, the project report on its pages; it needs no widget. Each
// drawing registers the hit areas of the quantity and order labels, the
// bars and the comment. The layout arithmetic is in SummaryLayout. One
// thread (the one that draws).

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "data/Grading.h"
#include "gui/paint/SensitiveArea.h"
#include "gui/paint/SummaryLayout.h"

class CSonarkDoc;
class CGraphGrid;
class QPainter;

/// Ids of the diagram's hit areas.
enum NSummaryArea { suNone = 0, suOrder = 1, suQuantity = 2, suComment = 3, suBar = 4 };

class CSummaryDiagram {
public:
    static constexpr int kMargin = 10;
    static constexpr int kMaxBars = 1000;
    static constexpr int kDiagramHeight = 440;
    static constexpr int kValuesStartHeight = 190;
    static constexpr int kNameWidth = 140;

    /// What the diagram draws with besides its own colours.
    struct SStyle {
        QFont font;                 // the texts' base font
        QColor text = Qt::black;    // plain texts and lines
        QColor mid = Qt::darkGray;  // the outline of the grades' colour squares
    };

    /// Where the last drawing placed its parts (diagram coordinates).
    struct SLayout {
        int width = 0;  // W
        QRect title, diagram, values, statistics, comment;
        QRect grades;  // empty while grading is off
        SBarWidth bar;
        bool stacked = false;
        QSize extent;  // what was drawn
    };

    /// `doc` must outlive the diagram; the diagram only reads it.
    explicit CSummaryDiagram(const CSonarkDoc& doc);

    void SetStyle(const SStyle& style) { style_ = style; }
    /// Reads the summary's members again.
    void Refresh();
    /// The quality grading: when on, a panel beside the statistics counts
    /// the members per grade with their shares. False when it was set already.
    bool SetGrading(const TGradingTable& grading);
    const TGradingTable& GradingTable() const { return grading_; }
    /// Draws `quantity` instead of the summary's chosen one (the project
    /// report shows each in turn); nothing: the chosen one. Reads the members again.
    void ShowQuantity(std::optional<int> quantity);

    /// Draws the whole summary for a client `clientWidth` wide, from (0, 0);
    /// `printing`: no hover. Registers the hit areas.
    SLayout Draw(QPainter& painter, int clientWidth, bool printing);
    /// Only the bar chart of `quantity`, filling `rect`: no title, no
    /// clickable labels, no panels (the printed report's summary page).
    void DrawChart(QPainter& painter, QRect rect, int quantity);
    const SLayout& LastLayout() const { return layout_; }
    /// The bars as last built (sorted, at most kMaxBars).
    const std::vector<SBarValueIndex>& Bars() const { return bars_; }
    /// The rectangle of hit area `id` (bars: `position` = bar position); nullopt when none.
    std::optional<QRect> AreaRect(int id, int position = 0) const;
    /// The hit area at `point` of the last drawing; nullopt when none.
    std::optional<CSensitiveArea::SHit> HitTest(QPoint point) const;
    /// The hovered area's id (a bar: suBar + its position).
    int HoveredArea() const { return hovered_; }
    void SetHoveredArea(int id) { hovered_ = id; }

private:
    struct SFonts {
        QFont normal, underlined, bold, boldUnderlined, large;
    };
    SFonts Fonts() const;
    /// The quantity drawn: the one shown by ShowQuantity, else the summary's.
    int Quantity() const;

    // Parts (SummaryDiagramDraw.cpp).
    QRect DrawDiagram(QPainter& p, const SFonts& f, QRect rect, bool printing);
    void DrawPlot(QPainter& p, const SFonts& f, QRect rect, bool printing);
    void DrawBars(QPainter& p, const SFonts& f, const CGraphGrid& grid, bool printing);
    int ValuesWidth(const SFonts& f, int height) const;
    QRect DrawValues(QPainter& p, const SFonts& f, QPoint at, int height);
    int StatisticsWidth(const SFonts& f) const;
    QRect DrawStatistics(QPainter& p, const SFonts& f, QPoint at);
    int GradesWidth(const SFonts& f) const;
    QRect DrawGrades(QPainter& p, const SFonts& f, QPoint at);
    QRect DrawComment(QPainter& p, const SFonts& f, QPoint at, int wrapWidth, bool printing);

    const CSonarkDoc& doc_;
    SStyle style_;
    TGradingTable grading_;
    std::vector<SBarValueIndex> bars_;
    QString unit_;
    std::u16string format_;
    CSensitiveArea labels_;  // order, quantity
    CSensitiveArea barAreas_;
    CSensitiveArea commentAreas_;
    int hovered_ = suNone;
    std::optional<SPanelStack> cachedStack_;  // kept while the width and the members stay
    bool valuesRead_ = true;  // since the last drawing: the kept height is checked again
    int cachedForWidth_ = -1;
    int cachedForCount_ = -1;
    SLayout layout_;
    int drawWidth_ = 0;
    SBarWidth bar_;
    std::optional<int> shownQuantity_;
};
