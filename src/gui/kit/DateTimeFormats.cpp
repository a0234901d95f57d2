/*
 * Handles the user's date and time formats: it splits the format code into two indexes, loads the
 * picture strings for them, and rewrites Windows-style pictures as Qt format strings.
 * QtFormatOfPicture walks the picture in runs of one repeated character and maps known field
 * letters through QtField. Everything else, quoted text included, collects in a pending literal
 * that FlushLiteral writes out before each field and at the end, in quotes when needed.
 * FormatWithPictures formats a stamp's local fields with each picture separately.
 */
#include "gui/kit/DateTimeFormats.h"

#include "base/DateTime.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

int Index(int value, int count)
{
    // Out-of-range values become 0: Index(7, 4) and Index(-1, 4) both give 0.
    return value >= 0 && value < count ? value : 0;
}

qsizetype RunLength(const QString& text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && text[end] == text[at]) ++end;
    return end - at;
}

// Qt reads letters as fields; literal text with a letter or a quote is quoted.
void FlushLiteral(QString& literal, QString& out)
{
    if (literal.isEmpty()) return;
    bool quote = false;
    // A literal is quoted only if it holds a letter or a quote. Digits and punctuation go out
    // bare: "de" becomes "'de'", "O'k" becomes "'O''k'" and "/" stays "/".
    for (const QChar c : literal) quote = quote || c.isLetter() || c == u'\'';
    if (quote) {
        QString escaped = literal;
        escaped.replace(QLatin1Char('\''), QLatin1String("''"));
        out += QLatin1Char('\'') + escaped + QLatin1Char('\'');
    } else {
        out += literal;
    }
    literal.clear();
}

QString QtField(QChar c, qsizetype n)
{
    switch (c.unicode()) {
    case u'd':
    // Runs longer than four are capped, so "ddddd" gives "dddd".
    case u'M': return QString(std::min<qsizetype>(n, 4), c);
    // One or two y's give "yy", and three or more give "yyyy".
    case u'y': return n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case u'h':
    case u'H':
    case u'm':
    case u's': return QString(std::min<qsizetype>(n, 2), c);
    // "t" and "tt" alike become "AP".
    case u't': return QStringLiteral("AP");
    default: return {};
    }
}

}  // namespace

int DateFormatIndex(int code)
{
    // Code 0x0102 gives date index 1 here and time index 2 in TimeFormatIndex.
    return Index((code >> 8) & 0xFF, kDateFormatCount);
}

int TimeFormatIndex(int code)
{
    return Index(code & 0xFF, kTimeFormatCount);
}

int DateTimeFormatCode(int dateIndex, int timeIndex)
{
    // Indexes (1, 2) give 258. An index out of range is stored as 0.
    return Index(dateIndex, kDateFormatCount) * 256 + Index(timeIndex, kTimeFormatCount);
}

QString DatePicture(int index)
{
    return LoadString(StringId::datePictureFirst + Index(index, kDateFormatCount));
}

QString TimePicture(int index)
{
    return LoadString(StringId::timePictureFirst + Index(index, kTimeFormatCount));
}

QString QtFormatOfPicture(const QString& picture)
{
    QString out;
    QString literal;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        if (c == u'\'') {
            // A quote with no closing quote takes the rest of the picture as literal text. A pair
            // of quotes with nothing between them adds nothing.
            const qsizetype end = picture.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? picture.size() : end;
            literal += picture.mid(i + 1, stop - i - 1);
            i = end < 0 ? picture.size() : end + 1;
            continue;
        }
        const qsizetype n = RunLength(picture, i);
        const QString field = QtField(c, n);
        if (field.isEmpty()) {
            // A run of a character that is no field, such as "." or "/", stays literal at its full
            // length.
            literal += QString(n, c);
        } else {
            FlushLiteral(literal, out);
            out += field;
        }
        i += n;
    }
    FlushLiteral(literal, out);
    return out;
}

QString FormatWithPictures(qint64 seconds, const QString& datePicture, const QString& timePicture)
{
    const DateTime::SFields fields = DateTime::ToLocalFields(seconds);
    // Both pictures format the same local fields, joined by a single blank.
    return ToQString(DateTime::FormatPicture(fields, FromQString(datePicture))) + QLatin1Char(' ') +
           ToQString(DateTime::FormatPicture(fields, FromQString(timePicture)));
}
