/*
 * Edits the density of one object in a small dialog. The constructor fills the edit from the given
 * density, or from the stored one when that is 0. accept reads the edit back and stores any
 * non-zero value. EditObjectDensity checks the index, runs the dialog and sets Density() on the
 * object.
 */
#include "gui/dialogs/calc/MatDensityDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "gui/dialogs/calc/CalculatorSettings.h"
#include "gui/kit/DialogButtons.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

CMatDensityDlg::CMatDensityDlg(ISettingsStore& settings, double density, QWidget* parent)
    : QDialog(parent), settings_(settings), density_(density)
{
    setWindowTitle(LoadString(StringId::densityCaption));
    NameWindow(this, kResourceId);
    // An object density of exactly 0 falls back to the stored value, which is itself 0 when
    // nothing is stored.
    if (density_ == 0.0) density_ = CalculatorSettings::ReadMaterialDensity(settings_);

    // Shown with one decimal, so OK without typing writes back the rounded value.
    edit_ = new QLineEdit(ToQString(Text::Format(u"%.1f", {density_})), this);
    NameControl(edit_, kDensityEdit, PlainLabel(LoadString(StringId::densityLabel)));
    auto* form = new QFormLayout;
    form->addRow(LoadString(StringId::densityLabel), edit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(MakeOkCancel(*this, StringId::dialogOk));
    edit_->selectAll();
    edit_->setFocus();
}

void CMatDensityDlg::accept()
{
    // Text that is no number gives 0. That is not stored in the settings, but it is still returned
    // by Density() and set on the object.
    density_ = Text::ToNumber(FromQString(edit_->text()));
    if (density_ != 0.0) CalculatorSettings::WriteMaterialDensity(settings_, density_);
    QDialog::accept();
}

bool EditObjectDensity(QWidget* parent, CSonarkDoc& doc, ISettingsStore& settings, int index)
{
    if (index < 0 || index >= doc.Objects().GetCount()) return false;
    CMatDensityDlg dialog(settings, doc.Objects().At(index).density, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    doc.SetDensity(index, dialog.Density());
    return true;
}
