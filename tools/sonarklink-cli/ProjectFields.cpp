/*
 * Turns an object's stored fields and its curve into JSON, in the order of the object field table.
 * StoredJson maps each alternative of a stored value to a JSON number or to UTF-8 text.
 * ObjectFields walks the table, skips fields that the object's version or missing test point leave
 * out, and uses CurveFields or the waveform for fields that have no stored accessor.
 */
#include "ProjectFields.h"

#include "base/Text.h"
#include "data/ObjectFields.h"
#include "data/ProjectFile.h"

namespace cli {
namespace {

using L = long long;

std::string Utf8(const std::u16string& text)
{
    return Text::ToUtf8(text);
}

}  // namespace

ordered_json StoredJson(const TStoredValue& value)
{
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return L{*whole};
    if (const auto* real = std::get_if<double>(&value)) return *real;
    return Utf8(std::get<std::u16string>(value));
}

ordered_json CurveFields(const TConvCurve& c)
{
    ordered_json f = ordered_json::object();
    f["version"] = Utf8(c.version.ToString(4));
    f["type"] = L{c.type};
    f["coefficients"] = std::vector<double>(c.coef.begin(), c.coef.end());
    f["vMin"] = L{c.vMin};
    f["vMax"] = L{c.vMax};
    f["name"] = Utf8(c.name);
    return f;
}

ordered_json ObjectFields(const TObject& o, bool withWaveform)
{
    const bool extended = o.version >= ExtendedDataVersion();
    ordered_json f = ordered_json::object();
    for (const SObjectField& field : ObjectFieldTable()) {
        if (IsExtendedField(field.field) && !extended) continue;
        // The test point is kept after the curves, for the objects that have one.
        if (IsTestPointField(field.field) && !o.hasPoint) continue;
        const std::string name(field.name);
        // Any field with a stored accessor takes that branch. Of the rest, only the curve and,
        // when asked for, the waveform are written; other fields get no key.
        if (field.stored) f[name] = StoredJson(field.stored(o));
        else if (field.field == NObjectField::curve) f[name] = CurveFields(o.curve);
        else if (field.field == NObjectField::waveform && withWaveform) f[name] = o.waveform;
    }
    return f;
}

}  // namespace cli
