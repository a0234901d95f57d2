#pragma once
// CLogo: control 135, the maker's logo at the end of the toolbar. A hand
// cursor over it, the tool tip and status prompt from its string ("prompt"
// line break "tip"), and a click that asks for the home page (clicked).

#include <QAbstractButton>

class CLogo : public QAbstractButton {
    Q_OBJECT
public:
    explicit CLogo(QWidget* parent);

    QSize sizeHint() const override;
    /// Texts again after a change of language.
    void Retranslate();

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The two parts of a "prompt\ntip" string: first the status prompt, then the tool tip.
std::pair<QString, QString> SplitPromptAndTip(const QString& text);
