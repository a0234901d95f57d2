// The desktop program's "FastLink" setting decides the link of its
// transfers: on (the default) they run at the fastest rate the instrument
// takes and come back to 115200, off they stay at 115200.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QStatusBar>

#include "app/FrameFixture.h"
#include "data/SonarkDoc.h"
#include "gui/kit/ProgressWindow.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "session/FastLink.h"
#include "support/RateLog.h"
#include "support/Screenshot.h"

namespace {

using apptest::FrameFixture;
using apptest::kWaitMs;

struct SSettingCase {
    const char* name;
    const char16_t* fastLink;  // null: not set
    std::vector<int> rates;    // the instrument's rates during a download
};

class FrameFastLinkTest : public FrameFixture, public ::testing::WithParamInterface<SSettingCase> {};

TEST_P(FrameFastLinkTest, DownloadFollowsTheSetting)
{
    const auto log = dir.Path() / "rates";
    if (GetParam().fastLink) shell.settings.WriteString("FastLink", GetParam().fastLink);
    StartSim({"--model", "lab", "--objects", "3", "--samples", "64", "--strict-baud", "--rate-log", log.string()});
    MakeFrame();
    Trigger(cmdDownload);
    ASSERT_TRUE(WaitForFlow());
    EXPECT_EQ(frame->Document().Objects().GetCount(), 3);
    EXPECT_EQ(testsupport::ReadRateLog(log), GetParam().rates);
}

INSTANTIATE_TEST_SUITE_P(Setting, FrameFastLinkTest,
                         ::testing::Values(SSettingCase{"Default", nullptr, {200000, 115200}},
                                           SSettingCase{"On", u"1", {200000, 115200}},
                                           SSettingCase{"Off", u"0", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The setting is read when each flow starts: switched off after a download
// (as the settings dialog's OK stores it), the next one stays at 115200.
TEST_F(FrameFixture, TheNextDownloadFollowsAChangedSetting)
{
    const auto log = dir.Path() / "rates";
    StartSim({"--model", "lab", "--objects", "3", "--samples", "64", "--strict-baud", "--rate-log", log.string()});
    MakeFrame();
    Trigger(cmdDownload);
    ASSERT_TRUE(WaitForFlow());
    EXPECT_EQ(testsupport::ReadRateLog(log), (std::vector<int>{200000, 115200}));
    WriteFastLinkSetting(shell.settings, false);
    frame->Document().SetModified(false);
    Trigger(cmdDownload);
    ASSERT_TRUE(WaitForFlow());
    EXPECT_EQ(frame->Document().Objects().GetCount(), 3);
    EXPECT_EQ(testsupport::ReadRateLog(log), (std::vector<int>{200000, 115200}));
}

// Cancel in the progress window during a long transfer at the fast link:
// the window goes and the frame is free at once while the instrument still
// sends. The next command (letting the instrument go) waits for the link,
// saying so in the status bar, and then finds the instrument at 115200.
TEST_F(FrameFixture, ACancelledFastDownloadGivesControlBackAtOnce)
{
    const auto log = dir.Path() / "rates";
    StartSim({"--model", "lab", "--objects", "20", "--samples", "3000", "--pace", "--strict-baud", "--rate-log",
              log.string()});
    MakeFrame();
    Trigger(cmdDownload);
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame->ProgressWindow().Position() > 200; }, kWaitMs));
    auto* cancel = frame->ProgressWindow().findChild<QPushButton*>(QStringLiteral("c2"));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(WaitForFlow());
    EXPECT_FALSE(frame->ProgressWindow().isVisible());
    EXPECT_EQ(frame->Document().Objects().GetCount(), 0);
    EXPECT_EQ(testsupport::ReadRateLog(log), std::vector<int>{200000}) << "the reply is still coming";

    Trigger(cmdDisconnect);
    EXPECT_EQ(frame->statusBar()->currentMessage(), LoadString(StringId::waitingForInstrument));
    testsupport::SaveScreenshot(*frame, QStringLiteral("main_frame_waiting_for_the_link"));
    ASSERT_TRUE(WaitForFlow());
    EXPECT_EQ(testsupport::ReadRateLog(log), (std::vector<int>{200000, 115200}));
    EXPECT_FALSE(frame->Session().Instrument().IsConnected());
}

}  // namespace
