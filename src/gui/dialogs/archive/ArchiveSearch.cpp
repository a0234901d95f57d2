/*
 * Turns the dialog's typed search fields into an archive filter. Texts are trimmed and dropped
 * when blank, and ticked dates become seconds since the epoch. Number fields accept either decimal
 * separator, and a blank one leaves that end of the range open. The checks run in a fixed order
 * and only the first failure is named in wrong.
 */
#include "gui/dialogs/archive/ArchiveSearch.h"

#include <cmath>

namespace {

// A blank field asks nothing; text that is no finite number is wrong.
bool ReadNumber(const QString& text, std::optional<double>& value)
{
    QString plain = text.trimmed();
    if (plain.isEmpty()) return true;
    // A comma counts as the decimal point: "2,5" reads as 2.5.
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = plain.toDouble(&ok);
    // Infinite or NaN results are refused as well as text that does not parse at all.
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

std::optional<std::u16string> Text(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<std::u16string>(trimmed.toStdU16String());
}

}  // namespace

SArchiveSearch ArchiveSearchOf(const SArchiveSearchFields& fields, std::size_t limit)
{
    SArchiveSearch search;
    Archive::SArchiveFilter& f = search.filter;
    f.serial = Text(fields.serial);
    f.element = Text(fields.element);
    f.text = Text(fields.text);
    f.grade = Text(fields.grade);
    if (fields.from) f.from = fields.from->toSecsSinceEpoch();
    if (fields.to) f.to = fields.to->toSecsSinceEpoch();
    f.latestOnly = fields.latestOnly;
    f.limit = limit;
    // The chain stops at the first wrong field: when velocityMin fails, velocityMax and both
    // strengths are never parsed and stay open in the filter.
    if (!ReadNumber(fields.velocityMin, f.velocityMin)) search.wrong = NSearchField::velocityMin;
    else if (!ReadNumber(fields.velocityMax, f.velocityMax)) search.wrong = NSearchField::velocityMax;
    else if (!ReadNumber(fields.strengthMin, f.strengthMin)) search.wrong = NSearchField::strengthMin;
    else if (!ReadNumber(fields.strengthMax, f.strengthMax)) search.wrong = NSearchField::strengthMax;
    else if (f.from && f.to && *f.from > *f.to) search.wrong = NSearchField::dates;
    else if (f.velocityMin && f.velocityMax && *f.velocityMin > *f.velocityMax) search.wrong = NSearchField::velocity;
    else if (f.strengthMin && f.strengthMax && *f.strengthMin > *f.strengthMax) search.wrong = NSearchField::strength;
    return search;
}
