/*
 * Parses the sonark-sim command line into SimOptions and builds its --help text, both from the
 * single OptionSpec table that Specs returns. ParseOptions takes each argument either as
 * "--name=value" or as a name followed by its value, finds the entry through Find and lets the
 * entry's handler store the value, stopping at the first error string. Handlers set the *Given
 * flags for fields that depend on the model, so that ApplyModelDefaults, called once the model is
 * final, fills only what the command line left open. Numeric values pass through Number or Pair,
 * which accept decimal or 0x-hexadecimal text inside an inclusive range.
 */
#include "Options.h"

#include <charconv>
#include <functional>
#include <sstream>

namespace sim {
namespace {

using Handler = std::function<std::string(SimOptions&, const std::string&)>;

// One row of the option table. handle returns an empty string on success and the full error
// message otherwise; a null argument marks a flag, and ParseOptions rejects "--flag=value" for it.
struct OptionSpec {
    const char* name;
    const char* argument;   // nullptr for a flag
    const char* help;
    Handler handle;
};

// Decimal or 0x-hexadecimal, inside [lo, hi].
bool ParseNumber(const std::string& text, long long lo, long long hi, long long& value)
{
    // The 0x prefix counts only when at least one character follows it, so "0x" alone is read in
    // base 10 and fails on the leftover 'x'. For example, "0x1F" is read in base 16 as 31 and "31"
    // in base 10 as 31.
    int base = 10;
    std::size_t at = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        at = 2;
    }
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    const auto r = std::from_chars(first, last, value, base);
    // first != last rejects an empty number, and r.ptr == last rejects trailing text such as
    // "12ms". The range is checked after the conversion, so "0x100" with hi 255 parses but fails
    // here.
    return first != last && r.ec == std::errc() && r.ptr == last && value >= lo && value <= hi;
}

// Returns an empty string when text is a number in [lo, hi] and the message otherwise, so callers
// can chain it with if-initialisers and return the first error.
std::string Number(const std::string& option, const std::string& text, long long lo, long long hi, long long& v)
{
    if (ParseNumber(text, lo, hi, v)) return {};
    return option + ": '" + text + "' is not a number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

// "A=B" with two numbers.
std::string Pair(const std::string& option, const std::string& text, char sep, long long hiA, long long loB, long long hiB,
                 long long& a, long long& b)
{
    // Splits at the first separator only: "16=0xF5" gives a = 16 and b = 245, while "16=1=2" hands
    // "1=2" to the second Number, which fails. The first number always has a lower bound of 0.
    const auto at = text.find(sep);
    if (at == std::string::npos) return option + ": expected CMD" + sep + "VALUE, got '" + text + "'";
    if (auto e = Number(option, text.substr(0, at), 0, hiA, a); !e.empty()) return e;
    return Number(option, text.substr(at + 1), loB, hiB, b);
}

std::string StructurePair(const std::string& option, const std::string& text, std::uint8_t (&pair)[2])
{
    long long a = 0, b = 0;
    // Both bytes take any value from 0 to 255. pair is written only when both parse, so a bad
    // --structure value leaves the array as it was.
    if (auto e = Pair(option, text, ',', 255, 0, 255, a, b); !e.empty()) return e;
    pair[0] = static_cast<std::uint8_t>(a);
    pair[1] = static_cast<std::uint8_t>(b);
    return {};
}

// Only the range 0..255 is checked here; which kinds mean a checksum is decided where
// config.checksum is used.
std::string ChecksumKind(const std::string& option, const std::string& text, int& kind)
{
    long long k = 0;
    if (auto e = Number(option, text, 0, 255, k); !e.empty()) return e;
    kind = static_cast<int>(k);
    return {};
}

// The table is a function-local static built on the first call and kept for the rest of the
// program, so Find can hand out pointers into it. Its order is the order of the options in --help.
const std::vector<OptionSpec>& Specs()
{
    static const std::vector<OptionSpec> specs = {
        {"--model", "lab|labplus", "Instrument model (default labplus): settings record 59 or 322 bytes, "
                                   "measurement block 50 or 108 bytes.",
         [](SimOptions& o, const std::string& v) -> std::string {
             // Only the two exact lower-case spellings are accepted. modelGiven records that the
             // model was chosen on the command line.
             if (v != "lab" && v != "labplus") return "--model: expected lab or labplus";
             o.config.model = v == "lab" ? Model::Lab : Model::LabPlus;
             o.modelGiven = true;
             return {};
         }},
        {"--type-name", "TEXT", "Type name in the identification (default \"Sonark Lab\" or \"Sonark Lab+\"; "
                                "e.g. \"sonark lab+\" to test case-blind model detection).",
         [](SimOptions& o, const std::string& v) { o.config.identity.typeName = v; o.typeNameGiven = true; return std::string(); }},
        {"--hardware", "TEXT", "Hardware revision (default B; empty gives two separators in a row).",
         [](SimOptions& o, const std::string& v) { o.config.identity.hardware = v; return std::string(); }},
        {"--serial", "TEXT", "Serial number (default 20417 for a Lab+, 10388 for a Lab).",
         [](SimOptions& o, const std::string& v) { o.config.identity.serial = v; o.serialGiven = true; return std::string(); }},
        {"--signature", "HEX", "Signature text (default 09020001 for a Lab+, 09010001 for a Lab; the "
                               "program accepts only a top byte of 9). Sent as given.",
         [](SimOptions& o, const std::string& v) { o.config.identity.signature = v; o.signatureGiven = true; return std::string(); }},
        {"--firmware", "VERSION", "Firmware version (default 2.3.0). Below 2.2.9 the curve slots of a fresh "
                                  "Lab+ use the old integer encoding.",
         [](SimOptions& o, const std::string& v) { o.config.identity.firmware = v; return std::string(); }},
        {"--extra", "TEXT", "Sixth identification field (default none: the line has five fields).",
         [](SimOptions& o, const std::string& v) { o.config.identity.extra = v; return std::string(); }},
        {"--id-text", "TEXT", "Send TEXT verbatim as the answer to @ID@ (and in the boot loader's reply), "
                              "e.g. to test malformed identifications.",
         [](SimOptions& o, const std::string& v) { o.config.identity.idText = v; return std::string(); }},
        {"--boot-loader", nullptr, "Play an instrument whose application does not run: no answer to the text "
                                   "exchange or binary commands; the boot loader answers \"SC...\" lines with "
                                   "'G' and \"SI...\" with 66 bytes: the identification text and zeros.",
         [](SimOptions& o, const std::string&) { o.config.bootLoader = true; return std::string(); }},
        {"--no-speed-change", nullptr, "Answer \"BR ?\" and \"BR <rate>\" with \"?\": an instrument that cannot "
                                       "change its link speed.",
         [](SimOptions& o, const std::string&) { o.config.speedChange = false; return std::string(); }},
        {"--rate", "BAUD", "Link rate after power-on (default 115200). Used by --pace, --strict-baud and \"BR ?\".",
         [](SimOptions& o, const std::string& v) {
             // The bounds 300..4000000 are the same as kMinRate and kMaxRate, which the engine
             // uses to check a "BR <rate>" request.
             long long n = 0;
             auto e = Number("--rate", v, 300, 4000000, n);
             o.config.initialRate = static_cast<std::uint32_t>(n);
             return e;
         }},
        {"--checksum", "K", "Checksum kind of download (17) and reading (5) replies: 1 CRC-8/MAXIM, 2 CRC-16/ARC "
                            "(default), 4 CRC-32, anything else none (e.g. 0, or 3 to test that 3 is no checksum).",
         [](SimOptions& o, const std::string& v) { return ChecksumKind("--checksum", v, o.config.checksum); }},
        {"--settings-checksum", "K", "Checksum kind of the Lab+ settings reply (12), default 2. Note: the program "
                                     "reads it into a buffer of 324 bytes, so 4 makes it too long.",
         [](SimOptions& o, const std::string& v) { return ChecksumKind("--settings-checksum", v, o.config.settingsChecksum); }},
        {"--structure", "A,B", "The two version bytes of command 23 (default 0x21,0x21 for a Lab+, 0x10,0x10 "
                               "for a Lab). A is also the structure version in every new measurement block.",
         [](SimOptions& o, const std::string& v) { o.structure23Given = true; return StructurePair("--structure", v, o.config.structure23); }},
        {"--structure2", "A,B", "The two version bytes of command 24 (same defaults). Unequal bytes make the "
                                "program report a changed data structure.",
         [](SimOptions& o, const std::string& v) { o.structure24Given = true; return StructurePair("--structure2", v, o.config.structure24); }},
        {"--objects", "N", "Fill a fresh instrument with N demo objects (only when no state file is loaded).",
         [](SimOptions& o, const std::string& v) {
             // Up to 100000 demo objects, and only when no state file is loaded, as the help text
             // says.
             long long n = 0;
             auto e = Number("--objects", v, 0, 100000, n);
             o.objects = static_cast<int>(n);
             return e;
         }},
        {"--samples", "N", "Waveform samples per demo object (default 1024, 0 to 30000).",
         [](SimOptions& o, const std::string& v) {
             long long n = 0;
             auto e = Number("--samples", v, 0, 30000, n);
             o.samples = static_cast<int>(n);
             return e;
         }},
        {"--seed", "N", "Seed of the demo objects and the signal noise (default 1); equal seeds give equal objects.",
         [](SimOptions& o, const std::string& v) {
             long long n = 0;
             // The value is parsed as a long long, so seeds above 0x7FFFFFFFFFFFFFFF cannot be
             // given even though config.seed is unsigned.
             auto e = Number("--seed", v, 0, 0x7FFFFFFFFFFFFFFFll, n);
             o.config.seed = static_cast<std::uint64_t>(n);
             return e;
         }},
        {"--state", "FILE", "Load the instrument's state (objects, settings record with counter, curve slots "
                            "and rebound values, clock) from FILE when it exists, and save it there after "
                            "every change (atomic replace).",
         [](SimOptions& o, const std::string& v) { o.statePath = v; return std::string(); }},
        {"--link", "PATH", "Also make PATH a symbolic link to the terminal (replaces an existing link, never a "
                           "file); removed at exit.",
         [](SimOptions& o, const std::string& v) { o.linkPath = v; return std::string(); }},
        {"--rate-log", "FILE", "Append the new link rate to FILE, one line each time the instrument changes "
                               "it (FILE is emptied at start), so that a test can check the rate after every "
                               "command.",
         [](SimOptions& o, const std::string& v) { o.rateLogPath = v; return std::string(); }},
        {"--pace", nullptr, "Send replies no faster than the link rate: 10 bit times per byte.",
         [](SimOptions& o, const std::string&) { o.pace = true; return std::string(); }},
        {"--strict-baud", nullptr, "Treat bytes as garbled (drop them) while the rate set on the program's end "
                                   "of the terminal differs from the instrument's link rate.",
         [](SimOptions& o, const std::string&) { o.strictBaud = true; return std::string(); }},
        {"--byte-timeout", "MS", "Drop an unfinished request after MS milliseconds without a byte (default 1000).",
         [](SimOptions& o, const std::string& v) {
             long long n = 0;
             auto e = Number("--byte-timeout", v, 10, 600000, n);
             o.byteTimeoutMs = static_cast<int>(n);
             return e;
         }},
        {"--verbose", nullptr, "Log every request and what was done to standard error.",
         [](SimOptions& o, const std::string&) { o.verbose = true; return std::string(); }},
        {"--fault-crc", nullptr, "Corrupt the checksum of extended replies.",
         [](SimOptions& o, const std::string&) { o.config.faults.crc = true; return std::string(); }},
        {"--fault-silence-after", "N", "Send only the first N bytes of each binary reply, then fall silent until "
                                       "the next request (0: no reply at all).",
         [](SimOptions& o, const std::string& v) {
             // 0 cuts every reply it applies to down to nothing, so no bytes at all are sent.
             long long n = 0;
             auto e = Number("--fault-silence-after", v, 0, 100000000, n);
             o.config.faults.silenceAfter = static_cast<int>(n);
             return e;
         }},
        {"--fault-command", "CMD", "Apply --fault-crc and --fault-silence-after only to replies to command CMD "
                                   "(default: all binary commands).",
         [](SimOptions& o, const std::string& v) {
             long long n = 0;
             auto e = Number("--fault-command", v, 0, 255, n);
             o.config.faults.onlyCommand = static_cast<int>(n);
             return e;
         }},
        {"--fault-refuse", "CMD=STATUS", "Answer command CMD with the error status STATUS (0xF0-0xFF) instead "
                                         "of executing it. Repeatable.",
         [](SimOptions& o, const std::string& v) {
             // The map is keyed by command: giving the option again for another command adds an
             // entry, and giving it for the same command replaces the status. The status must lie
             // in 0xF0..0xFF.
             long long c = 0, s = 0;
             auto e = Pair("--fault-refuse", v, '=', 255, 0xF0, 0xFF, c, s);
             o.config.faults.refuse[static_cast<int>(c)] = static_cast<std::uint8_t>(s);
             return e;
         }},
        {"--fault-oversized", "CMD=EXTRA", "Append EXTRA filler bytes (0xF7) to the data of the reply to CMD, "
                                           "e.g. 12=40 for a settings reply longer than the record. Repeatable.",
         [](SimOptions& o, const std::string& v) {
             long long c = 0, x = 0;
             // EXTRA starts at 1, so every entry lengthens its reply by at least one filler byte.
             auto e = Pair("--fault-oversized", v, '=', 255, 1, 1000000, c, x);
             o.config.faults.oversized[static_cast<int>(c)] = static_cast<int>(x);
             return e;
         }},
        {"--fault-no-id", nullptr, "Acknowledge the text exchange but send no line for @ID@.",
         [](SimOptions& o, const std::string&) { o.config.faults.noId = true; return std::string(); }},
        {"--fault-deaf-after-switch", "N", "After each change of the link rate, ignore the next N bursts of "
                                           "bytes, as a line that garbles the first requests at the new rate.",
         [](SimOptions& o, const std::string& v) {
             long long n = 0;
             auto e = Number("--fault-deaf-after-switch", v, 0, 1000, n);
             o.config.faults.deafAfterSwitch = static_cast<int>(n);
             return e;
         }},
        {"--help", nullptr, "Show this help and exit.",
         [](SimOptions& o, const std::string&) { o.help = true; return std::string(); }},
    };
    return specs;
}

// Only -h and -v have short forms. Names are matched exactly with a linear search, so
// abbreviations such as --mod are unknown options.
const OptionSpec* Find(const std::string& name)
{
    const std::string full = name == "-h" ? "--help" : name == "-v" ? "--verbose" : name;
    for (const OptionSpec& s : Specs())
        if (full == s.name) return &s;
    return nullptr;
}

}  // namespace

// Each argument is handled in order, so a later option overrides an earlier one that sets the same
// field.
ParseResult ParseOptions(const std::vector<std::string>& args)
{
    ParseResult result;
    // Type name, serial and signature are left empty here and filled later by ApplyModelDefaults
    // unless an option set them.
    result.options.config.identity = Identity{"", "B", "", "", "2.3.0", "", ""};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        // The equals sign is split off only for names that start with "--", at its first
        // occurrence: "--state=a=b" gives the value "a=b", while "-h=x" is looked up whole and
        // reported as unknown.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            hasValue = true;
        }
        const OptionSpec* spec = Find(name);
        if (!spec) {
            result.error = "unknown option '" + args[i] + "'";
            return result;
        }
        // A value taken from the next argument is used verbatim, even when it starts with dashes:
        // "--hardware --pace" sets the hardware to "--pace". "--hardware=" counts as given and
        // yields an empty value.
        if (spec->argument && !hasValue) {
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value (" + spec->argument + ")";
                return result;
            }
            value = args[++i];
        } else if (!spec->argument && hasValue) {
            result.error = name + " takes no value";
            return result;
        }
        // The first error from a handler ends parsing, and the options parsed up to that point
        // stay in the result.
        result.error = spec->handle(result.options, value);
        if (!result.error.empty()) return result;
    }
    return result;
}

// Each default depends only on config.model, so the model must be settled first. For example, with
// --model lab and nothing else, this gives "Sonark Lab", serial 10388, signature 09010001 and 0x10
// for all four structure bytes.
void ApplyModelDefaults(SimOptions& o)
{
    const bool plus = o.config.model == Model::LabPlus;
    Identity& id = o.config.identity;
    if (!o.typeNameGiven) id.typeName = plus ? "Sonark Lab+" : "Sonark Lab";
    if (!o.serialGiven) id.serial = plus ? "20417" : "10388";
    if (!o.signatureGiven) id.signature = plus ? "09020001" : "09010001";
    const std::uint8_t version = plus ? 0x21 : 0x10;
    // A --structure option counts for both bytes, so giving it keeps both of them even when only
    // one differs from the model default.
    if (!o.structure23Given) o.config.structure23[0] = o.config.structure23[1] = version;
    if (!o.structure24Given) o.config.structure24[0] = o.config.structure24[1] = version;
}

std::string HelpText()
{
    std::ostringstream out;
    out << "Usage: sonark-sim [OPTION]...\n"
           "A virtual Sonark Lab / Lab+ instrument on a pseudo-terminal. It prints the\n"
           "terminal's path as the first line on standard output and serves the program\n"
           "until SIGTERM or SIGINT; the program may close and reopen the port at will.\n\n"
           "Options (a value may also follow an equals sign: --model=lab):\n";
    for (const OptionSpec& s : Specs()) {
        // Flags show only their name; options with a value show the argument placeholder after it,
        // e.g. "  --rate BAUD".
        std::string head = std::string("  ") + s.name + (s.argument ? std::string(" ") + s.argument : "");
        out << head << "\n";
        // Wrap the help text at about 76 columns, indented by 6.
        std::istringstream words(s.help);
        // Each help line starts with a 6-space indent. A word is added while the line stays within
        // 78 characters; for example, a line of 74 characters is flushed before a 5-word-character
        // word, since 74 + 5 + 1 = 80.
        std::string word, line = "      ";
        while (words >> word) {
            // The line.size() > 6 check never flushes an indent-only line, so a word too long for
            // any line still appears, on a line of its own.
            if (line.size() + word.size() + 1 > 78 && line.size() > 6) {
                out << line << "\n";
                line = "      ";
            }
            // No space is inserted before the first word of a line, right after the indent.
            line += (line.size() > 6 ? " " : "") + word;
        }
        out << line << "\n";
    }
    out << "\nRefusal statuses of the instrument itself: 0xF1 unknown command, 0xF2 bad\n"
           "payload (wrong length or values, settings length not this model's record),\n"
           "0xF3 not on this model (clock on a Lab), 0xF4 reading outside remote mode.\n"
           "Text answers end with CR; the text exchange is acknowledged with 0x06.\n"
           "-h and -v are short for --help and --verbose.\n\n"
           "Examples:\n"
           "  sonark-sim --objects 25 --state ~/lab.state --link /tmp/ttySONARK\n"
           "  sonark-sim --model lab --pace --fault-refuse 16=0xF5\n";
    return out.str();
}

}  // namespace sim
