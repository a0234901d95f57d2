#pragma once
// A document stand-in for object-list tests: counts modifications, has a
// switchable extended mode and a curve library.

#include <string_view>
#include <vector>

#include "curves/ConvCurve.h"
#include "data/SonarkDataOwner.h"

namespace testsupport {

class FakeDataOwner : public ISonarkDataOwner {
public:
    void MarkModified() override { ++modifiedCalls; }
    bool IsExtended() const override { return extended; }
    TConvCurve FindCurve(std::u16string_view name) const override { return ::FindCurve(curves, name); }

    int modifiedCalls = 0;
    bool extended = false;
    std::vector<TConvCurve> curves;
};

}  // namespace testsupport
