#pragma once
// CSummaryView: the summary page's scrolling view. It shows the summary
// of the document through CSummaryDiagram (title, bar diagram of the
// chosen quantity, the values, the statistics and the comment), whose
// drawing also serves printing and the picture export. Clicks on the
// quantity and the order labels cycle them, a click on the comment edits
// it, the right button offers removing the bar's object, removing all and
// adding all. User-interface thread only.

#include <QAbstractScrollArea>
#include <functional>
#include <optional>
#include <vector>

#include "data/Grading.h"
#include "gui/paint/SensitiveArea.h"
#include "gui/paint/SummaryDiagram.h"

class CSonarkDoc;

class CSummaryView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kViewId = 666;
    static constexpr int kMargin = CSummaryDiagram::kMargin;
    static constexpr int kMaxBars = CSummaryDiagram::kMaxBars;
    static constexpr int kDiagramHeight = CSummaryDiagram::kDiagramHeight;
    static constexpr int kValuesStartHeight = CSummaryDiagram::kValuesStartHeight;
    static constexpr int kNameWidth = CSummaryDiagram::kNameWidth;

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
    const TGradingTable& GradingTable() const { return diagram_.GradingTable(); }
    /// Draws `quantity` instead of the summary's chosen one; nothing: the
    /// chosen one. Refreshes.
    void ShowQuantity(std::optional<int> quantity);

    /// Where the last drawing placed its parts (view coordinates, unscrolled).
    using SLayout = CSummaryDiagram::SLayout;
    /// Draws the whole summary for a client `clientWidth` wide, from (0, 0),
    /// in the view's font and colours; `printing`: no hover. Registers the hit areas.
    SLayout Draw(QPainter& painter, int clientWidth, bool printing);
    const SLayout& LastLayout() const { return diagram_.LastLayout(); }
    /// The bars as last built (sorted, at most kMaxBars).
    const std::vector<SBarValueIndex>& Bars() const { return diagram_.Bars(); }
    /// The rectangle of hit area `id` (bars: `value` = bar position), view coordinates; nullopt when none.
    std::optional<QRect> AreaRect(int id, int position = 0) const { return diagram_.AreaRect(id, position); }
    /// The hovered area's id (a bar: suBar + its position).
    int HoveredArea() const { return diagram_.HoveredArea(); }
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
    /// The extent of a drawing, measured into nothing visible, sets the scroll range; repaints.
    void Remeasure();
    void UpdateScrollSize(QSize extent);
    QPoint Offset() const;
    std::optional<CSensitiveArea::SHit> HitAt(QPoint viewportPoint) const;

    CSonarkDoc& doc_;
    CSummaryDiagram diagram_;
    std::function<std::optional<QString>(const QString&)> editComment_;
};
