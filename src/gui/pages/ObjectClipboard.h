#pragma once
// Copy and paste of measurement objects through the system clipboard. One
// QMimeData carries the document's length-prefixed block under the private
// type and the text form of the same objects (the text export's clipboard
// text, ";" already turned into tabs), so that another running copy of the
// program takes the objects whole and a spreadsheet takes the text.
//
// User-interface thread only.

#include <QString>
#include <memory>
#include <vector>

class CGridCtrl;
class CSonarkDoc;
class QClipboard;
class QMimeData;

namespace ObjectClipboard {

/// The private type of the object block.
inline constexpr char kMimeType[] = "application/x-sonarklink-objects";

/// One flag per object: object k counts as chosen when its main row (2k+1)
/// or its detail row (2k+2) is selected.
std::vector<bool> ChosenObjects(const CGridCtrl& grid, int objectCount);

/// The block and the text of the chosen objects in one QMimeData; null
/// when the block could not be built.
std::unique_ptr<QMimeData> MakeMimeData(const CSonarkDoc& doc, const std::vector<bool>& chosen);

/// Copies the objects chosen in `grid`; false when nothing was placed.
bool Copy(const CSonarkDoc& doc, const CGridCtrl& grid, QClipboard& clipboard);

/// Whether `data` holds an object block.
bool Offers(const QMimeData* data);

/// Appends the objects of the block in `data` (nothing happens when it
/// holds none); false when the block is damaged (the document has told
/// the user and changed nothing).
bool Paste(CSonarkDoc& doc, const QMimeData* data);

}  // namespace ObjectClipboard
