#pragma once
// Named values of a project's contents, listed once and printed either as
// JSON or as indented text: the stored fields of an object by their TObject
// names, values as stored (fixed-point integers, GUIDs as braced text).

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "curves/ConvCurve.h"
#include "data/Object.h"

namespace cli {

class CJsonWriter;

struct SField {
    using Group = std::vector<SField>;
    using Value = std::variant<long long, double, std::u16string, std::vector<std::uint16_t>,
                               std::vector<double>, Group>;
    std::string name;
    Value value;
};

/// Every field a project file stores for `o`; the extended ones only for
/// objects of version 2.0 or later (as the file does). `correctedVelocity`
/// is the velocity with the correction factor, the value the file holds.
SField::Group ObjectFields(const TObject& o, bool withWaveform);
SField::Group CurveFields(const TConvCurve& curve);

/// The members of `fields` into the current JSON object.
void WriteJson(CJsonWriter& json, const SField::Group& fields);
/// "name: value" lines, nested groups indented by two more blanks.
std::string ToText(const SField::Group& fields, int indent);

}  // namespace cli
