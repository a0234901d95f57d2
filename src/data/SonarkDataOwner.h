#pragma once
// What an object list needs from the project document that owns it. The
// document implements it; tests use a small fake.

#include <string_view>

#include "curves/ConvCurve.h"

class ISonarkDataOwner {
public:
    virtual ~ISonarkDataOwner() = default;
    /// Marks the project as changed.
    virtual void MarkModified() = 0;
    /// Extended (Lab+) data set: decides the waveform analysis and strength recomputation.
    virtual bool IsExtended() const = 0;
    /// The library curve named exactly `name`, or a default record (type 255).
    virtual TConvCurve FindCurve(std::u16string_view name) const = 0;
};
