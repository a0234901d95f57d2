#pragma once
// A curve record in one line, for tests.

#include <array>
#include <string>

#include "curves/ConvCurve.h"

namespace testsupport {

inline TConvCurve MakeCurve(std::u16string name, std::uint8_t type, std::array<double, 4> coef,
                            std::uint32_t vMin = 2000, std::uint32_t vMax = 6000)
{
    TConvCurve c;
    c.name = std::move(name);
    c.type = type;
    c.coef = coef;
    c.vMin = vMin;
    c.vMax = vMax;
    return c;
}

}  // namespace testsupport
