#pragma once
// CCustomCurvesDlg: the local curve library in library order, with View,
// Edit, Create, Create Copy, Delete and Upload. The list is filled again
// after every sub-dialog. User-interface thread only.

#include <QDialog>

#include <functional>

class CInstrumentFlows;
class CSonarkDoc;
class QListWidget;

class CCustomCurvesDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 40144;
    static constexpr int kList = 40200;
    static constexpr int kUpload = 40201;
    static constexpr int kView = 40202;
    static constexpr int kEdit = 40237;
    static constexpr int kCreate = 40203;
    static constexpr int kCopy = 40229;
    static constexpr int kDelete = 40204;
    static constexpr int kDone = 40140;

    /// `flows` may be null (no upload).
    CCustomCurvesDlg(CSonarkDoc& doc, CInstrumentFlows* flows, QWidget* parent = nullptr);

    /// The delete question (Yes/No); true for Yes. Default: a message box.
    void SetQuestion(std::function<bool(const QString&)> ask) { ask_ = std::move(ask); }
    /// Runs each sub-dialog (default: modal); tests may script them.
    using FRunDialog = std::function<int(QDialog&)>;
    void SetDialogRunner(FRunDialog run) { run_ = std::move(run); }

    /// Empties the list and adds every library name, the first selected.
    void Refill();

private:
    void OpenEditor(int mode, bool withSelection);
    void DeleteSelected();
    void Upload();
    int Selected() const;

    CSonarkDoc& doc_;
    CInstrumentFlows* flows_;
    std::function<bool(const QString&)> ask_;
    FRunDialog run_;
    QListWidget* list_;
};

/// The command cmdCurves: reloads the library from the curve folder and runs the dialog.
void RunCurvesDialog(QWidget* parent, CSonarkDoc& doc, CInstrumentFlows* flows);
