/*
 * Builds one list of the gripper's four pictures and hands it to every gripper. Each gripper keeps
 * only its own hidden bits on top of that list. Clicks flip which picture of each pair shows, and
 * the setters keep the flags and pictures in step.
 */
#include "gui/grid/GridCellDetailGripper.h"

namespace {

constexpr double kArrowX = 5;
constexpr double kSummaryX = 30;
constexpr double kTop = 1;

MULTIBMPINFO Entry(int id, double x, bool hidden)
{
    MULTIBMPINFO e;
    e.id = id;
    e.x = x;
    e.y = kTop;
    e.anchorLeft = e.anchorTop = true;
    e.hidden = hidden;
    return e;
}

// The four entries every gripper shows, made once: collapsed and in the summary.
std::shared_ptr<const std::vector<MULTIBMPINFO>> GripperEntries()
{
    using G = CGridCellDetailGripper;
    // Built on the first call and returned to every later caller, so all grippers share one vector
    // until one of them adds an entry.
    static const auto entries = std::make_shared<const std::vector<MULTIBMPINFO>>(std::vector<MULTIBMPINFO>{
        Entry(G::imgCollapsed, kArrowX, false),
        Entry(G::imgExpanded, kArrowX, true),
        Entry(G::imgInSummary, kSummaryX, false),
        Entry(G::imgNotInSummary, kSummaryX, true),
    });
    return entries;
}

}  // namespace

CGridCellDetailGripper::CGridCellDetailGripper()
{
    ShareEntries(GripperEntries());
}

void CGridCellDetailGripper::SetCollapsed(bool collapsed)
{
    collapsed_ = collapsed;
    // The two pictures of a pair are always set opposite, so exactly one of them shows.
    SetHidden(imgCollapsed, !collapsed);
    SetHidden(imgExpanded, collapsed);
}

void CGridCellDetailGripper::SetInSummary(bool inSummary)
{
    inSummary_ = inSummary;
    SetHidden(imgInSummary, !inSummary);
    SetHidden(imgNotInSummary, inSummary);
}

void CGridCellDetailGripper::OnClick(const SCellMouse& mouse)
{
    // The base records the id under the click; a click on no picture gives -1, falls to default
    // and changes nothing.
    CGridCellMultiBmp::OnClick(mouse);
    switch (LastHit()) {
    case imgCollapsed:
    // A click on the expanded arrow collapses, and one on the collapsed arrow expands.
    case imgExpanded: SetCollapsed(LastHit() == imgExpanded); break;
    case imgInSummary:
    case imgNotInSummary: SetInSummary(LastHit() == imgNotInSummary); break;
    default: break;
    }
}
