#pragma once
// The text export run from the desktop program: the core's export with a
// progress window, the failure messages (one file: a message and the end;
// separate files: Abort / Retry / Ignore) and, for the clipboard target,
// the text placed on the system clipboard.
//
// User-interface thread only.

#include <functional>
#include <string>

#include "export/CsvExport.h"

class CSonarkData;
class QWidget;

/// Answers of the messages (tests script them); the defaults show message boxes.
struct SCsvRunQuestions {
    std::function<void(QWidget*, const std::u16string&)> fileFailed;
    std::function<int(QWidget*, const std::u16string&)> askFileFailed;  // ffAbort, ffRetry or ffIgnore
};

/// Runs `job`; false when it stopped on a failure.
bool RunCsvExportWithProgress(QWidget* parent, const CSonarkData& list, const SCsvExport& job,
                              const SCsvRunQuestions& questions = {});
