#pragma once
// The command line as the program's user interface: messages through the
// command line's reports (CliOutput.h: failures, warnings, notes), a
// progress bar on standard error when it is a terminal, questions answered
// by options (--yes, --sync) or asked on the terminal; without a terminal
// an unanswered question is cancelled and remembered, so the command can
// say which option was missing.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/DocumentUi.h"
#include "export/CsvExport.h"
#include "session/InstrumentFlows.h"

namespace cli {

enum class NSyncAnswer { ask, all, newOnly };

/// Whether questions can be asked: standard input is a terminal.
bool TerminalAnswers();

class CCliUi : public IDocumentUi, public IProgressUi, public ICsvExportUi {
public:
    CCliUi();

    /// --yes: the destructive questions (delete all, counter reset) are answered Yes.
    void SetConfirmed(bool yes) { confirmed_ = yes; }
    void SetSyncAnswer(NSyncAnswer answer) { sync_ = answer; }
    /// The answer of the save dialog (the project file the user named).
    void SetSavePath(std::optional<std::u16string> path) { savePath_ = std::move(path); }
    /// A question needed an answer that neither an option nor a terminal gave.
    bool AnswerMissing() const { return answerMissing_; }

    /// While it exists, failure messages are kept instead of reported, so
    /// that the command can report them with what it knows more (the file
    /// and the reason); Release reports the ones it kept.
    class CHold {
    public:
        explicit CHold(CCliUi& ui) : ui_(ui) { ui_.holding_ = true; }
        ~CHold() { ui_.holding_ = false; }
        CHold(const CHold&) = delete;
        CHold& operator=(const CHold&) = delete;
        /// The failure messages kept so far.
        const std::vector<std::u16string>& Kept() const { return ui_.held_; }

    private:
        CCliUi& ui_;
    };

    int AskYesNoCancel(const std::u16string& text) override;
    int AskDestructive(const std::u16string& text) override;
    void ShowMessage(const std::u16string& text, NMessageKind kind) override;
    int AskSynchronize(int total, int newOnly) override;
    std::optional<std::u16string> AskOpenPath() override { return std::nullopt; }
    std::optional<std::u16string> AskSavePath(const std::u16string& initialName) override;

    void ShowProgress(bool show) override;
    void SetProgress(int permille) override;
    void SetObjectsArrived(int arrived, int expected) override;

    void Progress(const std::u16string& text, int permille) override;
    void FileFailed(const std::u16string& message) override;
    int AskFileFailed(const std::u16string& message) override;

    /// A status text of the instrument search (a note).
    void Status(const std::u16string& text);

private:
    /// Reads one answer line from the terminal; nothing without a terminal.
    std::optional<std::string> Ask(const std::string& prompt);
    void Failure(const std::u16string& text);
    void DrawBar();

    bool terminal_;
    bool progressBar_;
    bool confirmed_ = false;
    NSyncAnswer sync_ = NSyncAnswer::ask;
    std::optional<std::u16string> savePath_;
    bool answerMissing_ = false;
    bool holding_ = false;
    std::vector<std::u16string> held_;
    int lastPercent_ = -1;
    std::string objectCount_;  // "Object n of N" after the bar while objects arrive
    std::set<std::u16string> progressTexts_;
    std::set<std::u16string> warned_;
};

}  // namespace cli
