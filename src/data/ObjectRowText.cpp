#include "data/ObjectRowText.h"

#include "base/DateTime.h"
#include "base/Text.h"
#include "data/ObjectText.h"
#include "data/SonarkData.h"
#include "resources/StringTable.h"

namespace {

constexpr int kFirstDatePicture = 1022;
constexpr int kFirstTimePicture = 1030;
constexpr int kPictureCount = 4;

int PictureIndex(int byte)
{
    return byte >= 0 && byte < kPictureCount ? byte : 0;
}

using FValueText = std::u16string (*)(const CSonarkData&, int, bool, bool);

// The value columns and their formatters (display form: the object's own
// units, with the unit text).
FValueText Formatter(NObjectColumn column)
{
    switch (column) {
    case NObjectColumn::measurementType: return MeasurementTypeText;
    case NObjectColumn::velocity: return VelocityText;
    case NObjectColumn::time1: return Time1Text;
    case NObjectColumn::time2: return Time2Text;
    case NObjectColumn::distance: return DistanceText;
    case NObjectColumn::crackDepth: return CrackDepthText;
    case NObjectColumn::correctionFactor: return CorrectionFactorText;
    case NObjectColumn::temperature: return TemperatureText;
    case NObjectColumn::strength: return StrengthText;
    case NObjectColumn::curve: return CurveText;
    case NObjectColumn::rebound: return ReboundText;
    default: return nullptr;
    }
}

}  // namespace

SDateTimePictures DateTimePicturesOfCode(int code)
{
    return {Strings::Load(kFirstDatePicture + PictureIndex((code >> 8) & 0xFF)),
            Strings::Load(kFirstTimePicture + PictureIndex(code & 0xFF))};
}

std::u16string DateTimeText(std::int64_t seconds, const SDateTimePictures& pictures)
{
    return DateTime::FormatLocal(seconds, pictures.date) + u" " + DateTime::FormatLocal(seconds, pictures.time);
}

std::vector<NObjectColumn> GridColumns(bool extended)
{
    std::vector<NObjectColumn> columns;
    const int last = static_cast<int>(extended ? NObjectColumn::rebound : NObjectColumn::correctionFactor);
    for (int c = 0; c <= last; ++c) columns.push_back(static_cast<NObjectColumn>(c));
    return columns;
}

std::u16string ColumnHeader(NObjectColumn column)
{
    static constexpr int kHeaders[] = {1300, 1303, 1306, 1314, 1315, 1316, 1319,
                                       1322, 1325, 1328, 1321, 1317, 1318, 1320};
    return Strings::Load(kHeaders[static_cast<int>(column)]);
}

std::u16string ColumnText(const CSonarkData& list, int index, NObjectColumn column,
                          const SDateTimePictures& pictures)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    switch (column) {
    case NObjectColumn::id: return Text::Format(u"%d", {o->objectId});
    case NObjectColumn::name: return o->name;
    case NObjectColumn::dateTime: return DateTimeText(o->dateTime, pictures);
    default: return Formatter(column)(list, index, false, true);
    }
}
