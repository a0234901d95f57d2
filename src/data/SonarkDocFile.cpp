// The document's file side: reading and merging projects, atomic saves and
// the clipboard block.
#include <climits>
#include <new>

#include "base/ByteOrder.h"
#include "base/Text.h"
#include "data/ProjectFile.h"
#include "data/SonarkDoc.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/AtomicFile.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/RamStream.h"
#include "streamio/ZVArchive.h"

using namespace StreamIO;

namespace {

constexpr int kArchiveBuffer = 1024;
constexpr char16_t kClipStream[] = u"RAM:ClipRamStream";

}  // namespace

bool CSonarkDoc::ReadImage(const std::u16string& streamName, bool add, SProjectImage& image, NProjectRead what) const
{
    // An opened project replaces the working lists, so its GUIDs can clash
    // with nothing there; only an added project must avoid them.
    static const CSonarkData none;
    try {
        CZVArchive ar(streamName, CZVArchive::modeLoad, kArchiveBuffer);
        ReadProject(ar, add ? originalData_ : none, add ? objects_ : none, image, what);
        ar.Close();
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

void CSonarkDoc::MergeImage(SProjectImage& image)
{
    if (image.kind == pkExtended) dataVersion_ = ExtendedDataVersion();
    // Curves are placed before the objects join, so that an unsafe name can
    // be replaced by its stored name in the objects that use it.
    PlaceImageCurves(image);
    if (image.hasOriginal) MergeObjectList(originalData_, image.original);
    if (image.hasObjects) MergeObjectList(objects_, image.objects);
    curves_.ReadLocalCurves();
    RefreshStrengths();
    RebuildSummary();
}

bool CSonarkDoc::WriteFile(const std::u16string& path)
{
    // Opened with its values alone, the project holds no samples to write.
    if (path.empty() || valuesOnly_) return false;
    const SProjectSource source{&originalData_, &objects_, IsExtended(), &curves_.GetCurves(), nullptr, &extras_};
    bool written = false;
    int error = errNone;
    ui_.SetBusy(true);
    try {
        CAtomicFile file(path);
        CZVArchive ar(file.GetHandle(), CZVArchive::modeStore, kArchiveBuffer);
        WriteProject(ar, source);
        ar.Close();     // closing a written file puts it on disk
        file.Commit();  // only then does it replace the old file
        written = true;
    } catch (const CFileException& e) {
        written = false;
        error = e.GetError();
    }
    ui_.SetBusy(false);
    if (!written) {
        // Why, in the system's words, after the message.
        ui_.ShowMessage(Text::Format(Strings::Load(StringId::projectNotSaved), {path}) + u"\n" +
                            Text::FromUtf8(ErrorDescription(error)),
                        NMessageKind::Error);
        ChangeModified(true);
        return false;
    }
    ChangeModified(false);
    return true;
}

std::optional<std::vector<std::uint8_t>> CSonarkDoc::BuildClipboardBlock(const std::vector<bool>& selection) const
{
    const SProjectSource source{&originalData_, &objects_, IsExtended(), &curves_.GetCurves(), &selection};
    try {
        CRamStream stream(kClipStream, ioRead | ioWrite | ioCreateAlways);
        CZVArchive ar(stream.GetHandle(), CZVArchive::modeStore, kArchiveBuffer);
        WriteProject(ar, source);
        ar.Flush();
        const int length = stream.GetLength();
        std::vector<std::uint8_t> block(4 + static_cast<std::size_t>(length));
        ByteOrder::Put32(block.data(), static_cast<std::uint32_t>(length));
        stream.SetPosition(0);
        if (length > 0 && stream.Read(block.data() + 4, length) != length) return std::nullopt;
        return block;
    } catch (const CFileException&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

bool CSonarkDoc::PasteClipboardBlock(std::span<const std::uint8_t> block)
{
    SProjectImage image;
    bool read = false;
    if (block.size() >= 4) {
        const std::uint32_t length = ByteOrder::Get32(block.data());
        // The length comes from another program: it must lie inside the block.
        if (length <= block.size() - 4 && length <= static_cast<std::uint32_t>(INT_MAX)) {
            try {
                CRamStream stream(kClipStream, ioRead | ioWrite | ioCreateAlways);
                if (length > 0) stream.Write(block.data() + 4, static_cast<int>(length));
                CZVArchive ar(stream.GetHandle(), CZVArchive::modeLoad, kArchiveBuffer);
                ReadProject(ar, originalData_, objects_, image);
                read = true;
            } catch (const CFileException&) {
                read = false;
            }
        }
    }
    if (!read) {
        Message(StringId::clipboardNotReadable, NMessageKind::Error);
        return false;
    }
    const std::uint8_t sortMode = objects_.GetSortMode();
    image.hasOriginal = false;  // a block never replaces the downloaded data
    MergeImage(image);
    objects_.Sort(sortMode);
    ChangeModified(true);
    Notify({NDocChange::appended});
    Notify({NDocChange::rowsRebuilt});
    if (!image.curves.empty()) Notify({NDocChange::curvesChanged});
    return true;
}
