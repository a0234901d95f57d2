#pragma once
// The commands of sonarklink-cli: each has its options, its help text and a
// function that runs it and returns the exit status.

#include <functional>
#include <string>
#include <vector>

#include "CliArgs.h"
#include "CliContext.h"
#include "CliOutput.h"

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
/// The command of that name, or null.
const SCommand* FindCommand(const std::string& name);

// The command groups; each file adds its entries.
void AddInstrumentInfoCommands(std::vector<SCommand>& list);  // ports, scan, identify
void AddInstrumentCommands(std::vector<SCommand>& list);      // download, delete-all, reset-counter, set-clock
void AddRestoreLinkCommand(std::vector<SCommand>& list);       // restore-link
void AddReadCommand(std::vector<SCommand>& list);             // read
void AddSettingsCommand(std::vector<SCommand>& list);         // settings
void AddCurveCommands(std::vector<SCommand>& list);           // curves
void AddInfoCommands(std::vector<SCommand>& list);            // info, list
void AddExtractCommand(std::vector<SCommand>& list);          // extract
void AddPointsCommand(std::vector<SCommand>& list);           // points
void AddExportCommand(std::vector<SCommand>& list);           // export-csv
void AddReportCommand(std::vector<SCommand>& list);           // report
void AddMapCommand(std::vector<SCommand>& list);              // map
void AddArchiveCommand(std::vector<SCommand>& list);          // archive
void AddCurveLibraryCommands(std::vector<SCommand>& list);    // curve-lib
void AddUpdateCommands(std::vector<SCommand>& list);          // check-updates, download-update
void AddHelpCommand(std::vector<SCommand>& list);             // help
void AddScanCommand(std::vector<SCommand>& list);             // scan

/// A usage error: "sonarklink-cli: COMMAND: MESSAGE" and a pointer to the
/// command's help (or the JSON error); returns exitUsage.
int UsageError(const std::string& command, const std::string& message);

/// "unexpected argument X" when `args` has positionals; else nothing.
std::optional<int> RefuseArguments(const CArgs& args, const std::string& command);

}  // namespace cli
