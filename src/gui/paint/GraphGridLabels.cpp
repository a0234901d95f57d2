#include "gui/paint/GraphGridLabels.h"

// By default a label stays as the axis format made it.
void IGraphGridLabels::TopLabel(const CGraphGrid&, double, std::u16string&) {}
void IGraphGridLabels::BottomLabel(const CGraphGrid&, double, std::u16string&) {}
void IGraphGridLabels::LeftLabel(const CGraphGrid&, double, std::u16string&) {}
void IGraphGridLabels::RightLabel(const CGraphGrid&, double, std::u16string&) {}
