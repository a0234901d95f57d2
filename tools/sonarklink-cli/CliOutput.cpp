/*
 * Keeps the output mode that main sets and routes each report: notes go to standard error, and
 * warnings and failures are either printed with the "sonarklink-cli:" prefix or held for the JSON
 * document. One mutex guards the held warnings, the first failure and the writes to standard
 * error, because reports come from more than one thread. Finish or FinishStreamed ends a command.
 * In JSON mode they write the result with the held warnings and, for a failing status, an error
 * built from the first failure.
 */
#include "CliOutput.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "CliContext.h"
#include "base/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

// Read without the lock, so SetOutputMode must run before any thread reports.
SOutputMode mode;
std::mutex lock;  // the search's notes come from the device thread
// Only the first failure is kept; later ones are still printed without --json.
std::optional<std::string> firstFailure;
std::vector<std::string> warnings;

std::string Lines(const std::u16string& text)
{
    // Message texts end lines with CR LF in places; a terminal wants LF.
    return Text::ToUtf8(Text::ReplaceAll(text, u"\r\n", u"\n"));
}

// Colour only on a terminal, and never when NO_COLOR is set (no-color.org).
bool Colour()
{
    // Worked out once, on first use. TERM=dumb also turns colour off, and an empty NO_COLOR does
    // not.
    static const bool colour = [] {
        const char* noColour = std::getenv("NO_COLOR");
        const char* term = std::getenv("TERM");
        return isatty(STDERR_FILENO) != 0 && !(noColour && *noColour) && !(term && std::string(term) == "dumb");
    }();
    return colour;
}

void PrintPrefixed(const std::string& text, const char* colour)
{
    // Only the prefix is coloured: 33 (yellow) for warnings, 31 (red) for failures.
    if (Colour()) std::fprintf(stderr, "\033[%sm%s\033[0m %s\n", colour, "sonarklink-cli:", text.c_str());
    else std::fprintf(stderr, "sonarklink-cli: %s\n", text.c_str());
    std::fflush(stderr);
}

}  // namespace

void SetOutputMode(const SOutputMode& m)
{
    mode = m;
}

const SOutputMode& OutputMode()
{
    return mode;
}

// Any status not listed here, exitFailed included, gives "failed".
const char* ExitCodeName(int status)
{
    switch (status) {
    case exitOk: return "ok";
    case exitUsage: return "usage";
    case exitNoInstrument: return "noInstrument";
    case exitPortUnavailable: return "portUnavailable";
    case exitIncomplete: return "incomplete";
    case exitEmpty: return "empty";
    case exitInterrupted: return "interrupted";
    default: return "failed";
    }
}

std::string ObjectsText(int count)
{
    return Text::ToUtf8(Strings::Counted(count, StringId::oneObject, StringId::objectsCount));
}

void Note(const std::string& utf8)
{
    if (mode.quiet) return;
    std::lock_guard guard(lock);
    std::fprintf(stderr, "%s\n", utf8.c_str());
    std::fflush(stderr);
}

void Note(const std::u16string& text)
{
    Note(Lines(text));
}

void Warn(const std::u16string& text)
{
    std::lock_guard guard(lock);
    // Warnings are kept in both modes, but only Closing reads them.
    warnings.push_back(Lines(text));
    if (mode.json) return;
    PrintPrefixed(warnings.back(), "33");
}

void Fail(const std::string& utf8)
{
    std::lock_guard guard(lock);
    if (!firstFailure) firstFailure = utf8;
    if (mode.json) return;
    PrintPrefixed(utf8, "31");
}

void Fail(const std::u16string& text)
{
    Fail(Lines(text));
}

bool FailureReported()
{
    std::lock_guard guard(lock);
    return firstFailure.has_value();
}

namespace {

// The --json document as it ends: the warnings, and the error of a failure.
// Called with the lock held.
ordered_json Closing(int status, ordered_json result, const std::u16string& fallback)
{
    // A result that is not an object, null for example, is replaced by an empty object so that
    // members can be added to it.
    if (!result.is_object()) result = ordered_json::object();
    if (!warnings.empty()) result["warnings"] = warnings;
    if (status != exitOk) {
        // The message is the first failure, else the fallback, else the last warning, else empty.
        std::string message = firstFailure       ? *firstFailure
                              : !fallback.empty() ? Lines(fallback)
                              : !warnings.empty() ? warnings.back()
                                                  : std::string();
        result["error"] = {{"code", ExitCodeName(status)}, {"status", status}, {"message", std::move(message)}};
    }
    return result;
}

}  // namespace

int Finish(int status, ordered_json result, const std::u16string& fallback)
{
    // The lock is released before Fail because Fail takes it itself, and locking a std::mutex
    // twice would deadlock. The fallback is printed only when no failure has been reported yet.
    std::unique_lock guard(lock);
    if (!mode.json) {
        const bool unexplained = !firstFailure;
        guard.unlock();
        if (status != exitOk && unexplained && !fallback.empty()) Fail(fallback);
        return status;
    }
    // JSON mode prints nothing for failures itself: the document on standard output carries them.
    std::fputs(JsonText(Closing(status, std::move(result), fallback)).c_str(), stdout);
    return status;
}

int FinishStreamed(ordered_json result, const std::string& key, int count,
                   const std::function<ordered_json(int)>& element)
{
    ordered_json document;
    {
        std::lock_guard guard(lock);
        // The lock is held only while the closing members are built, not while the elements are
        // made and written.
        document = Closing(exitOk, std::move(result), {});
    }
    PrintJsonStreamed(stdout, std::move(document), key, count, element);
    return exitOk;
}

void PrintOut(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
}

}  // namespace cli
