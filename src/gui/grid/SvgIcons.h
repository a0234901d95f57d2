#pragma once
// The waveform figure's pictures rendered from the program's SVG files
// (":/views/icons/<name>.svg") at the painter's pixel ratio, each once per
// size for every figure of the program. User-interface thread only.

class QPainter;
class QRect;

/// Draws picture `name` into `rect`.
void DrawSvgIcon(QPainter& painter, const char* name, const QRect& rect);
