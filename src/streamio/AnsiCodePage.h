#pragma once
// The "system ANSI code page" of 8-bit strings in archives: Windows-1252,
// the code page of the systems the files come from.

#include <string>
#include <string_view>

namespace StreamIO {

/// One UTF-16 unit per byte; bytes 0x80-0x9F take their Windows-1252
/// meaning (0x80 is the euro sign), unassigned ones stay as they are.
std::u16string FromAnsi(std::string_view bytes);

}  // namespace StreamIO
