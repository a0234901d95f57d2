// In-place editing of cells without the read-only state.
#include "gui/grid/GridCtrl.h"
#include "gui/grid/GridEditor.h"

// Fixed rows and cells outside the grid are refused, and the column moves to its merge anchor so a
// merged range always edits through its first column. Read-only cells and hidden rows (height 0)
// are refused too. Any running edit ends first and keeps its text. The editor is made only once,
// as a child of the viewport, and its finished signal ends the edit.
bool CGridCtrl::EditCell(int row, int col, const QString& typed)
{
    if (row < fixedRows_ || row >= GetRowCount() || col < 0 || col >= GetColumnCount()) return false;
    col = MergeAnchor(row, col);
    if ((ItemState(row, col) & gsReadOnly) || RowHeight(row) == 0) return false;
    EndEdit(true);
    EnsureVisible(row, col);
    if (!editor_) {
        auto* editor = new CGridEditor(viewport());
        connect(editor, &CGridEditor::finished, this, &CGridCtrl::EndEdit);
        editor_ = editor;
    }
    editCell_ = {row, col};
    editor_->setFont(font());
    editor_->setGeometry(CellRect(row, col).adjusted(1, 1, -1, -1));
    editor_->setAccessibleName(ItemText(0, col));
    // With nothing typed, the cell's text shows fully selected, so the first key replaces it;
    // typed text starts the edit with that text instead.
    if (typed.isEmpty()) {
        editor_->setText(ItemText(row, col));
        editor_->selectAll();
    } else {
        editor_->setText(typed);
    }
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    return true;
}

bool CGridCtrl::IsEditing() const
{
    return editCell_.IsValid();
}

QLineEdit* CGridCtrl::Editor() const
{
    return IsEditing() ? editor_ : nullptr;
}

void CGridCtrl::EndEdit(bool keep)
{
    // editCell_ is cleared before the editor is hidden, so a second call made while this one runs
    // returns here at once.
    if (!IsEditing()) return;
    const SCellId cell = editCell_;
    editCell_ = {};
    const QString text = editor_->text();
    const bool hadFocus = editor_->hasFocus();
    editor_->hide();
    if (hadFocus) setFocus(Qt::OtherFocusReason);
    // The rows or columns may have shrunk while editing; a cell that is gone takes no text and is
    // not reported.
    if (!keep || cell.row >= GetRowCount() || cell.col >= GetColumnCount()) return;
    SetItemText(cell.row, cell.col, text);
    UpdateCell(cell.row, cell.col);
    Q_EMIT editEnded(cell.row, cell.col);
}
