/*
 * Holds one survey element and its grading. It lays them out into a scene sized to the widget on
 * every change and resize, and paints that scene. Clicks and tooltips both hit-test the scene. A
 * click emits the object index. A tooltip looks the hit index up among the element's points to
 * show its label and value text. Selection is written into both the scene's markers and the
 * element's points.
 */
#include "gui/pages/MapView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "base/Text.h"
#include "gui/paint/MapPainter.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

CMapView::CMapView(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle with white, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setMinimumSize(200, 150);
}

void CMapView::SetElement(Map::SSurveyElement element, const TGradingTable& grading)
{
    element_ = std::move(element);
    grading_ = grading;
    Layout();
}

void CMapView::SetSelection(const std::vector<bool>& selected)
{
    bool changed = false;
    for (Map::SMapMarker& m : scene_.markers) {
        // Markers whose index is negative or past the end of `selected` end up unselected.
        const bool on = m.index >= 0 && static_cast<std::size_t>(m.index) < selected.size() &&
                        selected[static_cast<std::size_t>(m.index)];
        changed = changed || on != m.selected;
        m.selected = on;
    }
    for (Map::SSurveyPoint& p : element_.points)
        p.selected = p.index >= 0 && static_cast<std::size_t>(p.index) < selected.size() &&
                     selected[static_cast<std::size_t>(p.index)];
    // Only a change in the markers triggers a repaint, because the painted scene draws from them.
    if (changed) update();
}

void CMapView::Layout()
{
    // Sizes are clamped to at least 1, so a widget not yet shown still gets a usable layout.
    scene_ = Map::BuildMapScene(element_, grading_, std::max(width(), 1), std::max(height(), 1), QtMapStyle());
    update();
}

void CMapView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    DrawMapScene(p, scene_);
}

void CMapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void CMapView::mousePressEvent(QMouseEvent* event)
{
    // Buttons other than the left one go to the base class.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPointF at = event->position();
    // A click on empty map emits nothing.
    if (const auto index = Map::HitTest(scene_, {at.x(), at.y()})) Q_EMIT pointClicked(*index);
}

bool CMapView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto index = Map::HitTest(scene_, {static_cast<double>(help->pos().x()), static_cast<double>(help->pos().y())});
    // Returning true with the event ignored suppresses any tooltip away from points.
    if (!index) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    for (const Map::SSurveyPoint& p : element_.points) {
        if (p.index != *index) continue;
        // The default text is "no value", or "not graded" for ungraded points. It is replaced only
        // for points in the value state.
        std::u16string value = Strings::Load(p.state == Map::NPointState::notGraded ? StringId::mapNotGraded
                                                                                      : StringId::mapNoValue);
        if (p.state == Map::NPointState::value) {
            // A grade shows its letter and band name when the band is within the table. Otherwise
            // the value is scaled by unitFactor and shown with its unit. Strength gets one decimal
            // and other quantities none, so 25.34 shows as 25.3 for strength and 25 for others.
            if (element_.quantity == Map::NMapQuantity::grade && p.band >= 0 &&
                static_cast<std::size_t>(p.band) < grading_.bands.size())
                value = Map::GradeLetter(p.band) + u" " + grading_.bands[static_cast<std::size_t>(p.band)].name;
            else
                value = Text::Format(element_.quantity == Map::NMapQuantity::strength ? u"%.1f" : u"%.0f",
                                     {p.value * scene_.unitFactor}) +
                        u" " + scene_.unit;
        }
        // Shown at the cursor, for each point whose index matches the hit.
        QToolTip::showText(help->globalPos(), ToQString(Text::Format(Strings::Load(StringId::mapPointTip),
                                                                     {p.label, value})),
                           this);
    }
    return true;
}
