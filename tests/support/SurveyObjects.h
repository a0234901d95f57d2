#pragma once
// Test points for survey map tests: objects built in memory with their
// point, or a document's objects given one through the document.

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/Object.h"
#include "data/SonarkData.h"
#include "data/SonarkDoc.h"
#include "data/TestPoint.h"

namespace testsupport {

/// A direct measurement over 0.3 m with `velocity` m/s (time and velocity
/// as the instrument stores them), at (x, y) metres on `element`.
inline std::unique_ptr<TObject> SurveyObject(std::uint32_t id, const std::u16string& element, double x, double y,
                                             double velocity)
{
    auto o = std::make_unique<TObject>();
    o->objectId = id;
    o->measurementType = mtDirect;
    o->distance = 30000;
    o->time1 = velocity > 0.0 ? static_cast<std::uint32_t>(std::lround(30000 * 1000.0 / velocity)) : 0;
    o->measuredTime1 = o->time1;
    o->velocity = static_cast<std::uint32_t>(std::lround(velocity * 100.0));
    o->element = element;
    o->pointX = static_cast<std::int32_t>(std::lround(x * 100000.0));
    o->pointY = static_cast<std::int32_t>(std::lround(y * 100000.0));
    o->hasPoint = 1;
    return o;
}

/// The survey of a wall: 8 columns 0.25 m apart (x 0 to 1.75 m) and 6 rows
/// (y 0 to 1.25 m), ids 1 to 48 row by row from the lower left, 4700 m/s
/// everywhere but the weak corner at the lower left (x and y up to 0.25 m:
/// ids 1, 2, 9, 10) with 3100 m/s.
inline constexpr int kSurveyColumns = 8;
inline constexpr int kSurveyRows = 6;
inline constexpr double kSurveySpacing = 0.25;
inline constexpr double kSoundVelocity = 4700.0;
inline constexpr double kWeakVelocity = 3100.0;

inline bool InWeakCorner(int column, int row)
{
    return column <= 1 && row <= 1;
}

inline void AddWeakCornerSurvey(CSonarkData& list, const std::u16string& element, std::uint32_t firstId = 1)
{
    std::uint32_t id = firstId;
    for (int row = 0; row < kSurveyRows; ++row)
        for (int column = 0; column < kSurveyColumns; ++column)
            list.Append(SurveyObject(id++, element, column * kSurveySpacing, row * kSurveySpacing,
                                     InWeakCorner(column, row) ? kWeakVelocity : kSoundVelocity));
}

/// Gives working object `index` of `doc` a test point, as the layout helper does.
inline void PlaceTestPoint(CSonarkDoc& doc, int index, const std::u16string& element, double x, double y)
{
    const STestPointEdit edit{index, STestPoint{element, static_cast<std::int32_t>(std::lround(x * 100000.0)),
                                                static_cast<std::int32_t>(std::lround(y * 100000.0))}};
    doc.SetTestPoints(std::span(&edit, 1));
}

}  // namespace testsupport
