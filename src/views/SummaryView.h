#pragma once
// CSummaryView: the summary page's scrolling view. It draws the summary of
// the document (CSummaryData) - title, bar diagram of the chosen quantity,
// the values, the statistics and the comment - through Draw, which also
// serves printing and the picture export. Clicks on the quantity and the
// order labels cycle them, a click on the comment edits it, the right
// button offers removing the bar's object, removing all and adding all.
// The layout arithmetic is in SummaryLayout. User-interface thread only.

#include <QAbstractScrollArea>
#include <QFont>
#include <functional>
#include <optional>
#include <vector>

#include "data/Grading.h"
#include "views/SensitiveArea.h"
#include "views/SummaryLayout.h"

class CSonarkDoc;

/// Ids of the view's hit areas.
enum NSummaryArea { suNone = 0, suOrder = 1, suQuantity = 2, suComment = 3, suBar = 4 };

class CSummaryView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kViewId = 666;
    static constexpr int kMargin = 10;
    static constexpr int kMaxBars = 1000;
    static constexpr int kDiagramHeight = 440;
    static constexpr int kValuesStartHeight = 190;
    static constexpr int kNameWidth = 140;

    /// `doc` must outlive the view.
    explicit CSummaryView(CSonarkDoc& doc, QWidget* parent = nullptr);

    /// The comment dialog: the edited text, or nullopt when cancelled.
    void SetCommentEditor(std::function<std::optional<QString>(const QString&)> editor)
    {
        editComment_ = std::move(editor);
    }

    /// Reads the summary again and repaints.
    void Refresh();
    /// The quality grading: when on, a panel beside the statistics counts
    /// the members per grade with their shares.
    void SetGrading(const TGradingTable& grading);
    const TGradingTable& GradingTable() const { return grading_; }
    /// Draws `quantity` instead of the summary's chosen one (the project
    /// report shows each in turn); nothing: the chosen one. Refreshes.
    void ShowQuantity(std::optional<int> quantity);

    /// Where the last drawing placed its parts (view coordinates, unscrolled).
    struct SLayout {
        int width = 0;  // W
        QRect title, diagram, values, statistics, comment;
        QRect grades;  // empty while grading is off
        SBarWidth bar;
        bool stacked = false;
        QSize extent;  // what was drawn
    };
    /// Draws the whole summary for a client `clientWidth` wide, from (0, 0);
    /// `printing`: no hover. Registers the hit areas.
    SLayout Draw(QPainter& painter, int clientWidth, bool printing);
    const SLayout& LastLayout() const { return layout_; }
    /// The bars as last built (sorted, at most kMaxBars).
    const std::vector<SBarValueIndex>& Bars() const { return bars_; }
    /// The rectangle of hit area `id` (bars: `value` = bar position), view coordinates; nullopt when none.
    std::optional<QRect> AreaRect(int id, int position = 0) const;
    /// The hovered area's id (a bar: suBar + its position).
    int HoveredArea() const { return hovered_; }
    /// The logical width printing scales to the page.
    int LogicalWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct SFonts {
        QFont normal, underlined, bold, boldUnderlined, large;
    };
    SFonts Fonts() const;
    void BuildBars();
    void UpdateScrollSize(QSize extent);
    QPoint Offset() const;
    std::optional<CSensitiveArea::SHit> HitAt(QPoint viewportPoint) const;
    /// The quantity drawn: the one shown by ShowQuantity, else the summary's.
    int Quantity() const;

    // Parts (SummaryViewDraw.cpp).
    QRect DrawDiagram(QPainter& p, const SFonts& f, QRect rect, bool printing);
    void DrawBars(QPainter& p, const SFonts& f, const class CGraphGrid& grid, bool printing);
    int ValuesWidth(const SFonts& f, int height) const;
    QRect DrawValues(QPainter& p, const SFonts& f, QPoint at, int height);
    int StatisticsWidth(const SFonts& f) const;
    QRect DrawStatistics(QPainter& p, const SFonts& f, QPoint at);
    int GradesWidth(const SFonts& f) const;
    QRect DrawGrades(QPainter& p, const SFonts& f, QPoint at);
    QRect DrawComment(QPainter& p, const SFonts& f, QPoint at, int wrapWidth, bool printing);

    CSonarkDoc& doc_;
    TGradingTable grading_;
    std::function<std::optional<QString>(const QString&)> editComment_;
    std::vector<SBarValueIndex> bars_;
    QString unit_;
    std::u16string format_;
    CSensitiveArea labels_;  // order, quantity
    CSensitiveArea barAreas_;
    CSensitiveArea commentAreas_;
    int hovered_ = suNone;
    std::optional<SPanelStack> cachedStack_;  // kept while the width and the members stay
    int cachedForWidth_ = -1;
    int cachedForCount_ = -1;
    SLayout layout_;
    int drawWidth_ = 0;
    SBarWidth bar_;
    std::optional<int> shownQuantity_;
};
