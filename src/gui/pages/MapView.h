#pragma once
// CMapView: one element's survey map on the screen, drawn from its scene
// (map/MapScene) at the widget's size by the same painter as the PNG file.
// A click on a point tells which object it is; hovering a point names it
// and its value. User-interface thread.

#include <QWidget>
#include <optional>

#include "map/MapScene.h"

class CMapView : public QWidget {
    Q_OBJECT
public:
    explicit CMapView(QWidget* parent = nullptr);

    /// The element to show, already collected; the scene is laid out for the widget's size.
    void SetElement(Map::SSurveyElement element, const TGradingTable& grading);
    /// Marks the points whose objects are selected (one flag per object of the list).
    void SetSelection(const std::vector<bool>& selected);

    const Map::SMapScene& Scene() const { return scene_; }
    const Map::SSurveyElement& Element() const { return element_; }

Q_SIGNALS:
    /// A point was clicked: object `index` of the list.
    void pointClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Layout();

    Map::SSurveyElement element_;
    TGradingTable grading_;
    Map::SMapScene scene_;
};
