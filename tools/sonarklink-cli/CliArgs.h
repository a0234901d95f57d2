#pragma once
// The command line of one sonarklink-cli command: options from a table
// (flags and options with a value, "--name value" or "--name=value", short
// aliases such as "-o", bundled as "-qv" or with the value written on as
// "-oFILE"), everything else positional, and everything after "--".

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

/// The arguments with each short option as a word of its own: bundled
/// flags ("-qv") apart, a value written on ("-oFILE") as the next word.
/// A word that does not start with a known short option, and anything
/// after "--", stays as it is.
std::vector<std::string> SplitShortOptions(const std::vector<std::string>& args, const std::vector<SOptionSpec>& spec);

/// A whole decimal number in [min, max]; nothing otherwise.
std::optional<long> ParseNumber(std::string_view text, long min, long max);

}  // namespace cli
