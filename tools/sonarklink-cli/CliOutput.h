#pragma once
// How sonarklink-cli reports. Results go to standard output: text for
// people, or one JSON document with --json. Everything else goes to
// standard error: notes (none with --quiet), warnings and failures, which
// begin with "sonarklink-cli:" and appear once. With --json warnings and
// failures are not printed but go into the document: "warnings", and for an
// exit status other than 0 the member "error" {"code", "message"}, on
// standard output with the same status.
//
// The mode is set once by main before a command runs; the command's
// reports come from its own thread, the search's notes from the device
// thread (one line at a time).

#include <functional>
#include <string>

#include "JsonLayout.h"

namespace cli {

struct SOutputMode {
    bool json = false;     // --json
    bool quiet = false;    // -q: no notes, no progress
    bool verbose = false;  // -v: every step of the search
    bool trace = false;    // --trace: the bytes on the instrument line
};

void SetOutputMode(const SOutputMode& mode);
const SOutputMode& OutputMode();

/// The JSON name of an exit status: "failed", "usage", "noInstrument",
/// "portUnavailable", "incomplete", "empty", "interrupted".
const char* ExitCodeName(int status);

/// A note for people on standard error, unless --quiet.
/// "1 object", "3 objects".
std::string ObjectsText(int count);

void Note(const std::string& utf8);
void Note(const std::u16string& text);
/// A warning: "sonarklink-cli: TEXT" on standard error, or into the JSON
/// document's "warnings".
void Warn(const std::u16string& text);
/// A failure: "sonarklink-cli: TEXT" on standard error, or kept for the
/// JSON document's "error". The first failure of a command is its message.
void Fail(const std::string& utf8);
void Fail(const std::u16string& text);
/// A failure was reported (printed or kept) since the program started.
bool FailureReported();

/// Ends a command with `status`. With --json prints `result` with the
/// warnings and, when the status is not 0, the error (the first failure,
/// else the last warning, else `fallback`). Without --json prints
/// `fallback` as a failure when the status is not 0 and nothing was said
/// yet. Returns `status`.
int Finish(int status, ordered_json result = ordered_json::object(), const std::u16string& fallback = {});
/// Finish for a success in --json mode whose array `key` holds `count`
/// objects that `element` makes one at a time while they are written.
int FinishStreamed(ordered_json result, const std::string& key, int count,
                   const std::function<ordered_json(int)>& element);

/// Writes UTF-8 text to standard output.
void PrintOut(const std::string& text);

}  // namespace cli
