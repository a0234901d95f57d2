#pragma once
// Checks on the files a command reads or is about to write: it never
// replaces something the user did not mean to give up, and when a file
// cannot be used it says why, as the system words it.

#include <optional>
#include <string>

namespace cli {

/// True when the name is taken: a file, a folder, or a link (even one that
/// leads nowhere).
bool NameTaken(const std::string& path);

/// True when both names lead to the same existing file: another spelling
/// of the path, a symbolic link or a hard link.
bool SameFile(const std::string& a, const std::string& b);

/// Why the file cannot be read ("No such file or directory", "Is a
/// directory"); nothing when it opens for reading.
std::optional<std::string> ReadProblem(const std::string& path);

/// Why a file cannot be written at `path`, or beside it and renamed over it
/// (its folder is missing or not writable, the name is a folder or a file
/// that may not be written); nothing when it can. Leaves nothing behind.
std::optional<std::string> WriteProblem(const std::string& path);

/// The system's text of an errno value.
std::string SystemText(int error);

}  // namespace cli
