#pragma once
// Numbers as the text export writes its samples, fast: they are most of an
// export's text. Each gives exactly what printf gives for the same format.

#include <string>

namespace FixedText {

/// Appends "%0.1f" of `value`.
void AppendFixed1(std::u16string& out, double value);
/// Appends "%d" of `value`.
void AppendInt(std::u16string& out, int value);

}  // namespace FixedText
