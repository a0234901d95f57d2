#pragma once
// ISheetPage: what a page of the tab sheet does with the main frame's
// commands that the sheet forwards to the active page.

class ISheetPage {
public:
    virtual ~ISheetPage() = default;
    /// The page's part of command `commandId`'s enable rule.
    virtual bool IsCommandEnabled(int commandId) const = 0;
    /// Carries the command out (only called when enabled).
    virtual void RunCommand(int commandId) = 0;
};
