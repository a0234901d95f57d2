// A pasted clipboard block on arbitrary bytes: the 32-bit length prefix
// (which another program wrote) and the project data after it. A block
// whose prefix does not lie inside it, or whose data is damaged, changes
// nothing; one that pastes gives a block of its own that pastes again into
// an empty project with the same objects.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FuzzRam.h"
#include "ScratchFolder.h"
#include "base/ByteOrder.h"
#include "data/DocumentUi.h"
#include "data/SonarkDoc.h"

namespace {

// Answers nothing and shows nothing.
class CQuietUi : public IDocumentUi {
public:
    int AskYesNoCancel(const std::u16string&) override { return ynNo; }
    void ShowMessage(const std::u16string&, NMessageKind) override {}
    int AskSynchronize(int, int) override { return answerCancel; }
    std::optional<std::u16string> AskOpenPath() override { return std::nullopt; }
    std::optional<std::u16string> AskSavePath(const std::u16string&) override { return std::nullopt; }
};

// The curve folder, emptied before every document.
const fuzz::CScratchFolder scratch("sonark-fuzz-clipboard-");

std::filesystem::path CurveFolder()
{
    return scratch.Fresh("ConvCurves");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartStreamsOnce();
    CQuietUi ui;
    CSonarkDoc doc(CurveFolder(), ui);
    const std::span<const std::uint8_t> block(data, size);
    const bool pasted = doc.PasteClipboardBlock(block);
    const bool prefixInside = size >= 4 && ByteOrder::Get32(data) <= size - 4;
    if (pasted && !prefixInside) std::abort();
    if (!pasted) {
        if (doc.Objects().GetCount() != 0 || doc.IsModified()) std::abort();
        return 0;
    }

    const int count = doc.Objects().GetCount();
    const auto again = doc.BuildClipboardBlock(std::vector<bool>(static_cast<std::size_t>(count), true));
    if (!again) std::abort();
    CSonarkDoc copy(CurveFolder(), ui);
    if (!copy.PasteClipboardBlock(*again) || copy.Objects().GetCount() != count) std::abort();
    return 0;
}
