/*
 * Maps an object's displayed velocity to a quality band and keeps the grading table in the
 * settings store. Bands are scanned from the best down, and the first band whose lower bound the
 * velocity reaches wins, so the strictly descending order that Check demands is what makes each
 * band reachable. Load parses the flags and bands and falls back to the default bands when they
 * are unreadable or fail Check; Save writes the same keys in the same text forms. The counts and
 * the grade names are both built on BandOfObject.
 */
#include "data/Grading.h"

#include <charconv>
#include <cmath>

#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/Object.h"
#include "data/SonarkData.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// Only spaces and tabs count as blank, so an empty name is blank too: the loop never runs.
bool IsBlank(std::u16string_view text)
{
    for (const char16_t c : text)
        if (c != u' ' && c != u'\t') return false;
    return true;
}

// The first entry with the key wins; later duplicates are ignored.
std::optional<std::u16string> FindValue(const std::vector<SSettingEntry>& entries, std::string_view key)
{
    for (const SSettingEntry& e : entries)
        if (e.key == key) return e.value;
    return std::nullopt;
}

/// A plain decimal number ("4500", "3250.5"); nullopt for anything else.
std::optional<double> ParseNumber(std::u16string_view text)
{
    // from_chars must consume the whole text, so a trailing blank or a leading '+' makes the
    // number unreadable; "inf" and "nan" parse but are rejected by isfinite.
    const std::string utf8 = Text::ToUtf8(text);
    double value = 0.0;
    const char* end = utf8.data() + utf8.size();
    const auto [ptr, ec] = std::from_chars(utf8.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

/// "#RRGGBB" into the band's colour; false when the text is not that form.
bool ParseColour(std::u16string_view text, TGradeBand& band)
{
    // The band is written only after all six digits proved valid, so a failing text leaves the
    // band's colour untouched. For example "#FF0000" gives red 255, green 0 and blue 0.
    if (text.size() != 7 || text[0] != u'#') return false;
    std::uint8_t parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return false;
        parts[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    band.red = parts[0];
    band.green = parts[1];
    band.blue = parts[2];
    return true;
}

// Keys count from 1: index 0 with "Name" gives "Band1Name".
std::string BandKey(std::size_t index, std::string_view what)
{
    return "Band" + std::to_string(index + 1) + std::string(what);
}

/// The bands as stored; nullopt when any of them is missing or unreadable.
std::optional<std::vector<TGradeBand>> ReadBands(const std::vector<SSettingEntry>& entries)
{
    const std::optional<std::u16string> countText = FindValue(entries, "Count");
    const std::optional<int> count = countText ? ParseDecimalSetting(*countText) : std::nullopt;
    // A count outside 1..kMaxBands discards every stored band, and Load then uses the defaults.
    if (!count || *count < 1 || *count > static_cast<int>(Grading::kMaxBands)) return std::nullopt;
    std::vector<TGradeBand> bands(static_cast<std::size_t>(*count));
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const std::optional<std::u16string> name = FindValue(entries, BandKey(i, "Name"));
        const std::optional<std::u16string> lower = FindValue(entries, BandKey(i, "Lower"));
        const std::optional<std::u16string> colour = FindValue(entries, BandKey(i, "Color"));
        // One missing or unreadable key in any band rejects the whole set, never just that band.
        if (!name || !lower || !colour) return std::nullopt;
        const std::optional<double> bound = ParseNumber(*lower);
        if (!bound || !ParseColour(*colour, bands[i])) return std::nullopt;
        bands[i].name = *name;
        bands[i].lowerBound = *bound;
    }
    return bands;
}

}  // namespace

int SGradeCounts::Graded() const
{
    int graded = 0;
    for (const int c : counts) graded += c;
    return graded;
}

double SGradeCounts::Share(std::size_t band) const
{
    const int graded = Graded();
    if (graded == 0 || band >= counts.size()) return 0.0;
    return static_cast<double>(counts[band]) / graded;
}

namespace Grading {

// Bounds 4500, 3500, 3000 and 0 descend strictly. The last bound of 0 gives every positive
// velocity a band, and `enabled` keeps its default, off.
TGradingTable DefaultTable()
{
    TGradingTable table;
    table.bands = {
        {Strings::Load(StringId::gradeExcellent), 4500.0, 46, 160, 67},
        {Strings::Load(StringId::gradeGood), 3500.0, 140, 198, 63},
        {Strings::Load(StringId::gradeMedium), 3000.0, 242, 176, 36},
        {Strings::Load(StringId::gradeDoubtful), 0.0, 214, 58, 49},
    };
    return table;
}

NGradingCheck Check(const TGradingTable& table)
{
    if (table.bands.empty()) return gcNoBands;
    if (table.bands.size() > kMaxBands) return gcTooManyBands;
    for (std::size_t i = 0; i < table.bands.size(); ++i) {
        const TGradeBand& band = table.bands[i];
        if (IsBlank(band.name)) return gcEmptyName;
        if (!std::isfinite(band.lowerBound) || band.lowerBound < 0.0) return gcBadBound;
        // An equal or rising bound would make this band unreachable, because BandOfVelocity stops
        // at the earlier band.
        if (i > 0 && !(band.lowerBound < table.bands[i - 1].lowerBound)) return gcNotDescending;
    }
    return gcOk;
}

std::optional<std::size_t> BandOfVelocity(const TGradingTable& table, double velocity)
{
    // The negated comparison also rejects NaN. Traced with the default table, 3500 fails against
    // 4500 and meets 3500, giving band 1, "Good".
    if (!(velocity > 0.0)) return std::nullopt;
    for (std::size_t i = 0; i < table.bands.size(); ++i) {
        // One rule for every band: a velocity at its lower bound belongs to it.
        if (velocity >= table.bands[i].lowerBound) return i;
    }
    return std::nullopt;
}

double GradedVelocity(const TObject& object)
{
    // The velocity as the grid shows it, in whole units of the object's own
    // system (m/s, or ft/s for imperial objects), so that two rows showing
    // the same velocity get the same grade. Rounded as the display rounds.
    const double factor = LengthFactor(object, false);
    // Rounding happens in the object's own unit and is then scaled back, so the grade compares the
    // same number the grid displays.
    return std::nearbyint(EffectiveVelocity(object) * factor) / factor;
}

bool GradesType(const TGradingTable& table, std::uint8_t measurementType)
{
    switch (measurementType) {
    case mtCrack: return false;
    case mtSemiDirect:
    case mtIndirect:
    case mtSurface: return table.allTypes;
    // This default covers mtUnknown, mtDirectDefault and mtDirect, which are graded whatever
    // allTypes says.
    default: return true;  // direct, and readings of instruments that do not say
    }
}

NNoGrade NoGradeReason(const TGradingTable& table, const TObject& object)
{
    if (!GradesType(table, object.measurementType)) {
        switch (object.measurementType) {
        case mtSemiDirect: return ngSemiDirect;
        case mtIndirect: return ngIndirect;
        case mtSurface: return ngSurface;
        // GradesType is false only for the three optional types (without allTypes) and for
        // mtCrack, so the remaining case here is crack.
        default: return ngCrack;
        }
    }
    const double velocity = GradedVelocity(object);
    if (!(velocity > 0.0)) return ngNoVelocity;
    // A positive velocity below the last band's bound reaches here as ngBelowBands.
    return BandOfVelocity(table, velocity) ? ngGraded : ngBelowBands;
}

std::optional<std::size_t> BandOfObject(const TGradingTable& table, const TObject& object)
{
    if (!GradesType(table, object.measurementType)) return std::nullopt;
    return BandOfVelocity(table, GradedVelocity(object));
}

std::u16string GradeName(const TGradingTable& table, const TObject& object)
{
    const std::optional<std::size_t> band = BandOfObject(table, object);
    return band ? table.bands[*band].name : std::u16string();
}

SGradeCounts CountGrades(const TGradingTable& table, const std::vector<const TObject*>& objects)
{
    SGradeCounts result;
    result.counts.assign(table.bands.size(), 0);
    for (const TObject* o : objects) {
        // A null pointer is skipped and is not counted as ungraded; an ungraded object is one of a
        // type not graded, without velocity, or below the last band.
        if (!o) continue;
        if (const std::optional<std::size_t> band = BandOfObject(table, *o))
            ++result.counts[*band];
        else
            ++result.ungraded;
    }
    return result;
}

SGradeCounts CountGrades(const TGradingTable& table, const CSonarkData& list, const std::vector<int>& indices)
{
    std::vector<const TObject*> objects;
    objects.reserve(indices.size());
    // Every index becomes a pointer, and the pointer overload skips the null ones.
    for (const int index : indices) objects.push_back(list.GetObject(index));
    return CountGrades(table, objects);
}

TGradingTable Load(const ISettingsStore& store)
{
    const std::vector<SSettingEntry> entries = store.ReadGroup(kSettingsGroup);
    TGradingTable table;
    const std::optional<std::u16string> enabled = FindValue(entries, "Enabled");
    // Only the exact text "1" switches grading on; anything else, or a missing key, leaves it off.
    table.enabled = enabled && *enabled == u"1";
    const std::optional<std::u16string> allTypes = FindValue(entries, "AllTypes");
    table.allTypes = allTypes && *allTypes == u"1";
    if (std::optional<std::vector<TGradeBand>> bands = ReadBands(entries)) table.bands = std::move(*bands);
    // The flags read above are kept even when the bands fall back to the defaults.
    if (table.bands.empty() || Check(table) != gcOk) table.bands = DefaultTable().bands;
    return table;
}

bool Save(ISettingsStore& store, const TGradingTable& table)
{
    // Each later write is evaluated before `&& ok`, so one refused value does not stop the
    // remaining writes.
    bool ok = store.WriteGroupValue(kSettingsGroup, "Enabled", table.enabled ? u"1" : u"0");
    ok = store.WriteGroupValue(kSettingsGroup, "AllTypes", table.allTypes ? u"1" : u"0") && ok;
    ok = store.WriteGroupValue(kSettingsGroup, "Count", Text::Format(u"%d", {static_cast<int>(table.bands.size())})) && ok;
    for (std::size_t i = 0; i < table.bands.size(); ++i) {
        const TGradeBand& band = table.bands[i];
        ok = store.WriteGroupValue(kSettingsGroup, BandKey(i, "Name"), band.name) && ok;
        // Shortest text that reads back as the same number.
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, band.lowerBound);
        // Shortest round-trip text; should to_chars fail, "0" is stored instead.
        const std::string bound = ec == std::errc() ? std::string(buffer, end) : std::string("0");
        ok = store.WriteGroupValue(kSettingsGroup, BandKey(i, "Lower"), Text::FromUtf8(bound)) && ok;
        ok = store.WriteGroupValue(kSettingsGroup, BandKey(i, "Color"),
                                   Text::Format(u"#%02X%02X%02X", {int(band.red), int(band.green), int(band.blue)})) &&
             ok;
    }
    return ok;
}

}  // namespace Grading
