#pragma once
// CGridCellDetailGripper: the first cell of an object's main row. Besides
// its text (the object id) it shows the expand arrow (image 0 while the
// detail row is collapsed, 1 while expanded) and the summary icon (2 while
// the object is in the summary, 3 while not). A click on the arrow or the
// icon flips the flag; the page then reads the flags and acts.

#include "gui/grid/GridCellMultiBmp.h"

class CGridCellDetailGripper : public CGridCellMultiBmp {
public:
    /// Image indexes of the gripper's pictures.
    enum NImage { imgCollapsed = 0, imgExpanded = 1, imgInSummary = 2, imgNotInSummary = 3 };

    CGridCellDetailGripper();

    void OnClick(const SCellMouse& mouse) override;

    void SetCollapsed(bool collapsed);
    bool IsCollapsed() const { return collapsed_; }
    void SetInSummary(bool inSummary);
    bool IsInSummary() const { return inSummary_; }

private:
    bool collapsed_ = true;
    bool inSummary_ = true;
};
