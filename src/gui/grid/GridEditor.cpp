/*
 * A line edit for editing a cell in place that reports how the edit ends through finished. Enter,
 * Return, Tab and Backtab commit, Escape discards, and losing the focus while visible commits.
 */
#include "gui/grid/GridEditor.h"

#include <QFocusEvent>
#include <QKeyEvent>

CGridEditor::CGridEditor(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    hide();
}

void CGridEditor::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    // These keys end the edit here and never reach QLineEdit, so Tab does not move the focus on
    // its own.
    case Qt::Key_Backtab: Q_EMIT finished(true); return;
    case Qt::Key_Escape: Q_EMIT finished(false); return;
    default: QLineEdit::keyPressEvent(event);
    }
}

void CGridEditor::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The edit's own context menu takes the focus for a moment only.
    if (event->reason() != Qt::PopupFocusReason && isVisible()) Q_EMIT finished(true);
}
