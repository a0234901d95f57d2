#pragma once
// CCurvePlotView: the curve editor's plot (control 40165). It draws the
// plot frame, the curve (two for SONREB, R = 10 and R = 90, labelled), the
// velocity title and the clickable unit label, which it reports when it is
// clicked. The dialog hands it what to draw as a value.

#include <QWidget>

#include "gui/dialogs/curves/CurveEditRules.h"

/// What the plot shows.
struct SCurvePlotContent {
    std::uint8_t kind = 0;
    CCoefficients coef{};  // in the display unit
    int vMin = 0;
    int vMax = 0;
    int unit = 0;          // display strength unit 0-3
};

/// The rebound values SONREB curves are drawn for, in drawing order.
inline constexpr int kPlotRebounds[] = {10, 90};

/// The rectangle given to the plot frame: the control shrunk by 20 pixels
/// on the left, 60 on the right and 30 at top and bottom.
QRect CurvePlotFrameRect(const QRect& control);

/// Draws the plot into `control` (the painter's coordinates); returns the
/// unit label's rectangle.
QRect PaintCurvePlot(QPainter& painter, const QRect& control, const SCurvePlotContent& content, bool hover);

class CCurvePlotView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 40165;

    explicit CCurvePlotView(QWidget* parent = nullptr);

    void SetContent(const SCurvePlotContent& content);
    const SCurvePlotContent& Content() const { return content_; }
    /// The unit label's rectangle at the last paint.
    QRect UnitLabelRect() const { return unitLabel_; }

Q_SIGNALS:
    /// A left click on the unit label.
    void unitLabelClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetHover(bool hover);

    SCurvePlotContent content_;
    QRect unitLabel_;
    bool hover_ = false;
};
