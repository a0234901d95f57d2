#include "gui/paint/SeriesPaintCache.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>
#include <tuple>

namespace {

/// The device the painter really draws on (a widget's backing store, say).
const QPaintDevice* Target(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->paintDevice() ? engine->paintDevice() : painter.device();
}

qreal RatioOf(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? device->devicePixelRatioF() : 1.0;
}

// The tiles the picture is cut into: low, so that a thin horizontal line
// (the frame, the zero line) spoils little plain ground; wide, so that the
// copies are few and long (each has a cost of its own).
const QSize kTile(32, 8);

bool Whole(qreal v)
{
    return std::abs(v - std::round(v)) < 1e-9;
}

auto Fields(const TConvCurve& c)
{
    return std::tie(c.version, c.type, c.coef, c.vMin, c.vMax, c.name);
}

// Every field: whatever the cell shows of an object comes from these.
auto Fields(const TObject& o)
{
    return std::tuple_cat(
        std::tie(o.version, o.deviceName, o.softwareVersion, o.serialNumber, o.hardwareRevision, o.signature,
                 o.infoReserved, o.name, o.unitSystem, o.comment, o.time1, o.samplingRate, o.guid,
                 o.calibrationTime, o.strengthUnit, o.zeroLevel, o.density, o.poissonsRatio, o.eModulus,
                 o.velocity2, o.time2Off, o.linkedGuid, o.eModulusUnit, o.densityUnit, o.measurementType),
        std::tie(o.dateTime, o.objectId, o.correctionFactor, o.pulseLength, o.pulseAmplitude, o.probeFrequency,
                 o.distance, o.crackDepth, o.measuredTime1, o.time2, o.velocity, o.gain, o.distanceFromVelocity,
                 o.calibrationOffset, o.actualAmplitude, o.actualGain, o.sampleCount, o.risingFirstArrival,
                 o.temperature, o.compressiveStrength, o.reboundValue, o.reserved, o.position, o.expanded,
                 o.selected, o.changed, o.inSummary),
        Fields(o.curve));
}

}  // namespace

bool SameObjectValues(const TObject& a, const TObject& b)
{
    // The samples last: the longest to compare, and the least likely to differ.
    return Fields(a) == Fields(b) && a.waveform == b.waveform;
}

bool operator==(const SSeriesPaintKey& a, const SSeriesPaintKey& b)
{
    return a.size == b.size && a.ratio == b.ratio && a.dpiX == b.dpiX && a.dpiY == b.dpiY && a.format == b.format &&
           a.back == b.back && a.fore == b.fore && a.zoomX == b.zoomX && a.zoomY == b.zoomY && a.start == b.start &&
           a.end == b.end && a.thumb == b.thumb && a.plot == b.plot &&
           a.scrollBar == b.scrollBar && a.hovered == b.hovered &&
           a.amplitudeRange == b.amplitudeRange && a.linkedId == b.linkedId && a.font == b.font &&
           a.language == b.language && a.suggest == b.suggest && a.zeroLevel == b.zeroLevel && a.falling == b.falling;
}

bool CSeriesPaintCache::Usable(const QPainter& painter, const QColor& back)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || back.alpha() != 255) return false;
    // A picture copied pixel for pixel: the cell's origin on a whole device
    // pixel and no scaling beyond the device's own ratio.
    const QTransform t = painter.deviceTransform();
    const qreal ratio = RatioOf(painter);
    return t.m12() == 0 && t.m21() == 0 && t.m11() == ratio && t.m22() == ratio && Whole(t.dx()) && Whole(t.dy()) &&
           painter.opacity() == 1.0 && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

SSeriesPaintKey CSeriesPaintCache::TargetKey(const QPainter& painter, QSize size, const QColor& back,
                                             const QColor& fore)
{
    SSeriesPaintKey key;
    key.size = size;
    key.ratio = RatioOf(painter);
    const QPaintDevice* device = painter.device();
    key.dpiX = device ? device->logicalDpiX() : 96;
    key.dpiY = device ? device->logicalDpiY() : 96;
    // The target's own format: the copy is then a plain copy, and text is
    // blended as it would be on the target.
    const QPaintDevice* target = Target(painter);
    key.format = target && target->devType() == QInternal::Image ? static_cast<const QImage*>(target)->format()
                                                                  : QImage::Format_ARGB32_Premultiplied;
    if (key.format == QImage::Format_Invalid || key.format == QImage::Format_Mono ||
        key.format == QImage::Format_MonoLSB || key.format == QImage::Format_Indexed8)
        key.format = QImage::Format_ARGB32_Premultiplied;
    key.back = back;
    key.fore = fore;
    key.font = painter.font();
    return key;
}

void CSeriesPaintCache::Redraw(SSeriesPaintKey key, const TObject& object, const QPainter& like, CSensitiveArea& areas,
                               const std::function<void(QPainter&)>& draw)
{
    const QSize pixels(static_cast<int>(std::ceil(key.size.width() * key.ratio)),
                       static_cast<int>(std::ceil(key.size.height() * key.ratio)));
    if (picture_.size() != pixels || picture_.format() != key.format) picture_ = QImage(pixels, key.format);
    picture_.setDevicePixelRatio(key.ratio);
    // Fonts are sized by the target's resolution: the picture takes it on.
    picture_.setDotsPerMeterX(static_cast<int>(std::lround(key.dpiX / 0.0254)));
    picture_.setDotsPerMeterY(static_cast<int>(std::lround(key.dpiY / 0.0254)));
    picture_.fill(key.back);
    areas.Clear();
    {
        QPainter p(&picture_);
        p.setRenderHints(like.renderHints());
        p.setFont(like.font());
        p.setPen(like.pen());
        p.setBrush(like.brush());
        p.setBackground(like.background());
        p.setBackgroundMode(like.backgroundMode());
        p.setLayoutDirection(like.layoutDirection());
        draw(p);
    }
    areas_ = areas;
    pieces_.clear();
    paints_ = 0;
    key_ = std::move(key);
    object_ = object;
}

void CSeriesPaintCache::Paint(QPainter& painter, CSensitiveArea& areas)
{
    // At a pixel ratio of 1 the pieces' places are whole logical pixels.
    if (++paints_ == 2 && key_ && key_->ratio == 1) pieces_ = CutPicture(picture_, kTile);
    painter.save();
    // The picture is opaque: copied, not blended.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (pieces_.empty()) painter.drawImage(QPointF(0, 0), picture_);
    for (const SPicturePiece& piece : pieces_) {
        if (piece.plain && qAlpha(piece.colour) == 255)
            painter.fillRect(piece.rect, QColor::fromRgb(piece.colour));
        else
            painter.drawImage(piece.rect.topLeft(), picture_, piece.rect);
    }
    painter.restore();
    areas = areas_;
}

void CSeriesPaintCache::Clear()
{
    key_.reset();
    object_ = TObject();
    picture_ = QImage();
    pieces_.clear();
    paints_ = 0;
    areas_.Clear();
    layouts_.clear();
}

const CGraphGrid* CSeriesPaintCache::FindLayout(const SSeriesLayoutKey& key) const
{
    for (const auto& [k, grid] : layouts_)
        if (k == key) return &grid;
    return nullptr;
}

void CSeriesPaintCache::KeepLayout(SSeriesLayoutKey key, const CGraphGrid& grid)
{
    // A zoomed paint lays out twice (the scroll bar's frame, then the window's).
    constexpr std::size_t kKept = 4;
    if (layouts_.size() >= kKept) layouts_.erase(layouts_.begin());
    layouts_.emplace_back(std::move(key), grid);
}
