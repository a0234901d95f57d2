#pragma once
// The box for unexpected errors (ReportError) and the shell's plain message
// boxes, with every text - buttons included - from the string table.

#include <QMessageBox>
#include <QString>

#include <memory>

#include "gui/kit/AppShell.h"

/// What the report box of a kind shows.
struct SReportBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

/// Kind 0 information, 1 warning, 2 error (OK and Cancel each), 3 fatal and
/// any other kind error icon with OK alone; kinds 2 and 3 append string
/// 28551. Captions 28503, 28502, 28501, 28500.
SReportBox ReportBoxFor(NReportKind kind, const QString& text);

/// A message box (not shown) owned by `owner` (may be null).
std::unique_ptr<QMessageBox> MakeMessageBox(const SReportBox& box, QWidget* owner);

/// Shows a modal box and returns the button pressed (QMessageBox::StandardButton).
int ExecMessageBox(const SReportBox& box, QWidget* owner);

/// Message `textId` with the error icon and OK, captioned `captionId`.
SReportBox ErrorMessage(int textId, int captionId);
