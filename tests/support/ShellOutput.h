// What a shell command writes on its standard output, for tests that read
// files back with independent tools (pdfinfo, pdftotext, ...).
#pragma once

#include <cstdio>
#include <string>

namespace testsupport {

/// The standard output of `command` run by /bin/sh; empty when it cannot start.
inline std::string ShellOutput(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

}  // namespace testsupport
