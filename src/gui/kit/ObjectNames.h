#pragma once
// Names that tests and screen readers find widgets by: a window or dialog
// is "d<resource id>", a control "c<control id>", a menu or toolbar action
// "cmd<command id>". The accessible name is the visible label without its
// mnemonic marker.

#include <QString>

class QAction;
class QWidget;

/// "d<id>" on a top-level window or dialog; its accessible name is its title.
void NameWindow(QWidget* window, int resourceId);
/// "c<id>" on a control; `label` (the text beside it, or its own) becomes its accessible name.
void NameControl(QWidget* control, int controlId, const QString& label = {});
/// "cmd<id>" on an action.
void NameAction(QAction* action, int commandId);
/// A label text without its mnemonic ampersands and without a tab part
/// ("&Print\tCtrl+P" gives "Print").
QString PlainLabel(const QString& text);
