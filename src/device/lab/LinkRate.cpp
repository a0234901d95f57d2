/*
 * Maps firmware to its fastest link rate; only exactly 1.0.9 gets the middle rate.
 */
#include "device/lab/LinkRate.h"

namespace Device {

int FastLinkRate(const CVersion& firmware)
{
    if (firmware == CVersion(1, 0, 9, 0)) return kMidLinkSpeed;
    if (firmware >= CVersion(1, 1, 0, 0)) return kFastLinkSpeed;
    return kDefaultLinkSpeed;
}

}  // namespace Device
