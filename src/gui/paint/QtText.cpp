/*
 * Loads string-table entry `id` and converts it to a QString.
 */
#include "gui/paint/QtText.h"

#include "resources/StringTable.h"

QString LoadString(int id)
{
    return ToQString(Strings::Load(id));
}
