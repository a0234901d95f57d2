#pragma once
// The command line of one sonarklink-cli command: options from a table
// (flags and options with a value, "--name value" or "--name=value", short
// aliases such as "-o"), everything else positional.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct SOptionSpec {
    std::string name;        // "--output"
    bool takesValue = false;
    std::string alias;       // "-o", or empty
};

class CArgs {
public:
    /// False (with Error()) for an unknown option, a missing value, or a
    /// value given to a flag.
    bool Parse(const std::vector<std::string>& args, const std::vector<SOptionSpec>& spec);

    bool Has(std::string_view name) const;
    /// The last value given for the option.
    std::optional<std::string> Value(std::string_view name) const;
    const std::vector<std::string>& Positionals() const { return positionals_; }
    const std::string& Error() const { return error_; }

private:
    struct SGiven {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<SGiven> given_;
    std::vector<std::string> positionals_;
    std::string error_;
};

/// A whole decimal number in [min, max]; nothing otherwise.
std::optional<long> ParseNumber(std::string_view text, long min, long max);

}  // namespace cli
