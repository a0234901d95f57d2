/*
 * Builds the command line's object table and the JSON view of one object from the object field
 * descriptions. The table's columns and rows both walk the table view's fields with the same
 * `extended` flag, so cells line up with headings only when callers pass the same flag to both.
 * ObjectView walks the JSON view's fields, lets Member pick a form for each, and writes the result
 * at the path its jsonKey spells, so a key with a slash nests inside a group object.
 * UserDateTimePictures supplies the formats that the table's date column and the composed date
 * value both use.
 */
#include "ObjectView.h"

#include "CliDates.h"
#include "CliSettings.h"
#include "ProjectFields.h"
#include "base/Text.h"
#include "data/ProjectFile.h"
#include "data/SonarkData.h"

namespace cli {
namespace {

using L = long long;

std::string Utf8(const std::u16string& text)
{
    return Text::ToUtf8(text);
}

std::string Shown(const SObjectField& f, const CSonarkData& list, int index)
{
    return Utf8(f.text(list, index, false, true));
}

// A measured quantity: the stored integer, the number in the unit shown
// (null where the text shows none), the unit, the program's text.
ordered_json Quantity(const SObjectField& f, const CSonarkData& list, int i, const TObject& o)
{
    ordered_json q = {{"stored", StoredJson(f.stored(o))}};
    const std::string text = f.text ? Shown(f, list, i) : std::string();
    // A text equal to kNoValueText means the grid shows no number, so "value" becomes null while
    // "stored" and "text" are still written; a field with no text function never counts as empty.
    const bool noValue = f.text && text == Utf8(std::u16string(kNoValueText));
    q["value"] = noValue ? ordered_json(nullptr) : ordered_json(f.shown(list, i));
    // Unitless fields leave the "unit" key out altogether rather than setting it to null.
    if (f.unit != NValueUnit::none) q["unit"] = Utf8(UnitText(f.unit, o, false));
    if (f.text) q["text"] = text;
    return q;
}

// The values the view makes itself.
ordered_json Composed(const SObjectField& f, const CSonarkData& list, int i, const TObject& o,
                      const SDateTimePictures& pictures)
{
    switch (f.field) {
    case NObjectField::dateTime:
        // "stored" is the raw integer, "value" its ISO local form, and "text" the grid column's
        // text in the user's pictures.
        return {{"stored", L{o.dateTime}},
                {"value", IsoLocal(o.dateTime)},
                {"text", Utf8(ColumnText(list, i, f.field, pictures))}};
    case NObjectField::curve:
        return {{"type", L{o.curve.type}},
                {"name", o.curve.type == ctNone ? ordered_json(nullptr) : ordered_json(Utf8(o.curve.name))},
                {"text", Shown(f, list, i)}};
    case NObjectField::probeFrequency:
        return {{"stored", L{o.probeFrequency}}, {"text", Shown(f, list, i)}, {"hz", ProbeFrequencyHz(list, i)}};
    // Only the sample count is given, as a bare number rather than an object.
    case NObjectField::waveform: return o.sampleCount;  // the samples themselves are not read for this view
    default: return nullptr;
    }
}

ordered_json Member(const SObjectField& f, const CSonarkData& list, int i, const TObject& o,
                    const SDateTimePictures& pictures)
{
    // The same keys for every object: an older object has null for the extended fields.
    if (IsExtendedField(f.field) && o.version < ExtendedDataVersion()) return nullptr;
    switch (f.json) {
    case NJsonForm::plain: return StoredJson(f.stored(o));
    // std::get needs the stored variant to hold an int64; any nonzero value becomes true.
    case NJsonForm::flag: return std::get<std::int64_t>(f.stored(o)) != 0;
    case NJsonForm::quantity: return Quantity(f, list, i, o);
    case NJsonForm::code: return {{"stored", StoredJson(f.stored(o))}, {"text", Shown(f, list, i)}};
    case NJsonForm::composed: return Composed(f, list, i, o, pictures);
    case NJsonForm::none: break;
    }
    // A field of form none, or of a form not handled above, is null.
    return nullptr;
}

}  // namespace

std::vector<STableColumn> ObjectTableColumns(bool extended)
{
    std::vector<STableColumn> columns;
    for (const NObjectField c : ViewColumns(NFieldView::table, extended))
        columns.push_back({Utf8(ColumnHeading(c)), FieldOf(c).numeric});
    return columns;
}

// The cells come from the grid's ColumnText in the same field order as ObjectTableColumns.
std::vector<std::string> ObjectTableRow(const CSonarkData& list, int index, bool extended,
                                        const SDateTimePictures& pictures)
{
    std::vector<std::string> row;
    for (const NObjectField c : ViewColumns(NFieldView::table, extended))
        row.push_back(Utf8(ColumnText(list, index, c, pictures)));
    return row;
}

ordered_json ObjectView(const CSonarkData& list, int index, const SDateTimePictures& pictures)
{
    const TObject& o = list.At(index);
    ordered_json v = ordered_json::object();
    for (const NObjectField field : ViewFields(NFieldView::json)) {
        const SObjectField& f = FieldOf(field);
        // An object without a test point has the group, as null.
        if (IsTestPointField(field) && !o.hasPoint) {
            // The group key is the part of jsonKey before the first slash; a key like "group/name"
            // nulls "group". A key without a slash gives find npos, and substr then keeps the
            // whole key.
            v[std::string(f.jsonKey.substr(0, f.jsonKey.find('/')))] = nullptr;
            continue;
        }
        // A json_pointer on a non-const value creates any missing parent objects, so "group/name"
        // lands inside "group".
        v[ordered_json::json_pointer("/" + std::string(f.jsonKey))] = Member(f, list, index, o, pictures);
    }
    return v;
}

SDateTimePictures UserDateTimePictures()
{
    // A missing DTFormat entry falls back to code 0.
    return DateTimePicturesOfCode(OpenSettings()->ReadInt("DTFormat").value_or(0));
}

}  // namespace cli
