#pragma once
// The serial link rates of a Lab: every instrument starts at 115200 baud;
// firmware 1.0.9 also takes 160000 and firmware 1.1.0 and later 200000.
// Transfers and the live view use the fastest rate the firmware takes.

#include "base/Version.h"

namespace Device {

inline constexpr int kDefaultLinkSpeed = 115200;
inline constexpr int kMidLinkSpeed = 160000;
inline constexpr int kFastLinkSpeed = 200000;

/// The fastest rate an instrument with this firmware takes: 160000 for
/// exactly 1.0.9, 200000 from 1.1.0 on, else 115200. Pure.
int FastLinkRate(const CVersion& firmware);

}  // namespace Device
