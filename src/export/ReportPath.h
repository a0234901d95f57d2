#pragma once
// The report's file name: a PDF name always ends in ".pdf", and the name
// offered at first is the project's own, beside it.

#include <string>

class CSonarkDoc;

/// True when `path` names a PDF file: it ends in ".pdf" (any case) after a
/// name of at least one character.
bool IsReportPath(std::u16string_view path);

/// `path` with ".pdf" added when it does not end in it; empty stays empty.
std::u16string ReportPathWithSuffix(std::u16string path);

/// The name the save dialog offers: "<project> report.pdf" in the
/// project's folder, or "Sonarklink report.pdf" for an unsaved project.
std::u16string DefaultReportPath(const CSonarkDoc& doc);
