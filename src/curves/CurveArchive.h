#pragma once
// The curve record as curve files and project files store it: version text
// ("upper32.lower32"), kind, four doubles, velocity range, name.

#include "curves/ConvCurve.h"

namespace StreamIO {
class CZVArchive;
}

void WriteCurveRecord(StreamIO::CZVArchive& ar, const TConvCurve& curve);
/// Throws StreamIO::CFileException on a short or damaged record.
TConvCurve ReadCurveRecord(StreamIO::CZVArchive& ar);
