#pragma once
// The label callback of a plot frame: each label's text, after the axis
// format and unit, passes through the operation of its side, which may
// change it (a name instead of a number, an empty text to hide one). The
// frame asks while it lays out and again while it draws, so the same value
// must give the same text each time. Called on the painter's thread.

#include <string>

class CGraphGrid;

class IGraphGridLabels {
public:
    virtual ~IGraphGridLabels() = default;
    virtual void TopLabel(const CGraphGrid& grid, double value, std::u16string& text);
    virtual void BottomLabel(const CGraphGrid& grid, double value, std::u16string& text);
    virtual void LeftLabel(const CGraphGrid& grid, double value, std::u16string& text);
    virtual void RightLabel(const CGraphGrid& grid, double value, std::u16string& text);
};
