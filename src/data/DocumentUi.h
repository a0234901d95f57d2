#pragma once
// How the project document talks to the user and to its views. The GUI
// implements these with real dialogs and Qt signals; tests and the command
// line implement them with scripted answers.

#include <optional>
#include <string>

/// Answers of the questions, with the numbers the dialogs have always used.
enum NAnswer { answerCancel = 2, answerNewOnly = 6, answerAll = 7 };
enum NYesNoCancel { ynCancel = 2, ynYes = 6, ynNo = 7 };

enum class NMessageKind { Information, Warning, Error, Question };

class IDocumentUi {
public:
    virtual ~IDocumentUi() = default;
    /// Yes/No/Cancel question; returns ynYes, ynNo or ynCancel.
    virtual int AskYesNoCancel(const std::u16string& text) = 0;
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

/// A window that shows the document. Hints: an object index, 0, -1 rebuild,
/// -4 appended, -32 collapse rows, -64 summary changed.
class IDocumentView {
public:
    virtual ~IDocumentView() = default;
    virtual void OnDocumentUpdate(int hint) = 0;
};

enum NDocumentHint { hintRebuild = -1, hintAppended = -4, hintCollapse = -32, hintSummary = -64 };
