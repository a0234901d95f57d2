/*
 * Builds the texts a table row shows for an object: column headings from the string table, the
 * date and time pictures chosen by a packed format code, and each cell's text. ColumnText formats
 * the date and time field itself with the caller's pictures and hands every other field to the
 * text function that FieldOf lists for it.
 */
#include "data/ObjectRowText.h"

#include "base/DateTime.h"
#include "data/SonarkData.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr int kPictureCount = 4;

// An index outside 0..3 falls back to the first picture. For example, code 0x0502 gives date index
// 5, which becomes 0, and time index 2.
int PictureIndex(int byte)
{
    return byte >= 0 && byte < kPictureCount ? byte : 0;
}

}  // namespace

SDateTimePictures DateTimePicturesOfCode(int code)
{
    return {Strings::Load(StringId::datePictureFirst + PictureIndex((code >> 8) & 0xFF)),
            Strings::Load(StringId::timePictureFirst + PictureIndex(code & 0xFF))};
}

std::u16string DateTimeText(std::int64_t seconds, const SDateTimePictures& pictures)
{
    return DateTime::FormatLocal(seconds, pictures.date) + u" " + DateTime::FormatLocal(seconds, pictures.time);
}

std::u16string ColumnHeading(NObjectField field)
{
    const int id = FieldOf(field).heading;
    return id != 0 ? Strings::Load(id) : std::u16string();
}

std::u16string ColumnText(const CSonarkData& list, int index, NObjectField field, const SDateTimePictures& pictures)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    if (field == NObjectField::dateTime) return DateTimeText(o->dateTime, pictures);
    const SObjectField::FText text = FieldOf(field).text;
    // The arguments false and true ask for the object's own units with the unit text appended.
    return text ? text(list, index, false, true) : std::u16string();
}
