#pragma once
// The surroundings a document and the desktop program's pages need in a
// benchmark: questions answered without asking, messages on stderr, settings
// in memory.

#include <cstdio>
#include <optional>
#include <string>

#include "base/Text.h"
#include "data/DocumentUi.h"
#include "gui/kit/DateTimeFormats.h"
#include "support/QuietShell.h"

namespace bench {

class CBenchUi : public IDocumentUi {
public:
    int AskYesNoCancel(const std::u16string&) override { return ynNo; }
    void ShowMessage(const std::u16string& text, NMessageKind) override
    {
        std::fprintf(stderr, "message: %s\n", Text::ToUtf8(text).c_str());
    }
    int AskSynchronize(int, int) override { return answerAll; }
    std::optional<std::u16string> AskOpenPath() override { return std::nullopt; }
    std::optional<std::u16string> AskSavePath(const std::u16string&) override { return std::nullopt; }
};

/// Shows time stamps as the desktop program does (its first date and time
/// formats), not through the tests' Qt format strings.
class CBenchShell : public testsupport::CQuietShell {
public:
    QString FormatDateTime(qint64 seconds) const override
    {
        return FormatWithPictures(seconds, DatePicture(0), TimePicture(0));
    }
};

}  // namespace bench
