/*
 * Turns a command's words into options and positionals against an option table. SplitShortOptions
 * is an optional first pass that gives each short option a word of its own. CArgs::Parse then
 * walks the words once, resolves each option through Find and records it in order, so that Has and
 * Value can answer later.
 */
#include "CliArgs.h"

#include <charconv>

namespace cli {
namespace {

// Matches the long name, or the alias when the option has one.
const SOptionSpec* Find(const std::vector<SOptionSpec>& spec, std::string_view name)
{
    for (const SOptionSpec& s : spec)
        if (s.name == name || (!s.alias.empty() && s.alias == name)) return &s;
    return nullptr;
}

}  // namespace

std::vector<std::string> SplitShortOptions(const std::vector<std::string>& args, const std::vector<SOptionSpec>& spec)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            // The "--" itself is copied too, so Parse still sees the separator.
            out.insert(out.end(), args.begin() + static_cast<long>(i), args.end());
            break;
        }
        // Only a single-dash word longer than two characters whose first two make a known short
        // option is split; "-o" alone and "--long" pass through.
        const SOptionSpec* first = arg.size() > 2 && arg[0] == '-' && arg[1] != '-' ? Find(spec, arg.substr(0, 2)) : nullptr;
        if (!first) {
            out.push_back(arg);
            continue;
        }
        for (std::size_t at = 1; at < arg.size(); ++at) {
            const std::string alias = std::string("-") + arg[at];
            const SOptionSpec* option = Find(spec, alias);
            // With -q a flag and -z unknown, "-qzv" gives "-q" and "-zv", which Parse then reports
            // as unknown.
            out.push_back(option ? alias : "-" + arg.substr(at));  // an unknown letter is reported as given
            if (!option) break;
            if (option->takesValue) {
                // "-oFILE" gives "-o" and "FILE"; in "-qo" the value is left to the next word.
                if (at + 1 < arg.size()) out.push_back(arg.substr(at + 1));
                break;
            }
        }
    }
    return out;
}

bool CArgs::Parse(const std::vector<std::string>& args, const std::vector<SOptionSpec>& spec)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            positionals_.insert(positionals_.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            positionals_.push_back(arg);
            continue;
        }
        // Splits at the first '=', so "--output=a=b" names "--output" with the value "a=b".
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const SOptionSpec* option = Find(spec, name);
        if (!option) {
            error_ = "unknown option " + name;
            return false;
        }
        // Stored under the long name, so Has and Value must be asked with that, not the alias.
        SGiven given{option->name, std::nullopt};
        if (option->takesValue) {
            if (eq != std::string::npos) {
                given.value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                given.value = args[++i];
            } else {
                error_ = "option " + name + " needs a value";
                return false;
            }
        } else if (eq != std::string::npos) {
            error_ = "option " + name + " takes no value";
            return false;
        }
        given_.push_back(std::move(given));
    }
    return true;
}

bool CArgs::Has(std::string_view name) const
{
    for (const SGiven& g : given_)
        if (g.name == name) return true;
    return false;
}

std::optional<std::string> CArgs::Value(std::string_view name) const
{
    std::optional<std::string> value;
    // The last occurrence wins; a flag's entry holds no value.
    for (const SGiven& g : given_)
        if (g.name == name) value = g.value;
    return value;
}

std::optional<long> ParseNumber(std::string_view text, long min, long max)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects overflow, trailing characters such as "12x", and empty text; from_chars takes a
    // leading '-' but not '+' or spaces.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace cli
