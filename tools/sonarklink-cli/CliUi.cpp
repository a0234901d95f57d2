#include "CliUi.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <unistd.h>

#include "base/Text.h"
#include "resources/StringTable.h"

namespace cli {
namespace {

constexpr int kDeleteQuestion = 1175;
constexpr int kResetQuestion = 1176;

std::string Utf8(const std::u16string& text)
{
    // Message texts end lines with CR LF in places; a terminal wants LF.
    return Text::ToUtf8(Text::ReplaceAll(text, u"\r\n", u"\n"));
}

char FirstLower(const std::string& s)
{
    for (char c : s)
        if (c != ' ' && c != '\t') return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return '\0';
}

}  // namespace

CCliUi::CCliUi() : terminal_(isatty(STDIN_FILENO) != 0), errorTerminal_(isatty(STDERR_FILENO) != 0)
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

int CCliUi::AskYesNoCancel(const std::u16string& text)
{
    const bool confirmation = text == Strings::Load(kDeleteQuestion) || text == Strings::Load(kResetQuestion);
    if (confirmation && confirmed_) return ynYes;
    const auto answer = Ask(Utf8(text) + " [y]es / [n]o / [c]ancel: ");
    if (!answer) return ynCancel;
    switch (FirstLower(*answer)) {
    case 'y': return ynYes;
    case 'n': return ynNo;
    default: return ynCancel;
    }
}

void CCliUi::ShowMessage(const std::u16string& text, NMessageKind)
{
    std::fprintf(stderr, "%s\n", Utf8(text).c_str());
}

int CCliUi::AskSynchronize(int total, int newOnly)
{
    if (sync_ == NSyncAnswer::all) return answerAll;
    if (sync_ == NSyncAnswer::newOnly) return answerNewOnly;
    const std::string prompt = std::to_string(total - newOnly) + " objects of " + std::to_string(total) +
                               " are already downloaded.\nWhat would you like to do? [a]dd all objects (" +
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
    if (show) {
        lastStep_ = -1;
    } else if (lastStep_ >= 0 && errorTerminal_) {
        std::fprintf(stderr, "\n");
    }
}

void CCliUi::SetProgress(int permille)
{
    const int percent = std::clamp(permille, 0, 1000) / 10;
    // On a terminal the line is redrawn; in a log every quarter gets a line.
    const int step = errorTerminal_ ? percent : percent / 25;
    if (step == lastStep_) return;
    lastStep_ = step;
    if (errorTerminal_) std::fprintf(stderr, "\rDownloading... %3d%%", percent);
    else std::fprintf(stderr, "Downloading... %d%%\n", step * 25);
    std::fflush(stderr);
}

void CCliUi::Progress(const std::u16string& text, int)
{
    // Each text once: the export repeats its opening text at the end.
    if (!progressTexts_.insert(text).second) return;
    std::fprintf(stderr, "%s\n", Utf8(text).c_str());
}

void CCliUi::FileFailed(const std::u16string& message)
{
    Error(message);
}

int CCliUi::AskFileFailed(const std::u16string& message)
{
    Error(message);
    return ffAbort;
}

void CCliUi::Status(const std::u16string& text)
{
    std::fprintf(stderr, "%s\n", Utf8(text).c_str());
}

void CCliUi::Error(const std::u16string& text)
{
    std::fprintf(stderr, "%s\n", Utf8(text).c_str());
}

}  // namespace cli
