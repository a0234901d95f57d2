#pragma once
// The fonts and the object data one paint (or measurement) of the waveform
// figure works with. Private to the figure's source files.

#include <QFont>

#include "data/SonarkData.h"
#include "data/WaveformAnalysis.h"
#include "gui/paint/GraphGrid.h"
#include "gui/paint/WaveformFigure.h"

struct CWaveformFigure::SFonts {
    QFont normal;
    QFont underlined;
    QFont bold;            // weight 800
    QFont boldUnderlined;
};

struct CWaveformFigure::SContext {
    SFonts fonts;
    const CSonarkData& list;
    int index;
    const TObject& object;
    SSeriesTimeBase base;
    SWaveformLevels levels;
    bool falling = false;
    bool hasWave = false;
    int amplitudeRange = 100;  // Y
    int hovered = saNone;
    QColor text;               // the figure's text colour
    std::optional<SFirstArrivalPick> pick;  // the suggested first arrival, when shown
};

/// Where the curve area's parts lie at one paint (figure coordinates).
struct CWaveformFigure::SCurveLayout {
    int width = 0;     // the curve area's
    QRect frame;       // the white frame around plot and controls
    CGraphGrid grid;   // the plot frame of the visible window
    QRect plot;
};

namespace seriescolours {
inline const QColor kLink(0, 111, 127);
inline const QColor kScrollStrip(240, 240, 240);
inline const QColor kScrollOutline(230, 230, 230);
}  // namespace seriescolours
