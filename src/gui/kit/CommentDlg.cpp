/*
 * Edits a comment that is stored with carriage-return line-feed pairs. The text is changed to
 * plain line feeds for the edit, and accept changes the edit's text back, also turning Unicode
 * line and paragraph separators into breaks, and stores the result in text_.
 */
#include "gui/kit/CommentDlg.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include "gui/kit/DialogButtons.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

CCommentDlg::CCommentDlg(const QString& text, QWidget* parent) : QDialog(parent), text_(text)
{
    setWindowTitle(LoadString(StringId::commentCaption));
    NameWindow(this, kResourceId);
    edit_ = new QPlainTextEdit(ToEditText(text), this);
    edit_->setTabChangesFocus(true);  // Tab leaves for the buttons; Enter stays a new line
    NameControl(edit_, kCommentEdit, windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_, 1);
    layout->addWidget(MakeOkCancel(*this, StringId::dialogOk));
    resize(420, 260);

    edit_->moveCursor(QTextCursor::End);
    edit_->ensureCursorVisible();
    edit_->setFocus();
}

QString CCommentDlg::ToEditText(const QString& comment)
{
    QString text = comment;
    // Pairs are replaced first; replacing lone carriage returns first would turn each pair into
    // two line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString CCommentDlg::ToComment(const QString& edited)
{
    QString text = ToEditText(edited);
    // Shift+Enter puts a line separator into the edit.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // This runs last, after normalising, so existing pairs are not doubled: "a\r\nb\rc" becomes
    // "a\r\nb\r\nc".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void CCommentDlg::accept()
{
    text_ = ToComment(edit_->toPlainText());
    QDialog::accept();
}
