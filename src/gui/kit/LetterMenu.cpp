/*
 * Gives menu entries without a mnemonic a first-letter key: keyPressEvent collects each entry's
 * letter through EntryLetter, and ChooseByLetter decides which entry to select and whether to
 * trigger it with a synthetic Return.
 */
#include "gui/kit/LetterMenu.h"

#include <QKeyEvent>

SLetterChoice ChooseByLetter(const std::vector<QChar>& keys, QChar letter, int current)
{
    const QChar wanted = letter.toLower();
    std::vector<int> matches;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i)
        if (!keys[i].isNull() && keys[i] == wanted) matches.push_back(i);
    if (matches.empty()) return {};
    if (matches.size() == 1) return {matches.front(), true};
    // Several matches cycle: keys {c, o, c} with current 0 give index 2, with current 2 they wrap
    // to 0, and with nothing selected (-1) they give 0.
    for (const int i : matches)
        if (i > current) return {i, false};
    return {matches.front(), false};
}

QChar EntryLetter(const QString& text)
{
    const QString label = text.section(QLatin1Char('\t'), 0, 0);
    // Stops one short of the end, so a trailing lone '&' marks nothing; "&&Save &As" gives 'a'.
    for (qsizetype i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != QLatin1Char('&')) continue;
        if (label[i + 1] != QLatin1Char('&')) return label[i + 1].toLower();
        ++i;  // "&&" is a plain ampersand
    }
    for (const QChar c : label)
        if (c.isLetterOrNumber()) return c.toLower();
    return {};
}

CLetterMenu::CLetterMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

void CLetterMenu::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Shift and keypad keys still count as plain; any other modifier, or a key that is not one
    // letter or digit, goes to QMenu.
    const bool plainKey = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    if (!plainKey || text.size() != 1 || !text[0].isLetterOrNumber()) {
        QMenu::keyPressEvent(event);
        return;
    }
    const QList<QAction*> entries = actions();
    std::vector<QChar> keys;
    for (QAction* a : entries) keys.push_back(a->isSeparator() || !a->isVisible() ? QChar() : EntryLetter(a->text()));
    const SLetterChoice choice = ChooseByLetter(keys, text[0], static_cast<int>(entries.indexOf(activeAction())));
    if (choice.index < 0) {
        QMenu::keyPressEvent(event);
        return;
    }
    setActiveAction(entries[choice.index]);
    if (choice.run) {
        // Return does what a click does: runs the entry, or opens its popup.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QMenu::keyPressEvent(&enter);
    }
}
