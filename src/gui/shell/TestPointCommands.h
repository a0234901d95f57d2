#pragma once
// The survey's test point commands of the object page (Edit > Test points,
// and the test point columns' right click): the layout helper over the
// objects chosen in the grid, and the import and export of "id,element,x,y"
// files (TestPointCsv.h; the export's folder is remembered for both). The
// main frame plugs them in once, after it made the page; questions and
// messages go through `ui`.

class CSonarkDoc;
class CTabGrid;
class IAppShell;
class IDocumentUi;

void InstallTestPointCommands(CTabGrid& page, CSonarkDoc& doc, IDocumentUi& ui, IAppShell& shell);
