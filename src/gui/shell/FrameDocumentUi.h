#pragma once
// CFrameDocumentUi: how the project document and the instrument flows talk
// to the user in the desktop program: message boxes with the string
// table's texts and buttons, the synchronize dialog 1134, and the file
// dialogs for project files (starting in the folder CFileDialogFolders
// chooses for projects). Each is modal over the main window (a question,
// never a wait for the instrument). User-interface thread.

#include <QMessageBox>
#include <QString>
#include <functional>

#include "data/DocumentUi.h"
#include "gui/kit/FileDialogFolders.h"

class QWidget;

class CFrameDocumentUi : public IDocumentUi {
public:
    /// Dialogs are owned by `parent` while they show.
    explicit CFrameDocumentUi(QWidget* parent);

    int AskYesNoCancel(const std::u16string& text) override;
    int AskDestructive(const std::u16string& text) override;
    bool OfferRetry(const std::u16string& text) override;
    void ShowMessage(const std::u16string& text, NMessageKind kind) override;
    int AskSynchronize(int total, int newOnly) override;
    std::optional<std::u16string> AskOpenPath() override;
    std::optional<std::u16string> AskSavePath(const std::u16string& initialName) override;
    /// Nested calls count; `busyChanged` hears the first begin and the last end.
    void SetBusy(bool busy) override;

    bool IsBusy() const { return busyDepth_ > 0; }
    /// Told when the wait cursor should appear (true) or go (false).
    std::function<void(bool)> busyChanged;
    /// Told the path the user chose to save a project under (the save
    /// itself may still fail), also when a question of the document asked.
    std::function<void(const QString&)> savePathChosen;
    /// Told before any question or message shows (a window showing work
    /// under way goes first: it must not stand behind a result).
    std::function<void()> beforeDialog;

    /// Where the file dialogs start and what they remember (until set: at
    /// home, remembering nothing).
    void SetFolders(const CFileDialogFolders& folders) { folders_ = folders; }

private:
    QString ProjectFilters() const;
    void BeforeDialog();
    /// Yes/No/Cancel with `enter` the answer of the Enter key.
    int Ask(const std::u16string& text, QMessageBox::StandardButton enter);

    QWidget* parent_;
    CFileDialogFolders folders_;
    int busyDepth_ = 0;
};
