// The whole road of a download as a user takes it: the menu command, the
// device selection wizard searching the port table on the device thread
// (Next, then Finish on the instrument found), the transfer, and the
// objects in the project with its name in the window title.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWizard>

#include "FrameFixture.h"
#include "data/SonarkDoc.h"
#include "gui/dialogs/wizard/DevSelectSheet.h"

namespace {

using apptest::kWaitMs;

// The wizard once it is shown (it runs modally from inside the flow).
QWizard* ShownWizard()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wizard = qobject_cast<QWizard*>(w); wizard && wizard->isVisible()) return wizard;
    return nullptr;
}

class ProgramDownloadTest : public apptest::FrameFixture {};

TEST_F(ProgramDownloadTest, MenuWizardAndTransferBringTheObjectsIntoTheProject)
{
    StartSim({"--objects", "5", "--samples", "64"});
    MakeFrame();
    frame->SetConnectWizard(std::make_unique<CDevSelectSheet>(frame.get(), shell.settings));
    bool finished = false;
    QPointer<QWizard> seen;
    // The user's part, played while the wizard runs: Next starts the search,
    // Finish takes the instrument it found.
    QTimer::singleShot(0, frame.get(), [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return (seen = ShownWizard()) != nullptr; }, kWaitMs));
        EXPECT_EQ(seen->objectName(), QStringLiteral("d143"));
        QTest::mouseClick(seen->button(QWizard::NextButton), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen->button(QWizard::FinishButton)->isEnabled(); }, kWaitMs));
        QTest::mouseClick(seen->button(QWizard::FinishButton), Qt::LeftButton);
        finished = true;
    });
    Trigger(cmdDownload);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, kWaitMs));
    ASSERT_TRUE(WaitForFlow());
    EXPECT_EQ(frame->Document().Objects().GetCount(), 5);
    EXPECT_EQ(apptest::ShownTitle(*frame), QStringLiteral("Zelvar Sonarklink - Unnamed*"));  // not saved yet
    EXPECT_TRUE(Action(cmdDisconnect)->isEnabled());  // connected now
}

}  // namespace
