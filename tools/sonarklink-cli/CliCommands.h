#pragma once
// The commands of sonarklink-cli: each has its options, its help text and a
// function that runs it and returns the exit status.

#include <functional>
#include <string>
#include <vector>

#include "CliArgs.h"
#include "CliContext.h"

namespace cli {

struct SCommand {
    std::string name;
    std::string summary;              // one line for the overview
    std::string usage;                // the command's --help text
    std::vector<SOptionSpec> options;
    std::function<int(const CArgs& args, const SGlobalOptions& global)> run;
};

/// Every command, in the order of the overview.
const std::vector<SCommand>& Commands();

// The command groups; each file adds its entries.
void AddInstrumentInfoCommands(std::vector<SCommand>& list);  // ports, identify
void AddInstrumentCommands(std::vector<SCommand>& list);      // download, delete-all, reset-counter, set-clock
void AddReadCommand(std::vector<SCommand>& list);             // read
void AddCurveCommands(std::vector<SCommand>& list);           // curves
void AddCurveLibraryCommands(std::vector<SCommand>& list);    // curve-lib
void AddInfoCommand(std::vector<SCommand>& list);             // info
void AddExportCommand(std::vector<SCommand>& list);           // export-csv
void AddUpdateCommands(std::vector<SCommand>& list);          // check-updates, download-update

/// A usage error: the message and a pointer to --help; returns exitUsage.
int UsageError(const std::string& command, const std::string& message);

/// Writes UTF-8 text to standard output.
void PrintOut(const std::string& text);

}  // namespace cli
