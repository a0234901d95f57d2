#pragma once
// The object page's commands that live outside the page: copy and paste
// through the system clipboard, the text and graphic exports and printing.
// The main frame plugs them in once, after it made the page.

class CSonarkDoc;
class CTabGrid;
class IAppShell;

void InstallObjectPageCommands(CTabGrid& page, CSonarkDoc& doc, IAppShell& shell);
