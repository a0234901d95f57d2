#pragma once
// The graphic export of the object page: the grid draws itself, with the
// chosen objects shown (collapsed or expanded as the rows option says) and
// the others hidden, into pictures: one picture of all chosen objects one
// below the other under a single header row, one picture per object
// ("%s%d%s" beside the chosen name), or a picture on the clipboard.
//
// The one picture is drawn a band of rows at a time, each band's rows
// handed to the file's encoder at once, so that memory holds one band,
// not the picture. A band holds whole objects, each drawn clipped to its
// own rows: the same pixels as a picture of each object on its own. A
// picture past its format's limits or past what picture programs open is
// refused before anything is drawn.
//
// Afterwards, also after a failure, every row height, every object's
// expansion and the header row are as before; the selection and the
// document are not changed.
//
// User-interface thread only.

#include <QImage>
#include <QSize>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pictures/PictureFormat.h"
#include "pictures/PictureLimits.h"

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
/// The bytes of one band of the one picture, drawn before it is encoded.
inline constexpr int kBandBytes = 8 * 1024 * 1024;
/// The rows of a band of a picture `width` pixels wide (4 bytes a pixel):
/// as many as fit in kBandBytes, at least one. An object taller than that
/// gets a band of its own height.
int BandRows(int width);
/// Why a picture of `size` cannot go into one file of `format`: its size,
/// then the limit it passes; empty when it can.
QString RefusalText(Pictures::NPictureFormat format, QSize size);

}  // namespace GraphicExportRules

/// The run's messages; tests answer them, the default shows message boxes.
using FGraphicMessage = std::function<void(QWidget* parent, const QString& text)>;

class CGraphicExport {
public:
    CGraphicExport(CTabGrid& page, const CSonarkDoc& doc);
    ~CGraphicExport();
    void SetMessage(FGraphicMessage message) { message_ = std::move(message); }
    /// A picture for the clipboard target (the default puts it on the system clipboard); false: 1283.
    void SetClipboard(std::function<bool(const QImage&)> clipboard) { clipboard_ = std::move(clipboard); }

    /// The size of the one picture of `job` (any target); nothing is drawn.
    QSize OneFileSize(const SGraphicExport& job);
    /// Why the one-file target of `job` is refused (see RefusalText); empty
    /// when it is not, and for the other targets and when nothing is chosen.
    QString Refusal(const SGraphicExport& job);

    /// Runs the export; false when it stopped on a failure or a refusal (told).
    bool Run(const SGraphicExport& job);

private:
    struct SKept;
    struct SChoice;
    SChoice Choose(const SGraphicExport& job, SKept& kept, CExportProgress* progress);
    void Show(const std::vector<bool>& shown, const std::vector<bool>& expand);
    void Restore(const SKept& kept);
    bool RunOneFile(const SGraphicExport& job, const std::vector<int>& exported, CExportProgress& progress);
    bool RunSeparateFiles(const SGraphicExport& job, const std::vector<int>& exported, CExportProgress& progress);
    void Tell(int textId, const QString& path = {});

    CTabGrid& page_;
    const CSonarkDoc& doc_;
    FGraphicMessage message_;
    std::function<bool(const QImage&)> clipboard_;
};
