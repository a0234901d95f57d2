// Copy in one running program, paste in another: both on a real X display
// (Xvfb, started here), the clipboard in between. The pasted project must
// hold every field of the copied objects; the text form is read back with
// xclip as any other program would.
#include <gtest/gtest.h>

#include <QMimeData>
#include <span>

#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "gui/pages/ObjectClipboard.h"
#include "session/Runtime.h"
#include "support/ImageTools.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "support/XvfbDisplay.h"

namespace {

using testsupport::ReadLine;
using testsupport::StartWithOutput;

std::string Golden(const char* name)
{
    return std::string(SONARK_TEST_DATA "/golden/") + name;
}

class ClipboardBetweenPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (display.Name().empty()) GTEST_SKIP() << "Xvfb could not start here: the clipboard between programs is not tested";
        if (::access("/usr/bin/xclip", X_OK) != 0) GTEST_SKIP() << "xclip is missing: the clipboard between programs is not tested";
    }
    void TearDown() override
    {
        if (copier > 0) testsupport::StopChild(copier);
        if (copierOut >= 0) ::close(copierOut);
    }

    /// The copying program holds the clipboard from here on.
    void StartCopier(const std::string& project)
    {
        std::tie(copier, copierOut) = StartWithOutput({SONARK_CLIPBOARD_PEER, "copy", project}, display.Env());
        ASSERT_GT(copier, 0);
        ASSERT_EQ(ReadLine(copierOut, 30000), "copied");
    }
    /// Runs the pasting program; its last line.
    std::string Paste(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv{SONARK_CLIPBOARD_PEER, "paste"};
        argv.insert(argv.end(), args.begin(), args.end());
        const auto [pid, out] = StartWithOutput(argv, display.Env());
        const std::string line = ReadLine(out, 30000);
        ::close(out);
        EXPECT_EQ(testsupport::WaitChild(pid, 30000), 0);
        return line;
    }
    std::string Xclip(const std::string& target)
    {
        return testsupport::RunTool({"/usr/bin/xclip", "-o", "-selection", "clipboard", "-t", target},
                                    {{"DISPLAY", display.Name()}})
            .out;
    }
    /// The project's objects as the clipboard block of all of them: every
    /// field of every object, in the project file's layout.
    std::vector<std::uint8_t> AllObjectsBlock(const CSonarkDoc& doc)
    {
        return doc.BuildClipboardBlock(std::vector<bool>(static_cast<std::size_t>(doc.Objects().GetCount()), true))
            .value_or(std::vector<std::uint8_t>{});
    }

    testsupport::XvfbDisplay display;
    CRuntime runtime{CRuntime::SOptions{}};
    testsupport::TempDir dir;
    testsupport::ScriptedUi ui;
    pid_t copier = -1;
    int copierOut = -1;
};

TEST_F(ClipboardBetweenPrograms, PastedObjectsKeepEveryFieldAndTheTextReadsAsTheExport)
{
    const std::string project = Golden("current_extended.zvl");
    StartCopier(project);

    CSonarkDoc source(dir.Path() / "source-curves", ui);
    ASSERT_TRUE(source.Open(Text::FromUtf8(project)));
    const int count = source.Objects().GetCount();
    ASSERT_GT(count, 1);

    // Another program sees both forms; the text is the export's, tabs for ";".
    const std::string targets = Xclip("TARGETS");
    EXPECT_NE(targets.find(ObjectClipboard::kMimeType), std::string::npos) << targets;
    const auto expected = ObjectClipboard::MakeMimeData(source, std::vector<bool>(static_cast<std::size_t>(count), true));
    ASSERT_TRUE(expected);
    const std::string text = Xclip("UTF8_STRING");
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text, expected->text().toStdString());
    EXPECT_EQ(text.find(';'), std::string::npos);
    // The block reaches another program byte for byte.
    const std::string block = Xclip(ObjectClipboard::kMimeType);
    const std::vector<std::uint8_t> built = AllObjectsBlock(source);
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.end()), built);

    const std::string out = (dir.Path() / "pasted.zvl").string();
    EXPECT_EQ(Paste({out}), "pasted " + std::to_string(count));
    CSonarkDoc pasted(dir.Path() / "pasted-curves", ui);
    ASSERT_TRUE(pasted.Open(Text::FromUtf8(out)));
    ASSERT_EQ(pasted.Objects().GetCount(), count);
    for (int k = 0; k < count; ++k) {
        EXPECT_EQ(pasted.Objects().At(k).objectId, source.Objects().At(k).objectId) << k;
        EXPECT_EQ(pasted.Objects().At(k).name, source.Objects().At(k).name) << k;
        EXPECT_EQ(pasted.Objects().At(k).waveform, source.Objects().At(k).waveform) << k;
        EXPECT_EQ(pasted.Objects().At(k).guid, source.Objects().At(k).guid) << k;
    }
    // Every field: the pasted project holds what the same block pasted here
    // gives (the list keeps the pasting project's sort order, so the source
    // itself differs in that byte).
    CSonarkDoc reference(dir.Path() / "reference-curves", ui);
    ASSERT_TRUE(reference.PasteClipboardBlock(AllObjectsBlock(source)));
    EXPECT_EQ(AllObjectsBlock(pasted), AllObjectsBlock(reference));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ClipboardBetweenPrograms, PastingBesideTheSameObjectsGivesFreshGuids)
{
    const std::string project = Golden("current_extended.zvl");
    StartCopier(project);
    CSonarkDoc source(dir.Path() / "source-curves", ui);
    ASSERT_TRUE(source.Open(Text::FromUtf8(project)));
    const int count = source.Objects().GetCount();

    const std::string out = (dir.Path() / "twice.zvl").string();
    EXPECT_EQ(Paste({out, project}), "pasted " + std::to_string(2 * count));
    CSonarkDoc pasted(dir.Path() / "pasted-curves", ui);
    ASSERT_TRUE(pasted.Open(Text::FromUtf8(out)));
    ASSERT_EQ(pasted.Objects().GetCount(), 2 * count);
    for (int a = 0; a < 2 * count; ++a)
        for (int b = a + 1; b < 2 * count; ++b)
            EXPECT_NE(pasted.Objects().At(a).guid, pasted.Objects().At(b).guid) << a << " " << b;
}

}  // namespace
