#pragma once
// The sort orders of an object list, as stored with the list in project
// files: 0 keeps the order, then each key ascending and descending.

#include <cstdint>

enum NSortMode : std::uint8_t {
    smKeep = 0,
    smIdAscending = 1,
    smIdDescending = 2,
    smDateAscending = 3,
    smDateDescending = 4,
    smNameAscending = 5,
    smNameDescending = 6,
    smTypeAscending = 7,
    smTypeDescending = 8,
    smVelocityAscending = 9,
    smVelocityDescending = 10,
    smTime1Ascending = 11,
    smTime1Descending = 12,
    smTime2Ascending = 13,
    smTime2Descending = 14,
    smDistanceAscending = 15,
    smDistanceDescending = 16,
    smCrackDepthAscending = 17,
    smCrackDepthDescending = 18,
    smCorrectionAscending = 19,
    smCorrectionDescending = 20,
    smTemperatureAscending = 21,
    smTemperatureDescending = 22,
    smStrengthAscending = 23,
    smStrengthDescending = 24,
    smReboundAscending = 25,
    smReboundDescending = 26,
};
