#include "CliUi.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "CliOutput.h"
#include "base/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

constexpr int kBarWidth = 30;

// Outcomes that the document and the flows show as information but that
// end the command with a failure status: a file that is no project, no
// objects on the instrument, failed curve-slot transfers, a Lab where a
// Lab+ is needed.
bool IsFailureText(const std::u16string& text)
{
    for (int id : {StringId::notAProjectFile, StringId::noObjectsOnInstrument, StringId::slotsReadFailed,
                   StringId::slotsUploadFailed, StringId::slotsDeleteFailed, StringId::labPlusOnly})
        if (text == Strings::Load(id)) return true;
    return false;
}

// A curve file that could not be saved, deleted or read: the command goes
// on, but the user must know.
bool IsWarningText(const std::u16string& text)
{
    for (int id : {StringId::curveFileNotSaved, StringId::curveFileNotDeleted, StringId::curveFolderNotCreated,
                   StringId::curveFileNotLoaded}) {
        const std::u16string format = Strings::Load(id);
        const std::u16string start = format.substr(0, format.find(u"%s"));
        if (text.compare(0, start.size(), start) == 0) return true;
    }
    return false;
}

std::string Utf8(const std::u16string& text)
{
    return Text::ToUtf8(Text::ReplaceAll(text, u"\r\n", u"\n"));
}

char FirstLower(const std::string& s)
{
    for (char c : s)
        if (c != ' ' && c != '\t') return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return '\0';
}

}  // namespace

bool TerminalAnswers()
{
    return isatty(STDIN_FILENO) != 0;
}

CCliUi::CCliUi()
    : terminal_(TerminalAnswers()), progressBar_(isatty(STDERR_FILENO) != 0 && !OutputMode().quiet)
{
}

std::optional<std::string> CCliUi::Ask(const std::string& prompt)
{
    if (!terminal_) {
        answerMissing_ = true;
        return std::nullopt;
    }
    std::fprintf(stderr, "%s", prompt.c_str());
    std::fflush(stderr);
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    return line;
}

int CCliUi::AskDestructive(const std::u16string& text)
{
    return confirmed_ ? ynYes : AskYesNoCancel(text);
}

int CCliUi::AskYesNoCancel(const std::u16string& text)
{
    const auto answer = Ask(Utf8(text) + " [y]es / [n]o / [c]ancel: ");
    if (!answer) return ynCancel;
    switch (FirstLower(*answer)) {
    case 'y': return ynYes;
    case 'n': return ynNo;
    default: return ynCancel;
    }
}

void CCliUi::Failure(const std::u16string& text)
{
    if (holding_) held_.push_back(text);
    else Fail(text);
}

void CCliUi::ShowMessage(const std::u16string& text, NMessageKind kind)
{
    if (kind == NMessageKind::Error || IsFailureText(text)) Failure(text);
    // A warning that comes again (a curve folder that cannot be made, for
    // each curve) is said once per run.
    else if (kind == NMessageKind::Warning || IsWarningText(text)) {
        if (warned_.insert(text).second) Warn(text);
    }
    else Note(text);
}

int CCliUi::AskSynchronize(int total, int newOnly)
{
    if (sync_ == NSyncAnswer::all) return answerAll;
    if (sync_ == NSyncAnswer::newOnly) return answerNewOnly;
    const int already = total - newOnly;
    const std::string prompt = Utf8(Text::Format(Strings::Load(already == 1 ? StringId::syncCountOne : StringId::syncCount),
                                                 {already, total})) +
                               "\nWhat would you like to do? [a]dd all objects (" +
                               std::to_string(total) + ") / add [n]ew objects only (" + std::to_string(newOnly) +
                               ") / [c]ancel: ";
    const auto answer = Ask(prompt);
    if (!answer) return answerCancel;
    switch (FirstLower(*answer)) {
    case 'a': return answerAll;
    case 'n': return answerNewOnly;
    default: return answerCancel;
    }
}

std::optional<std::u16string> CCliUi::AskSavePath(const std::u16string&)
{
    return savePath_;
}

void CCliUi::ShowProgress(bool show)
{
    if (!progressBar_) return;
    // The bar is redrawn in place; when it goes, its line is cleared.
    if (!show && lastPercent_ >= 0) std::fprintf(stderr, "\r\033[K");
    lastPercent_ = -1;
    objectCount_.clear();
}

void CCliUi::SetProgress(int permille)
{
    // Only a terminal gets a bar: a log or a pipe would collect its redraws.
    if (!progressBar_) return;
    const int percent = std::clamp(permille, 0, 1000) / 10;
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    DrawBar();
}

void CCliUi::SetObjectsArrived(int arrived, int expected)
{
    if (!progressBar_) return;
    objectCount_ = expected > 0 ? Text::ToUtf8(Text::Format(Strings::Load(StringId::objectOfObjects), {arrived, expected})) : "";
    if (lastPercent_ >= 0) DrawBar();
}

void CCliUi::DrawBar()
{
    const int filled = lastPercent_ * kBarWidth / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%%  %s\033[K", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kBarWidth - filled), ' ').c_str(), lastPercent_,
                 objectCount_.c_str());
    std::fflush(stderr);
}

void CCliUi::Progress(const std::u16string& text, int)
{
    // Each text once: the export repeats its opening text at the end.
    if (!progressTexts_.insert(text).second) return;
    Note(text);
}

void CCliUi::FileFailed(const std::u16string& message)
{
    Failure(message);
}

int CCliUi::AskFileFailed(const std::u16string& message)
{
    Failure(message);
    return ffAbort;
}

void CCliUi::Status(const std::u16string& text)
{
    Note(text);
}

}  // namespace cli
