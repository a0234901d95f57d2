/*
 * Lets the user pick a conversion curve by name from a combo box that lists every curve the
 * document holds. ChooseConvCurve runs the dialog and looks the chosen name up in the document.
 * accept copies the combo's text into name_ only when an entry is selected.
 */
#include "gui/dialogs/curves/ChangeConvCurveDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "data/SonarkDoc.h"
#include "gui/kit/DialogButtons.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

CChangeConvCurveDlg::CChangeConvCurveDlg(const CSonarkDoc& doc, std::u16string name, QWidget* parent)
    : QDialog(parent), name_(std::move(name))
{
    setWindowTitle(LoadString(StringId::changeCurveCaption));
    NameWindow(this, kResourceId);
    list_ = new QComboBox(this);
    NameControl(list_, kCurveList, PlainLabel(LoadString(StringId::curveLabel)));
    list_->setMinimumWidth(200);
    for (const TConvCurve& c : doc.Curves().GetCurves()) list_->addItem(ToQString(c.name));
    // Qt matches case-insensitively unless MatchCaseSensitive is set. With an empty list, found
    // stays -1 and nothing is selected.
    int found = list_->findText(ToQString(name_), Qt::MatchStartsWith);
    if (found < 0 && list_->count() > 0) found = 0;
    list_->setCurrentIndex(found);

    auto* form = new QFormLayout;
    form->addRow(LoadString(StringId::curveLabel), list_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(MakeOkCancel(*this, StringId::dialogOk));
}

void CChangeConvCurveDlg::accept()
{
    // The index is -1 only for an empty list; name_ then keeps the given name, and that name is
    // what FindCurve is asked for.
    if (list_->currentIndex() >= 0) name_ = FromQString(list_->currentText());
    QDialog::accept();
}

std::optional<TConvCurve> ChooseConvCurve(QWidget* parent, const CSonarkDoc& doc, const TConvCurve& current)
{
    CChangeConvCurveDlg dialog(doc, current.name, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return doc.FindCurve(dialog.Name());
}
