#pragma once
// The archive dialog's search fields as a filter: texts as typed (blank
// fields ask nothing), dates when their box is ticked, number ranges with
// either end left open. Pure: tests read the rules without a window.

#include <QDateTime>
#include <QString>

#include <optional>

#include "archive/ArchiveRecord.h"

struct SArchiveSearchFields {
    QString serial;
    QString element;
    QString text;
    QString grade;
    std::optional<QDateTime> from;  // ticked: measured at or after
    std::optional<QDateTime> to;    // ticked: measured at or before
    QString velocityMin;            // m/s, "." or "," as decimal separator
    QString velocityMax;
    QString strengthMin;            // MPa
    QString strengthMax;
    bool latestOnly = false;
};

/// Which field a wrong search names.
enum class NSearchField { none, velocityMin, velocityMax, strengthMin, strengthMax, dates, velocity, strength };

struct SArchiveSearch {
    Archive::SArchiveFilter filter;
    NSearchField wrong = NSearchField::none;  // a number that is none, or a range upside down
};

/// The filter of the fields; `limit` records at most.
SArchiveSearch ArchiveSearchOf(const SArchiveSearchFields& fields, std::size_t limit);
