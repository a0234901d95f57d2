#pragma once
// CCommentDlg: an object's comment, several lines; Enter starts a new line.
// The comment keeps its line breaks as CR LF.

#include <QDialog>

class QPlainTextEdit;

class CCommentDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1062;
    static constexpr int kCommentEdit = 1035;

    /// Shows `text` with the caret after its last character.
    explicit CCommentDlg(const QString& text, QWidget* parent = nullptr);

    /// After OK the edited comment, else the one given; lines end in CR LF.
    const QString& Text() const { return text_; }

    /// The comment as the edit shows it: CR LF (or a lone CR) becomes LF.
    static QString ToEditText(const QString& comment);
    /// The edit's text as a comment: each line break becomes CR LF.
    static QString ToComment(const QString& edited);

    void accept() override;

private:
    QString text_;
    QPlainTextEdit* edit_;
};
