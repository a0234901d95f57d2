#pragma once
// The OK and Cancel buttons every small dialog ends with.

class QDialog;
class QDialogButtonBox;

/// Adds OK (control 1, text `okTextId`, the default button) and Cancel
/// (control 2) to `dialog`, wired to accept and reject. The box belongs to
/// the dialog; the caller places it in the layout.
QDialogButtonBox* MakeOkCancel(QDialog& dialog, int okTextId);
