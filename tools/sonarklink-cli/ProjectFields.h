#pragma once
// Named values of a project's contents, listed once and shown either as
// JSON or as indented text: the stored fields of an object by their TObject
// names in the file's order (data/ObjectFields), values as stored
// (fixed-point integers, GUIDs as braced text).

#include "JsonLayout.h"
#include "curves/ConvCurve.h"
#include "data/Object.h"
#include "data/ObjectFields.h"

namespace cli {

/// Every field a project file stores for `o`; the extended ones only for
/// objects of version 2.0 or later (as the file does). `correctedVelocity`
/// is the velocity with the correction factor, the value the file holds.
ordered_json ObjectFields(const TObject& o, bool withWaveform);
ordered_json CurveFields(const TConvCurve& curve);
/// A stored value: a number, or a text in UTF-8.
ordered_json StoredJson(const TStoredValue& value);

}  // namespace cli
