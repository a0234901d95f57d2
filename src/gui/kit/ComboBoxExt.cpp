/*
 * A combo box limited to its list: the editable line edit shows the choice but is read-only, and
 * an event filter on it turns a mouse press into opening the list.
 */
#include "gui/kit/ComboBoxExt.h"

#include <QEvent>
#include <QLineEdit>

CComboBoxExt::CComboBoxExt(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setReadOnly(true);
    lineEdit()->installEventFilter(this);
}

QLineEdit* CComboBoxExt::EditPart() const
{
    return lineEdit();
}

bool CComboBoxExt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress && isEnabled()) {
        showPopup();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}
