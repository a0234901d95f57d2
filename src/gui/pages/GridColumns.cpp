/*
 * Header string of a grid column, or 0 when the column shows no field.
 */
#include "gui/pages/GridColumns.h"

int ColumnHeaderId(int col)
{
    const std::optional<NObjectField> field = GridField(col);
    return field ? FieldOf(*field).heading : 0;
}
