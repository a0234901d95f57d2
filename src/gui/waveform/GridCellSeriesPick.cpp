// The suggested first arrival in the waveform cell: its use as Time 1
// ("Use suggested Time 1"), through the t1 drag's setter. The figure draws
// its marker and its line in the settings panel.
#include "data/SonarkDoc.h"
#include "gui/waveform/GridCellSeries.h"

bool CGridCellSeries::SuggestsFirstArrival() const
{
    return Figure().SuggestsFirstArrival();
}

std::optional<SFirstArrivalPick> CGridCellSeries::SuggestedFirstArrival() const
{
    if (!SuggestsFirstArrival()) return std::nullopt;
    if (!IsBound() || ObjectIndex() >= doc_.Objects().GetCount()) return std::nullopt;
    return Figure().SuggestedFirstArrival(ObjectIndex());
}

bool CGridCellSeries::UseSuggestedTime1()
{
    const auto pick = SuggestedFirstArrival();
    if (!pick) return false;
    const int k = ObjectIndex();
    if (doc_.Objects().At(k).time1 != pick->time1) SetTime1Following(k, pick->time1);
    AfterEdit(true);
    return true;
}
