// The one edit path of the working objects: each edit goes to the list's
// setter (which recomputes the derived values through their table), marks
// the project modified where a stored value was edited, and tells the views
// every value that changed.
#include "data/DerivedValues.h"
#include "data/SonarkDoc.h"

namespace {

// Passed to Edit as `marksModified`: only stored edits set the project's modified flag.
constexpr bool kStored = true;     // the value is saved with the project
constexpr bool kViewOnly = false;  // selection and redraw marks

}  // namespace

template <typename FEdit>
void CSonarkDoc::Edit(int index, bool marksModified, FEdit edit)
{
    // An index past the end gives no object, so the setter never runs and no view is told
    // anything.
    if (!objects_.GetObject(index)) return;
    // The list's setter returns the set of values it changed, its derived values included; that
    // set decides what the views and the summary hear.
    const SObjectValues values = edit();
    AfterObjectEdit(index, marksModified, values);
}

void CSonarkDoc::AfterObjectEdit(int index, bool marksModified, SObjectValues values)
{
    // This runs whenever the edit is of a stored value, whatever `values` holds.
    if (marksModified) ChangeModified(true);
    Notify({NDocChange::objectChanged, index, values});
    // The statistics hold the member's values.
    if (objects_.At(index).inSummary && values.Intersects(kSummaryInputs)) {
        // The statistics are computed again over the whole working list, not only over this
        // member.
        summary_.Recalculate(objects_, IsExtended());
        Notify({NDocChange::summaryChanged});
    }
}

void CSonarkDoc::SetName(int i, std::u16string_view name)
{
    Edit(i, kStored, [&] { return objects_.SetName(i, name); });
}

void CSonarkDoc::SetComment(int i, std::u16string_view comment)
{
    Edit(i, kStored, [&] { return objects_.SetComment(i, comment); });
}

void CSonarkDoc::SetMeasurementType(int i, std::uint8_t type)
{
    Edit(i, kStored, [&] { return objects_.SetMeasurementType(i, type); });
}

void CSonarkDoc::SetCorrectionFactor(int i, std::uint16_t factor)
{
    Edit(i, kStored, [&] { return objects_.SetCorrectionFactor(i, factor); });
}

void CSonarkDoc::SetDensity(int i, double density)
{
    Edit(i, kStored, [&] { return objects_.SetDensity(i, density); });
}

void CSonarkDoc::SetEModulusUnit(int i, std::uint8_t unit)
{
    Edit(i, kStored, [&] { return objects_.SetEModulusUnit(i, unit); });
}

void CSonarkDoc::SetVelocity2(int i, double velocity2)
{
    Edit(i, kStored, [&] { return objects_.SetVelocity2(i, velocity2); });
}

void CSonarkDoc::SetExpanded(int i, bool expanded)
{
    Edit(i, kStored, [&] { return objects_.SetExpanded(i, expanded); });
}

void CSonarkDoc::SetUnitSystem(int i, std::uint8_t unitSystem)
{
    Edit(i, kStored, [&] { return objects_.SetUnitSystem(i, unitSystem); });
}

void CSonarkDoc::SetStrengthUnit(int i, std::uint8_t unit)
{
    Edit(i, kStored, [&] { return objects_.SetStrengthUnit(i, unit); });
}

void CSonarkDoc::SetTime1(int i, std::uint32_t time1)
{
    Edit(i, kStored, [&] { return objects_.SetTime1(i, time1); });
}

void CSonarkDoc::ResetTime1(int i)
{
    Edit(i, kStored, [&] { return objects_.ResetTime1(i); });
}

void CSonarkDoc::SetTime2(int i, std::uint32_t time2)
{
    Edit(i, kStored, [&] { return objects_.SetTime2(i, time2); });
}

void CSonarkDoc::SetTime2Off(int i, bool off)
{
    const TObject* o = objects_.GetObject(i);
    if (!o) return;
    if (!off) {
        // The link is copied first because the next call overwrites `linkedGuid` on this very
        // object, and the partner could no longer be found.
        const TGuid linked = o->linkedGuid;
        SetLinkedGuid(i, TGuid{});
        // A zero GUID stands for no link, so there is no partner to look up.
        const int other = linked.IsZero() ? -1 : FindIndexByGuid(linked);
        // Each unlink goes through Edit on its own, so the views hear of this object and its
        // partner separately, before the Time 2 change itself.
        if (other >= 0) SetLinkedGuid(other, TGuid{});
    }
    Edit(i, kStored, [&] { return objects_.SetTime2Off(i, off); });
}

void CSonarkDoc::SetLinkedGuid(int i, const TGuid& guid)
{
    Edit(i, kStored, [&] { return objects_.SetLinkedGuid(i, guid); });
}

void CSonarkDoc::SetCurve(int i, const TConvCurve& curve)
{
    Edit(i, kStored, [&] { return objects_.SetCurve(i, curve); });
}

void CSonarkDoc::SetReboundValue(int i, double value)
{
    Edit(i, kStored, [&] { return objects_.SetReboundValue(i, value); });
}

void CSonarkDoc::SetDateTime(int i, std::int64_t dateTime)
{
    Edit(i, kStored, [&] { return objects_.SetDateTime(i, dateTime); });
}

void CSonarkDoc::SetTestPoints(std::span<const STestPointEdit> edits)
{
    SObjectValues changed;
    // The changed sets of all edits are united, so a value changed on any object is reported once.
    for (const STestPointEdit& edit : edits) changed |= objects_.SetTestPoint(edit.index, edit.point);
    if (!changed.Any()) return;
    ChangeModified(true);
    // Index -1 because the change spans several objects rather than one row.
    Notify({NDocChange::objectsChanged, -1, changed});
}

void CSonarkDoc::SetSelected(int i, bool selected)
{
    Edit(i, kViewOnly, [&] { return objects_.SetSelected(i, selected); });
}

void CSonarkDoc::SetChanged(int i, bool changed)
{
    Edit(i, kViewOnly, [&] { return objects_.SetChanged(i, changed); });
}

void CSonarkDoc::ClearSelection()
{
    // Each selected object goes through SetSelected, so every cleared one is told to the views on
    // its own, and none marks the project modified.
    for (int i = 0; i < objects_.GetCount(); ++i)
        if (objects_.At(i).selected) SetSelected(i, false);
}

void CSonarkDoc::SetSelectedMarks(const std::vector<bool>& selected)
{
    // The list is called directly, bypassing Edit. For example, with three objects and a vector of
    // two flags, the third object ends up unselected.
    for (int i = 0; i < objects_.GetCount(); ++i)
        objects_.SetSelected(i, static_cast<std::size_t>(i) < selected.size() && selected[static_cast<std::size_t>(i)]);
}

void CSonarkDoc::ClearChangedMarks()
{
    // This is also a direct list call, so the views are told nothing.
    for (int i = 0; i < objects_.GetCount(); ++i) objects_.SetChanged(i, false);
}

void CSonarkDoc::SetAllExpanded(bool expanded)
{
    // Only objects whose flag differs are touched; `expanded` is stored as a number, and any
    // non-zero value counts as true.
    for (int i = 0; i < objects_.GetCount(); ++i)
        if ((objects_.At(i).expanded != 0) != expanded) objects_.SetExpanded(i, expanded);
}

void CSonarkDoc::RemoveObject(int index)
{
    const TObject* o = objects_.GetObject(index);
    if (!o) return;
    const bool member = o->inSummary != 0;
    // The summary takes the member out while `index` still names it in the list; after RemoveAt
    // that index would name the next object.
    if (member) summary_.Remove(objects_, index);
    objects_.RemoveAt(index);
    Notify({NDocChange::rowsRebuilt});
    if (member) {
        // The summary is recomputed only after the removal, so the statistics cover the remaining
        // objects.
        summary_.Recalculate(objects_, IsExtended());
        Notify({NDocChange::summaryChanged});
    }
}

void CSonarkDoc::SortObjects(int mode)
{
    objects_.Sort(mode);
    // Sorting moves objects to other indexes, so the views rebuild their rows instead of updating
    // them one by one.
    Notify({NDocChange::rowsRebuilt});
}
