#pragma once
// The command line as the program's user interface: messages and progress
// on standard error, questions answered by options (--yes, --sync) or asked
// on the terminal; without a terminal an unanswered question is cancelled
// and remembered, so the command can say which option was missing.

#include <optional>
#include <set>
#include <string>

#include "data/DocumentUi.h"
#include "export/CsvExport.h"
#include "session/InstrumentFlows.h"

namespace cli {

enum class NSyncAnswer { ask, all, newOnly };

class CCliUi : public IDocumentUi, public IProgressUi, public ICsvExportUi {
public:
    CCliUi();

    /// --yes: the delete and counter-reset questions are answered Yes.
    void SetConfirmed(bool yes) { confirmed_ = yes; }
    void SetSyncAnswer(NSyncAnswer answer) { sync_ = answer; }
    /// The answer of the save dialog (the project file the user named).
    void SetSavePath(std::optional<std::u16string> path) { savePath_ = std::move(path); }
    /// A question needed an answer that neither an option nor a terminal gave.
    bool AnswerMissing() const { return answerMissing_; }

    int AskYesNoCancel(const std::u16string& text) override;
    void ShowMessage(const std::u16string& text, NMessageKind kind) override;
    int AskSynchronize(int total, int newOnly) override;
    std::optional<std::u16string> AskOpenPath() override { return std::nullopt; }
    std::optional<std::u16string> AskSavePath(const std::u16string& initialName) override;

    void ShowProgress(bool show) override;
    void SetProgress(int permille) override;

    void Progress(const std::u16string& text, int permille) override;
    void FileFailed(const std::u16string& message) override;
    int AskFileFailed(const std::u16string& message) override;

    /// A status text of the instrument search.
    void Status(const std::u16string& text);
    /// One line on standard error.
    void Error(const std::u16string& text);

private:
    /// Reads one answer line from the terminal; nothing without a terminal.
    std::optional<std::string> Ask(const std::string& prompt);

    bool terminal_;
    bool errorTerminal_;
    bool confirmed_ = false;
    NSyncAnswer sync_ = NSyncAnswer::ask;
    std::optional<std::u16string> savePath_;
    bool answerMissing_ = false;
    int lastStep_ = -1;
    std::set<std::u16string> progressTexts_;
};

}  // namespace cli
