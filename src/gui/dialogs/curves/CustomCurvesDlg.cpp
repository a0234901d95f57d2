/*
 * Lists the library's curve names and wires each button to a sub-dialog or action. The delete
 * question (ask_) and the sub-dialog runner (run_) are std::function members. They default to a
 * message box and to exec, and their setters can replace both. After every sub-dialog or delete,
 * Refill rebuilds the list from the document, so the selection returns to the first row.
 */
#include "gui/dialogs/curves/CustomCurvesDlg.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/SonarkDoc.h"
#include "gui/dialogs/curves/CustomCurveEditDlg.h"
#include "gui/dialogs/curves/CustomCurvesUploadDlg.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

CCustomCurvesDlg::CCustomCurvesDlg(CSonarkDoc& doc, CInstrumentFlows* flows, QWidget* parent)
    : QDialog(parent), doc_(doc), flows_(flows)
{
    setWindowTitle(LoadString(StringId::curvesCaption));
    NameWindow(this, kResourceId);
    ask_ = [this](const QString& text) {
        // Deleting a curve cannot be undone: Enter answers No.
        return QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    run_ = [](QDialog& dialog) { return dialog.exec(); };

    list_ = new QListWidget(this);
    NameControl(list_, kList, LoadString(StringId::curvesCaption));
    list_->setMinimumSize(220, 220);

    auto* buttons = new QVBoxLayout;
    // Shared by all buttons: auto-default is off, so Enter presses no button on its own.
    auto add = [this, buttons](int id, int textId, auto handler) {
        auto* b = new QPushButton(LoadString(textId), this);
        NameControl(b, id, b->text());
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    add(kView, StringId::curvesView, [this] { OpenEditor(int(NCurveEditMode::view), true); });
    add(kEdit, StringId::curvesEdit, [this] { OpenEditor(int(NCurveEditMode::edit), true); });
    add(kCreate, StringId::curvesCreate, [this] { OpenEditor(int(NCurveEditMode::create), false); });
    add(kCopy, StringId::curvesCopy, [this] { OpenEditor(int(NCurveEditMode::create), true); });
    add(kDelete, StringId::curvesDelete, [this] { DeleteSelected(); });
    QPushButton* upload = add(kUpload, StringId::curvesUpload, [this] { Upload(); });
    // Without flows there is no instrument to write to, so Upload stays disabled.
    upload->setEnabled(flows_ != nullptr);
    buttons->addStretch(1);
    add(kDone, StringId::curvesDone, [this] { accept(); });

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    // Filling the list at construction selects the first curve, if there is one.
    Refill();
}

void CCustomCurvesDlg::Refill()
{
    list_->clear();
    for (const TConvCurve& c : doc_.Curves().GetCurves()) list_->addItem(ToQString(c.name));
    // An empty library leaves no current row, and Selected then returns -1.
    if (list_->count() > 0) list_->setCurrentRow(0);
}

int CCustomCurvesDlg::Selected() const
{
    // The current item must also be selected; a current but deselected item counts as no
    // selection.
    return list_->currentItem() && list_->currentItem()->isSelected() ? list_->currentRow() : -1;
}

void CCustomCurvesDlg::OpenEditor(int mode, bool withSelection)
{
    const int index = withSelection ? Selected() : -1;
    // View and Edit need a curve; a copy of nothing is a new curve.
    if (index < 0 && mode != int(NCurveEditMode::create)) return;
    // Run modally through run_; the list is refilled once the editor has closed.
    CCustomCurveEditDlg editor(doc_, index, static_cast<NCurveEditMode>(mode), this);
    run_(editor);
    Refill();
}

void CCustomCurvesDlg::DeleteSelected()
{
    // With an empty list, the question is not asked.
    if (list_->count() == 0) return;
    if (!ask_(LoadString(StringId::deleteCurveQuestion))) return;
    // The question comes before the selection check, so a Yes with nothing selected deletes
    // nothing but still refills the list.
    if (const int index = Selected(); index >= 0) doc_.DeleteCurve(index);
    Refill();
}

void CCustomCurvesDlg::Upload()
{
    // Guards direct calls; the button is already disabled when flows_ is null.
    if (!flows_) return;
    CCustomCurvesUploadDlg upload(doc_, *flows_, this);
    run_(upload);
    Refill();
}

void RunCurvesDialog(QWidget* parent, CSonarkDoc& doc, CInstrumentFlows* flows)
{
    // Reloaded first, so the dialog shows the library as it is on disk.
    doc.ReloadCurves();
    CCustomCurvesDlg dialog(doc, flows, parent);
    dialog.exec();
}
