#pragma once
// The update wizard's texts on its pages: string-table formats filled with
// Qt text, and the labels that show them (word-wrapped, selectable so that
// a path or an error can be copied).

#include <QString>

#include <string>

#include "base/Text.h"
#include "gui/paint/QtText.h"
#include "resources/StringTable.h"

class QLabel;
class QWidget;

namespace UpdateText {

inline std::u16string Arg(const QString& text) { return FromQString(text); }
inline int Arg(int value) { return value; }

}  // namespace UpdateText

/// String `id` as a printf format filled with `args` (QString or int).
template <class... T>
QString Formatted(int id, const T&... args)
{
    return ToQString(Text::Format(Strings::Load(id), {Text::FormatArg(UpdateText::Arg(args))...}));
}

/// A text of the string table as a label shows it: "\r\n" as one line
/// break, without the blanks around each line.
QString ShownText(const QString& text);

/// A word-wrapped, selectable label named "c<controlId>".
QLabel* MakeTextLabel(QWidget* parent, int controlId);
/// Shows `text` (through ShownText) and makes it the label's accessible name.
void SetLabelText(QLabel* label, const QString& text);
