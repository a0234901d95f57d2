#pragma once
// The texts of a printed grid page, built anew for every print: the maker,
// what is printed, the program's version, the document's name and the
// user's date and time formats.

#include "gui/grid/GridPrinter.h"

class CSonarkDoc;
class ISettingsStore;

TPrintHeaderFooter MakePrintTexts(const CSonarkDoc& doc, const ISettingsStore& settings);
