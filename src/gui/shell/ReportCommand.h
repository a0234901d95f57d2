#pragma once
// "Export report (PDF)...": the report dialog (the title block kept with the
// project, the summary pages, the waveforms), the save dialog (in the
// exports' folder, see CFileDialogFolders, offering the project's name),
// then the report written with the progress window, a failure told in a
// message box. The waveforms are those of the objects chosen in the grid.
// User-interface thread only.

#include <vector>

class CSonarkDoc;
class ISettingsStore;
class QWidget;

/// Asks for the file and writes the report; `chosen` holds one flag per
/// object (missing ones count as not chosen). True when a report was written.
bool ExportReport(QWidget* parent, CSonarkDoc& doc, const std::vector<bool>& chosen, ISettingsStore& settings);
