/*
 * Adds the shared OK and Cancel buttons to a dialog, names them as controls 1 and 2, and connects
 * them to the dialog's accept and reject.
 */
#include "gui/kit/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

constexpr int kOkId = 1;
constexpr int kCancelId = 2;

}  // namespace

QDialogButtonBox* MakeOkCancel(QDialog& dialog, int okTextId)
{
    auto* box = new QDialogButtonBox(&dialog);
    QPushButton* ok = box->addButton(LoadString(okTextId), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = box->addButton(LoadString(StringId::dialogCancel), QDialogButtonBox::RejectRole);
    // Each button takes its own text as its control name.
    NameControl(ok, kOkId, ok->text());
    NameControl(cancel, kCancelId, cancel->text());
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    // Connecting to the dialog's accept runs any override, such as a dialog that reads its fields
    // in accept.
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return box;
}
