/*
 * Copies chosen objects of a loaded list into archive entries, and names who archives and when.
 * ArchiveEntries takes every object or only the given indexes and hands each to EntryOf, which
 * clears the view marks of the copy and adds velocity and strength only when the list has them.
 */
#include "archive/ArchiveEntries.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "base/DateTime.h"
#include "base/Text.h"
#include "data/Grading.h"
#include "data/ObjectFields.h"
#include "data/SonarkData.h"

namespace Archive {
namespace {

SArchiveEntry EntryOf(const CSonarkData& list, int index, const TGradingTable& grading, const std::u16string& file)
{
    const TObject& o = list.At(index);
    SArchiveEntry entry{o, std::nullopt, std::nullopt, Grading::GradeName(grading, o), file};
    entry.object.selected = 0;
    entry.object.changed = 0;
    entry.object.expanded = 0;
    entry.object.inSummary = 0;
    const double velocity = list.GetVelocity(index, true);
    // A velocity of zero or below counts as absent, so the entry then keeps none.
    if (velocity > 0) entry.velocity = velocity;
    // The strength where the program shows one ("--" otherwise).
    const SObjectField& strength = FieldOf(NObjectField::compressiveStrength);
    if (strength.text(list, index, true, false) != kNoValueText) entry.strength = list.GetStrength(index, true, 4);
    return entry;
}

std::u16string LoginName()
{
    // The effective user's entry in the password database comes first, then USER; with neither,
    // the name is empty.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_name != nullptr)
        return Text::FromUtf8(pw->pw_name);
    const char* user = std::getenv("USER");
    return Text::FromUtf8(user ? user : "");
}

}  // namespace

std::vector<SArchiveEntry> ArchiveEntries(const CSonarkData& list, const TGradingTable& grading,
                                          const std::u16string& projectFile, std::span<const int> indexes)
{
    std::vector<SArchiveEntry> entries;
    if (indexes.empty()) {
        entries.reserve(static_cast<std::size_t>(list.GetCount()));
        for (int i = 0; i < list.GetCount(); ++i) entries.push_back(EntryOf(list, i, grading, projectFile));
        return entries;
    }
    entries.reserve(indexes.size());
    for (const int i : indexes)
        if (i >= 0 && i < list.GetCount()) entries.push_back(EntryOf(list, i, grading, projectFile));
    return entries;
}

SArchiveSource ArchiveSourceNow()
{
    return {LoginName(), DateTime::Now()};
}

}  // namespace Archive
