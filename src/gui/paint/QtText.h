#pragma once
// Text between the core (UTF-16 std::u16string, the string table) and Qt.

#include <QString>

#include <string>
#include <string_view>

/// The core's UTF-16 text as a QString (same code units).
inline QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

/// A QString as the core's UTF-16 text.
inline std::u16string FromQString(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

/// String `id` of the active string table (the language pack's, else the built-in one).
QString LoadString(int id);
