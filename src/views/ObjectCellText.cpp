/*
 * Builds the display text of one object-grid cell. The id, name and date columns are made here,
 * and every other value column is handed to the matching text formatter from the data layer.
 */
#include "views/ObjectCellText.h"

#include "app/QtText.h"
#include "data/ObjectText.h"
#include "data/SonarkData.h"
#include "views/GridColumns.h"

namespace {

using FFormatter = std::u16string (*)(const CSonarkData&, int, bool, bool);

// The formatter of each value column; null where the text is made here.
FFormatter FormatterOf(int col)
{
    // Any column with no case here, including the id, name and date columns, gets a null
    // formatter.
    switch (col) {
    case colType: return MeasurementTypeText;
    case colVelocity: return VelocityText;
    case colTime1: return Time1Text;
    case colTime2: return Time2Text;
    case colDistance: return DistanceText;
    case colCrackDepth: return CrackDepthText;
    case colCorrection: return CorrectionFactorText;
    case colTemperature: return TemperatureText;
    case colStrength: return StrengthText;
    case colCurve: return CurveText;
    case colRebound: return ReboundText;
    default: return nullptr;
    }
}

}  // namespace

QString ObjectCellText(const CSonarkData& list, int index, int col, const FDateTimeText& dateTime)
{
    const TObject* o = list.GetObject(index);
    // An index with no object gives an empty text.
    if (!o) return {};
    switch (col) {
    case colId: return QString::number(o->objectId);
    case colName: return ToQString(o->name);
    // The date text comes from the caller's callback; without one the cell stays empty.
    case colDateTime: return dateTime ? dateTime(o->dateTime) : QString();
    default: break;
    }
    const FFormatter format = FormatterOf(col);
    // The formatter receives the list and the index rather than the object; a column with no
    // formatter gives an empty text.
    return format ? ToQString(format(list, index, false, true)) : QString();
}
