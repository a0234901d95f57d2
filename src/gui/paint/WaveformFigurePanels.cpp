// The panels right of the waveform figure's curve: the instrument's settings, Poisson's
// ratio with the E-modulus, and the comment. A null painter measures only.
#include <QFontMetrics>

#include "gui/paint/KeptTextWidths.h"
#include <QPainter>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "base/Text.h"
#include "curves/ConvCurve.h"
#include "data/ObjectText.h"
#include "data/SonarkDoc.h"
#include "gui/paint/CommentWrap.h"
#include "gui/paint/QtText.h"
#include "gui/paint/WaveformFigure.h"
#include "gui/paint/WaveformFigureContext.h"
#include "resources/StringIds.h"

namespace {

// Padding between a panel's corner and its texts.
constexpr int kPad = 10;

using FText = std::u16string (*)(const CSonarkData&, int, bool, bool);

// Puts `AmplitudeText` behind a plain function with the `FText` signature, for the table.
std::u16string Amplitude(const CSonarkData& list, int index, bool metric, bool withUnit)
{
    return AmplitudeText(list, index, metric, withUnit);
}

struct SSettingLine {
    int label;
    FText value;
};

// Entries with no value function read their text from the object through `InstrumentText`.
const std::array<SSettingLine, 9> kSettings{{
    {StringId::pulseLengthLabel, PulseLengthText},
    {StringId::probeFrequencyLabel, ProbeFrequencyText},
    {StringId::pulseAmplitudeLabel, Amplitude},
    {StringId::probeGainLabel, GainText},
    {StringId::calibrationOffsetLabel, CalibrationOffsetText},
    {StringId::deviceNameLabel, nullptr},
    {StringId::serialNumberLabel, nullptr},
    {StringId::softwareVersionLabel, nullptr},
    {StringId::hardwareIndexLabel, nullptr},
}};

QString InstrumentText(const TObject& o, int label)
{
    switch (label) {
    case StringId::deviceNameLabel: return ToQString(o.deviceName);
    case StringId::serialNumberLabel: return ToQString(o.serialNumber);
    case StringId::softwareVersionLabel: return ToQString(o.softwareVersion);
    // Any label other than the first three, `hardwareIndexLabel` included, shows the hardware
    // revision.
    default: return ToQString(o.hardwareRevision);
    }
}

// Laid out once: shaping the panels' texts again at each redraw cost more
// than drawing them. Underlined (hovered) text is drawn as it comes: drawn
// from its layout, its underline came out unlike the same paint's elsewhere.
void TextAt(QPainter* p, CSeriesTextCache& texts, int x, int y, const QString& text)
{
    // A null painter means the call only measures, so nothing is drawn.
    if (p == nullptr) return;
    if (p->font().underline())
        p->drawText(QPoint(x, y + p->fontMetrics().ascent()), text);
    else
        texts.Draw(*p, QPoint(x, y + texts.Ascent(p->font())), text);
}

/// The suggested first arrival's time, or "--" when there is none.
QString SuggestedTime1Text(const std::optional<SFirstArrivalPick>& pick)
{
    return pick ? ToQString(Text::Format(u"%0.1f µs", {pick->timeUs})) : QStringLiteral("--");
}

/// A value not set (zero) shows as "--".
QString OrDashes(double value, const std::u16string& text)
{
    // A zero value shows as "--" whatever its text is, and so does an empty text.
    return value == 0 || text.empty() ? QStringLiteral("--") : ToQString(text);
}

}  // namespace

// Widths come from `CKeptTextWidths` and not from the painter, so sizes come out the same when `p`
// is null. The size returned is measured from `at`. The width reaches either the title's right
// edge or the furthest value's right edge, whichever lies further; the height is the title plus
// one normal line per row.
QSize CWaveformFigure::SettingsPanel(QPainter* p, const SContext& c, QPoint at) const
{
    const CKeptTextWidths bold(c.fonts.bold);
    const CKeptTextWidths normal(c.fonts.normal);
    if (p) p->setFont(c.fonts.bold);
    const QString title = LoadString(StringId::settingsPanelTitle);
    TextAt(p, panelTexts_, at.x() + kPad, at.y() + kPad, title);
    int y = at.y() + kPad + static_cast<int>(1.2 * bold.Metrics().height());
    std::vector<std::pair<QString, QString>> lines;
    for (const SSettingLine& line : kSettings) {
        lines.emplace_back(LoadString(line.label), line.value ? ToQString(line.value(c.list, c.index, false, true))
                                                              : InstrumentText(c.object, line.label));
    }
    // The suggested first arrival adds a row only when `SuggestsFirstArrival()` allows it.
    if (SuggestsFirstArrival()) lines.emplace_back(LoadString(StringId::suggestedTime1), SuggestedTime1Text(c.pick));
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, normal.Width(line.first));
    // Values start 1.4 times the widest label's width past the padding. For example, with `at.x()`
    // 600 and a widest label of 100, values start at 750.
    const int valueX = at.x() + kPad + static_cast<int>(1.4 * widest);
    int right = at.x() + kPad + bold.Width(title);
    for (const auto& [label, value] : lines) {
        if (p) {
            p->setFont(c.fonts.normal);
            p->setPen(c.text);
            TextAt(p, panelTexts_, at.x() + kPad, y, label);
            p->setPen(seriescolours::kLink);
            TextAt(p, panelTexts_, valueX, y, value);
        }
        right = std::max(right, valueX + normal.Width(value));
        y += normal.Metrics().height();
    }
    if (p) p->setPen(c.text);
    return {right - at.x(), y - at.y()};
}

// This lays out four rows in columns for label, value and unit, plus a link column used only on
// row 1. Only the density value and the E-modulus unit are clickable. The panel's width reaches at
// least the unit column's end, even when no unit is drawn.
QSize CWaveformFigure::PoissonPanel(QPainter* p, CSensitiveArea* areas, const SContext& c, QPoint at) const
{
    const CKeptTextWidths bold(c.fonts.bold);
    const CKeptTextWidths normal(c.fonts.normal);
    if (p) p->setFont(c.fonts.bold);
    const QString title = LoadString(StringId::poissonAndEModulus);
    TextAt(p, panelTexts_, at.x() + kPad, at.y() + kPad, title);
    int y = at.y() + kPad + static_cast<int>(1.2 * bold.Metrics().height());

    const TObject& o = c.object;
    const bool metric = o.unitSystem == 0;
    const std::array<int, 4> labels{StringId::poissonPanelDensity, StringId::poissonPanelVelocity2,
                                    StringId::poissonPanelRatio, StringId::poissonPanelEModulus};
    const std::array<QString, 4> values{OrDashes(o.density, DensityText(c.list, c.index, false, false)),
                                        OrDashes(o.velocity2, Velocity2Text(c.list, c.index, false, false)),
                                        OrDashes(o.poissonsRatio, PoissonText(c.list, c.index, false, false)),
                                        OrDashes(o.eModulus, EModulusText(c.list, c.index, false, false))};
    const std::array<QString, 4> units{ToQString(o.densityUnit),
                                       ToQString(LengthUnitName(metric ? 0 : 1)) + QStringLiteral("/s"), QString(),
                                       ToQString(StrengthUnitName(o.eModulusUnit))};
    const std::array<int, 4> valueAreas{saDensity, saNone, saNone, saNone};
    const std::array<int, 4> unitAreas{saNone, saNone, saNone, saEModulusUnit};
    int widestLabel = 0, widestValue = 0, widestUnit = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        widestLabel = std::max(widestLabel, normal.Width(LoadString(labels[i])));
        widestValue = std::max(widestValue, normal.Width(values[i]));
        widestUnit = std::max(widestUnit, normal.Width(units[i]));
    }
    const int valueX = at.x() + kPad + static_cast<int>(1.4 * widestLabel);
    const int space = normal.Width(QStringLiteral(" "));
    // The value column is given 1.2 times the widest value, plus one space.
    const int unitX = valueX + static_cast<int>(1.2 * widestValue) + space;
    const int linkX = unitX + static_cast<int>(1.2 * widestUnit);
    int right = std::max(at.x() + kPad + bold.Width(title), unitX + widestUnit);

    const int linked = LinkedObjectIndex(doc_, c.index);
    // The linked object's id is -1 when no linked object exists, and then no link row text is
    // drawn.
    const int linkedId = linked >= 0 ? static_cast<int>(c.list.At(linked).objectId) : -1;
    // A clickable text: link colour, underlined while hovered.
    const auto link = [&](int x, int yy, const QString& text, int id) {
        if (!p) return;
        p->setFont(c.hovered == id ? c.fonts.underlined : c.fonts.normal);
        p->setPen(seriescolours::kLink);
        TextAt(p, panelTexts_, x, yy, text);
        if (areas) areas->AddText(p->fontMetrics(), x, yy, text, 0, 0, id);
        p->setFont(c.fonts.normal);
        p->setPen(c.text);
    };
    for (std::size_t i = 0; i < 4; ++i) {
        if (p) {
            p->setFont(c.fonts.normal);
            p->setPen(c.text);
            TextAt(p, panelTexts_, at.x() + kPad, y, LoadString(labels[i]));
        }
        if (valueAreas[i] != saNone) link(valueX, y, values[i], valueAreas[i]);
        else if (p) {
            p->setPen(seriescolours::kLink);
            TextAt(p, panelTexts_, valueX, y, values[i]);
            p->setPen(c.text);
        }
        if (unitAreas[i] != saNone) link(unitX, y, units[i], unitAreas[i]);
        else TextAt(p, panelTexts_, unitX, y, units[i]);
        // The linked object's text goes on the velocity row only, in the link column.
        if (i == 1 && linkedId >= 0) {
            const QString text =
                ToQString(Text::Format(FromQString(LoadString(StringId::linkedObject)),
                                       {std::u16string_view(FromQString(LoadString(StringId::columnId))), linkedId}));
            link(linkX, y, text, saLinked);
            right = std::max(right, linkX + normal.Width(text));
        }
        y += normal.Metrics().height();
    }
    return {right - at.x(), y - at.y()};
}

// An empty comment shows the "add comment" prompt instead. The widths are measured with the hover
// font, so the wrapping matches the font actually drawn.
QSize CWaveformFigure::CommentPanel(QPainter* p, CSensitiveArea* areas, const SContext& c, QPoint at,
                                    int wrapWidth) const
{
    const CKeptTextWidths bold(c.fonts.bold);
    if (p) p->setFont(c.fonts.bold);
    TextAt(p, panelTexts_, at.x() + kPad, at.y() + kPad, LoadString(StringId::commentTitle));
    const int top = at.y() + kPad + static_cast<int>(1.2 * bold.Metrics().height());
    const QString comment = c.object.comment.empty() ? LoadString(StringId::addComment) : ToQString(c.object.comment);
    const QFont& font = c.hovered == saComment ? c.fonts.underlined : c.fonts.normal;
    const CKeptTextWidths widths(font);
    const QFontMetrics& fm = widths.Metrics();
    const auto pieces = WrapComment(comment, wrapWidth, [&widths](const QString& s) { return widths.Width(s); });
    // Starting at one line reserves a line's height even when wrapping yields no pieces.
    int lines = 1;
    int right = at.x() + kPad + bold.Width(LoadString(StringId::commentTitle));
    if (p) {
        p->setFont(font);
        p->setPen(seriescolours::kLink);
    }
    for (const SWrappedPiece& piece : pieces) {
        const int x = at.x() + kPad + piece.x;
        const int y = top + piece.line * fm.height();
        TextAt(p, panelTexts_, x, y, piece.text);
        if (p && areas) areas->AddText(fm, x, y, piece.text, 0, 0, saComment);
        lines = std::max(lines, piece.line + 1);
        right = std::max(right, x + widths.Width(piece.text));
    }
    if (p) {
        p->setPen(c.text);
        p->setFont(c.fonts.normal);
    }
    // The height runs from `at` to below the last wrapped line, plus the padding.
    return {right - at.x(), top + lines * fm.height() + kPad - at.y()};
}

int CWaveformFigure::LayoutPanels(QPainter* p, CSensitiveArea* areas, const SContext& c, int width,
                                  int curveWidth) const
{
    // The three panels stack downward at `x = curveWidth`, each starting where the one above
    // ended.
    const QSize settings = SettingsPanel(p, c, {curveWidth, 0});
    const QSize poisson = PoissonPanel(p, areas, c, {curveWidth, settings.height()});
    // The comment wraps at the working width less 20, from its own left edge.
    const int wrap = std::max(width - 20 - curveWidth, 40);
    const QSize comment = CommentPanel(p, areas, c, {curveWidth, settings.height() + poisson.height()}, wrap);
    // The figure is never shorter than the curve area. Otherwise it is one pixel taller than the
    // panels' stacked height.
    return std::max(kCurveHeight, settings.height() + poisson.height() + comment.height() + 1);
}
