#pragma once
// The graphic export of the object page: the grid draws itself, with the
// chosen objects shown (collapsed or expanded as the rows option says) and
// the others hidden, into pictures: one picture of all chosen objects one
// below the other under a single header row, one picture per object
// ("%s%d%s" beside the chosen name), or a picture on the clipboard.
// Afterwards, also after a failure, every row height, every object's
// expansion and the header row are as before; the selection and the
// document are not changed.
//
// User-interface thread only.

#include <QImage>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pictures/PictureFormat.h"

class CExportProgress;
class CSonarkDoc;
class CTabGrid;
class QWidget;

enum class NGraphicRows { headersOnly = 0, asIs = 1, headersAndDetails = 2 };
enum class NGraphicTarget { oneFile = 5, separateFiles = 6, clipboard = 7 };

struct SGraphicExport {
    NGraphicRows rows = NGraphicRows::headersAndDetails;
    NGraphicTarget target = NGraphicTarget::oneFile;
    bool all = false;
    Pictures::NPictureFormat format = Pictures::NPictureFormat::png;
    std::u16string path;
};

namespace GraphicExportRules {

/// Whether an exported object shows its detail row.
bool Expands(NGraphicRows rows, bool wasExpanded);
/// The m-th file (from 1) of the separate-files target: "%s%d%s" around the last four characters.
std::u16string SeparatePath(const std::u16string& path, int m);
/// Copies `part` (same width) into `whole` from row `top`; false when the widths differ or it does not fit.
bool Append(QImage& whole, const QImage& part, int top);

}  // namespace GraphicExportRules

/// The run's messages; tests answer them, the default shows message boxes.
using FGraphicMessage = std::function<void(QWidget* parent, const QString& text)>;

class CGraphicExport {
public:
    CGraphicExport(CTabGrid& page, const CSonarkDoc& doc);
    void SetMessage(FGraphicMessage message) { message_ = std::move(message); }
    /// A picture for the clipboard target (the default puts it on the system clipboard); false: 1283.
    void SetClipboard(std::function<bool(const QImage&)> clipboard) { clipboard_ = std::move(clipboard); }

    /// Runs the export; false when it stopped on a failure (told).
    bool Run(const SGraphicExport& job);

private:
    struct SKept;
    void Show(const std::vector<bool>& shown, const std::vector<bool>& expand);
    void Restore(const SKept& kept);
    bool RunFiles(const SGraphicExport& job, const std::vector<int>& exported, const std::vector<bool>& expand,
                  CExportProgress& progress);
    void Tell(int textId, const QString& path = {});

    CTabGrid& page_;
    const CSonarkDoc& doc_;
    FGraphicMessage message_;
    std::function<bool(const QImage&)> clipboard_;
};
