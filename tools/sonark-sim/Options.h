#pragma once
// Command line of sonark-sim: every option with its help text in one table,
// so that --help and the parser cannot disagree.

#include <string>
#include <vector>

#include "SimConfig.h"

namespace sim {

struct SimOptions {
    SimConfig config;
    bool modelGiven = false;
    bool typeNameGiven = false;
    bool signatureGiven = false;
    bool serialGiven = false;
    bool structure23Given = false;
    bool structure24Given = false;
    std::string statePath;
    std::string linkPath;
    std::string rateLogPath;
    int objects = 0;
    int samples = 1024;
    bool pace = false;
    bool strictBaud = false;
    bool verbose = false;
    int byteTimeoutMs = 1000;
    bool help = false;
};

struct ParseResult {
    SimOptions options;
    std::string error;   // empty on success
};

/// args without the program name.
ParseResult ParseOptions(const std::vector<std::string>& args);

/// Fills what the model decides (type name, serial, signature, structure
/// versions) where the command line left it open. Call after the model is final.
void ApplyModelDefaults(SimOptions& options);

std::string HelpText();

}  // namespace sim
