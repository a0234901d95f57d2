/*
 * Serializes a curve to and from an archive in one fixed field order: version text, kind byte,
 * four coefficients as raw 64-bit patterns, both bounds, then the name. Reading must mirror
 * writing exactly.
 */
#include "curves/CurveArchive.h"

#include <bit>

#include "streamio/ZVArchive.h"

void WriteCurveRecord(StreamIO::CZVArchive& ar, const TConvCurve& curve)
{
    ar.WriteString(curve.version.ToString(2));
    ar.WriteByte(curve.type);
    for (double c : curve.coef) ar.WriteQWord(std::bit_cast<std::uint64_t>(c));
    ar.WriteDWord(curve.vMin);
    ar.WriteDWord(curve.vMax);
    ar.WriteString(curve.name);
}

TConvCurve ReadCurveRecord(StreamIO::CZVArchive& ar)
{
    TConvCurve curve;
    curve.version = CVersion(ar.ReadString());
    curve.type = ar.ReadByte();
    for (double& c : curve.coef) c = std::bit_cast<double>(ar.ReadQWord());
    curve.vMin = ar.ReadDWord();
    curve.vMax = ar.ReadDWord();
    curve.name = ar.ReadString();
    return curve;
}
