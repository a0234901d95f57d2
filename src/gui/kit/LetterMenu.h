#pragma once
// CLetterMenu: a menu whose entries are also reached by their first letter
// when their text marks no mnemonic ("Close project" by C), as a user of
// menus expects: a letter that one entry answers to runs it (or opens its
// popup); a letter that several answer to moves to the next of them. The
// entries keep their texts exactly.

#include <QMenu>
#include <vector>

/// What a letter does in a menu: the entry to select, and whether to run it.
struct SLetterChoice {
    int index = -1;  // -1: no entry answers to the letter
    bool run = false;
};

/// `keys` holds the letter each entry answers to (its mnemonic, else its
/// first letter; 0 for separators), lower case; `current` is the selected
/// entry (-1: none).
SLetterChoice ChooseByLetter(const std::vector<QChar>& keys, QChar letter, int current);

/// The letter an entry answers to: its mnemonic, else the first letter or
/// digit of its text; 0 when there is none.
QChar EntryLetter(const QString& text);

class CLetterMenu : public QMenu {
    Q_OBJECT
public:
    CLetterMenu(const QString& title, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
