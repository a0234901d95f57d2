#pragma once
// A small popup menu of choices at a screen point, for the grid's
// right-click actions (measurement types, length and strength units).
// Each entry's action is named "cmd<text id>".

#include <QPoint>
#include <optional>
#include <vector>

class QWidget;

struct SChoice {
    int textId;  // string id of the entry's text
    int value;   // what choosing it gives
};

/// Shows the popup over `parent` at `globalPos`; the chosen value, or
/// nullopt when the menu was closed without a choice.
std::optional<int> ChoosePopup(QWidget* parent, QPoint globalPos, const std::vector<SChoice>& choices);
