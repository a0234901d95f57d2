#pragma once
// Where two pictures first differ, for tests that ask for the same pixels.

#include <QImage>
#include <string>

namespace testsupport {

/// "" when `a` and `b` have the same size and pixels, else where they first differ.
inline std::string FirstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return "at " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

}  // namespace testsupport
