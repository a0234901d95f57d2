/*
 * Finds the object and returns an empty string past the end of the list. The date column goes
 * through the caller's formatter. Every other field goes through its described text function, or
 * is empty when the field has none.
 */
#include "gui/pages/ObjectCellText.h"

#include "data/ObjectFields.h"
#include "data/SonarkData.h"
#include "gui/paint/QtText.h"

QString ObjectCellText(const CSonarkData& list, int index, NObjectField field, const FDateTimeText& dateTime)
{
    const TObject* o = list.GetObject(index);
    if (!o) return {};
    if (field == NObjectField::dateTime) return dateTime ? dateTime(o->dateTime) : QString();
    const SObjectField::FText text = FieldOf(field).text;
    return text ? ToQString(text(list, index, false, true)) : QString();
}
