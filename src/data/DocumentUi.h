#pragma once
// How the project document talks to the user. The GUI implements it with
// real dialogs; tests and the command line with scripted answers. Views are
// told about changes through DocumentView.h.

#include <optional>
#include <string>

/// Answers of the questions; the values are the dialogs' result codes.
enum NAnswer { answerCancel = 2, answerNewOnly = 6, answerAll = 7 };
enum NYesNoCancel { ynCancel = 2, ynYes = 6, ynNo = 7 };

enum class NMessageKind { Information, Warning, Error, Question };

class IDocumentUi {
public:
    virtual ~IDocumentUi() = default;
    /// Yes/No/Cancel question; returns ynYes, ynNo or ynCancel.
    virtual int AskYesNoCancel(const std::u16string& text) = 0;
    /// The same for a question whose Yes destroys something (objects, the
    /// instrument's data): there, an answer given by habit must be No.
    virtual int AskDestructive(const std::u16string& text) { return AskYesNoCancel(text); }
    /// A failure that trying again may mend (a cable put back): true when
    /// the user asks to try again. Where nobody can answer, the failure is
    /// only told.
    virtual bool OfferRetry(const std::u16string& text)
    {
        ShowMessage(text, NMessageKind::Error);
        return false;
    }
    /// A message box with an OK button.
    virtual void ShowMessage(const std::u16string& text, NMessageKind kind) = 0;
    /// The synchronize dialog: `total` downloaded objects of which `newOnly`
    /// are new. Returns answerAll, answerNewOnly or answerCancel.
    virtual int AskSynchronize(int total, int newOnly) = 0;
    /// File-open dialog for project files; nullopt when cancelled.
    virtual std::optional<std::u16string> AskOpenPath() = 0;
    /// File-save dialog (overwrite prompt included); nullopt when cancelled.
    virtual std::optional<std::u16string> AskSavePath(const std::u16string& initialName) = 0;
    /// Wait cursor around long work.
    virtual void SetBusy(bool /*busy*/) {}
};
