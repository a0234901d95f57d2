#pragma once
// The pictures of the three curve kinds' equations, typeset for this program.

#include <QImage>

#include <cstdint>

/// The equation of curve kind `kind` (polynomial for anything unknown).
QImage RenderCurveEquation(std::uint8_t kind, qreal scale = 1.0);
