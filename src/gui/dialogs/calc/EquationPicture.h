#pragma once
// The pictures of the calculator's two equations, typeset for this program
// (rich text, the quotient drawn as a fraction).

#include <QImage>

enum class NCalcEquation { poisson, eModulus };

/// The equation on a white ground with a thin frame; `scale` multiplies the
/// size (device pixel ratio).
QImage RenderCalcEquation(NCalcEquation equation, qreal scale = 1.0);
