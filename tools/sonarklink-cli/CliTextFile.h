#pragma once
// Text files the command line writes itself (the UTF-8 export): the bytes
// go into a temporary beside the target (CAtomicFile), which then replaces
// it, so that a failed write leaves nothing half-written.

#include <optional>
#include <string>

namespace cli {

/// Writes `bytes` to `path` ("-": standard output). Nothing on success, else
/// the system's reason.
std::optional<std::string> WriteTextFile(const std::string& path, const std::string& bytes);

/// UTF-16 text as UTF-16LE bytes with a byte order mark (the program's own
/// text files).
std::string Utf16LeWithBom(const std::u16string& text);

}  // namespace cli
