#pragma once
// Checks on the files a command is about to write, so that it never
// replaces something the user did not mean to give up.

#include <string>

namespace cli {

/// True when the name is taken: a file, a folder, or a link (even one that
/// leads nowhere).
bool NameTaken(const std::string& path);

/// True when both names lead to the same existing file: another spelling
/// of the path, a symbolic link or a hard link.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace cli
