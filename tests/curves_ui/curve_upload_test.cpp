// The upload dialog against the virtual instrument: the slots read when it
// opens, an upload into slot 3, Delete All, and the slots read back from
// the instrument; with a Lab it closes at once.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <QSignalSpy>

#include <map>
#include <utility>

#include "base/Text.h"
#include "curves/CurveSlot.h"
#include "curves_ui/CurveDialogFixture.h"
#include "device/PortScope.h"
#include "device/lab/SonarkLabDevice.h"
#include "device/lab/SonarkSettings.h"
#include "gui/dialogs/curves/CustomCurvesUploadDlg.h"
#include "gui/kit/QtUiQueue.h"
#include "resources/StringIds.h"
#include "session/DirectWizard.h"
#include "session/InstrumentAccess.h"
#include "session/Session.h"
#include "support/Screenshot.h"
#include "support/SimProcess.h"

namespace {

using curvetest::Control;
using Dlg = CCustomCurvesUploadDlg;

// The test's port number; the port scope maps it to the simulator's pseudo-terminal.
constexpr int kPort = 12;
// Generous: a bound for a stuck test, not a measure of speed.
constexpr int kWaitMs = 60000;

// Members are built in declaration order, so the queue exists before the session, and flows refers
// to the finished session.
class CurveUploadTest : public curvetest::CurveDialogFixture {
protected:
    // Must run before the dialog is created. It starts the simulator, maps the port to its
    // terminal and points the session's instrument at a wizard that connects directly to that
    // port.
    void Start(const std::vector<std::string>& options)
    {
        sim = std::make_unique<testsupport::SimProcess>(options);
        ports = std::make_unique<devicetest::PortScope>(std::map<int, std::string>{{kPort, sim->PtyPath()}});
        wizard.port = kPort;
        session.Instrument().SetWizard(&wizard);
    }

    /// The five slots as the instrument holds them, read through the session.
    std::vector<TConvCurve> InstrumentSlots()
    {
        // Borrows the instrument in the background and reads its settings record. A failed read
        // yields nullopt, which the check below reports.
        auto read = sessiontest::Borrowed<std::optional<TSonarkSettings>>(
            session.Instrument(), false, [](Device::CSonarkLabDevice& lab) -> std::optional<TSonarkSettings> {
                TSonarkSettings record;
                if (!lab.ReadSettings(record)) return std::nullopt;
                return record;
            });
        read.Start();
        EXPECT_TRUE(QTest::qWaitFor([&read] { return read.IsDone(); }, kWaitMs));
        const auto record = read.Result();
        EXPECT_TRUE(record && *record);
        std::vector<TConvCurve> slots;
        if (!record || !*record) return slots;
        // std::as_const selects the const CurveSlot overload.
        for (int i = 0; i < 5; ++i) slots.push_back(SlotToCurve(std::as_const(**record).CurveSlot(i)));
        return slots;
    }

    // Polls until the dialog's background work ends, giving up after kWaitMs.
    bool WaitIdle(const Dlg& d) { return QTest::qWaitFor([&] { return !d.IsBusy(); }, kWaitMs); }

    std::unique_ptr<testsupport::SimProcess> sim;
    std::unique_ptr<devicetest::PortScope> ports;
    devicetest::DirectWizard wizard;
    CQtUiQueue queue;
    CSession session{doc, ui, queue};
    CInstrumentFlows& flows = session.Flows();
};

TEST_F(CurveUploadTest, UploadsIntoOneSlotAndDeletesAllReadingTheSlotsBack)
{
    StoreThree();
    Start({"--objects", "0"});
    Dlg d(doc, flows);
    // Each finished read of the instrument's slots emits slotsRead; the count marks the open read,
    // the read after upload and the read after Delete All.
    QSignalSpy reads(&d, &Dlg::slotsRead);
    d.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads.count() == 1; }, kWaitMs));
    EXPECT_FALSE(d.IsBusy());
    const std::vector<TConvCurve> before = InstrumentSlots();
    for (int i = 0; i < kCurveSlots; ++i) {
        const TConvCurve& slot = before[std::size_t(i)];
        // An empty slot shows "[Empty]"; any other slot shows its curve name.
        EXPECT_EQ(d.SlotText(i), slot.type == ctNone ? QStringLiteral("[Empty]") : QString::fromStdU16String(slot.name)) << i;
    }
    // Every list holds the library (with what the instrument brought), the first chosen.
    auto* list3 = Control<QComboBox>(d, Dlg::kLists[2]);
    EXPECT_EQ(list3->count(), int(doc.Curves().GetCurves().size()));
    EXPECT_EQ(list3->currentIndex(), 0);

    list3->setCurrentIndex(Index(u"Sonreb"));
    ASSERT_TRUE(Control<QPushButton>(d, Dlg::kUploadButtons[2])->isEnabled());
    // Uploading makes the dialog busy until the slots are read back, which is the second signal.
    Control<QPushButton>(d, Dlg::kUploadButtons[2])->click();
    EXPECT_TRUE(d.IsBusy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads.count() == 2; }, kWaitMs))
        << d.IsBusy() << " " << ui.messages.size() << " " << (ui.messages.empty() ? std::string() : Text::ToUtf8(ui.messages.back()));
    EXPECT_EQ(d.SlotText(2), QStringLiteral("Sonreb"));
    testsupport::SaveScreenshot(d, QStringLiteral("curve_upload"));
    const std::vector<TConvCurve> uploaded = InstrumentSlots();
    EXPECT_EQ(uploaded[2].name, u"Sonreb");
    EXPECT_EQ(uploaded[2].type, ctSonReb);
    EXPECT_EQ(uploaded[2].vMin, 3000u);
    EXPECT_EQ(uploaded[2].vMax, 5000u);
    EXPECT_NEAR(uploaded[2].coef[1], 2.446, 1e-6);
    // The slots not uploaded to keep their earlier contents.
    for (int i : {0, 1, 3, 4}) {
        EXPECT_EQ(uploaded[std::size_t(i)].name, before[std::size_t(i)].name) << i;
        EXPECT_EQ(uploaded[std::size_t(i)].type, before[std::size_t(i)].type) << i;
    }

    // Delete All empties every slot on the instrument, reads them back, and reports no messages.
    Control<QPushButton>(d, Dlg::kDeleteAll)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads.count() == 3; }, kWaitMs));
    for (int i = 0; i < kCurveSlots; ++i) EXPECT_EQ(d.SlotText(i), QStringLiteral("[Empty]")) << i;
    for (const TConvCurve& slot : InstrumentSlots()) EXPECT_EQ(slot.type, ctNone);
    EXPECT_TRUE(ui.messages.empty());
    d.reject();
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(CurveUploadTest, ClosesAtOnceWithALab)
{
    // The lab model is refused: the dialog tells the user and closes itself rejected once shown.
    Start({"--model", "lab", "--objects", "0"});
    Dlg d(doc, flows);
    QSignalSpy finished(&d, &QDialog::finished);
    d.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, kWaitMs));
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(Told(StringId::labPlusOnly));
    EXPECT_FALSE(d.isVisible());
}

}  // namespace
