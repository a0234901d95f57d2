// The instrument flows against the virtual instrument: download in replace
// and append mode with the synchronize answers, the curve slots of a Lab+,
// failures, delete all, the counter reset, and the data-structure flow that
// must never delete the instrument's objects unless they were saved.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "base/Text.h"
#include "device/protocol/Trace.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "session/FlowsFixture.h"

namespace {

using FlowsTest = sessiontest::FlowsFixture;

// A replacing download fills both the objects and the original data with the four objects. It
// leaves the project modified and unsaved, and it sets the clock and runs the structure check as
// part of the same flow.
TEST_F(FlowsTest, DownloadReplacesTheProjectAndRunsTheCheck)
{
    Start({"--model", "lab", "--objects", "4", "--samples", "64"});
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);
    EXPECT_EQ(doc.Objects().GetCount(), 4);
    EXPECT_EQ(doc.OriginalData().GetCount(), 4);
    EXPECT_TRUE(doc.IsModified());
    // With the Lab model the downloaded data carries no data version.
    EXPECT_EQ(doc.GetDataVersion(), CVersion());
    EXPECT_TRUE(flows.IsClockSet());
    EXPECT_TRUE(flows.IsStructureChecked());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(progress.shown, (std::vector<bool>{true, false}));
    ASSERT_GE(progress.positions.size(), 2u);
    // Progress starts at 50 per mille and ends at 1000 on success.
    EXPECT_EQ(progress.positions.front(), 50);
    EXPECT_EQ(progress.positions.back(), 1000);
}

TEST_F(FlowsTest, DownloadFromALabPlusTakesTheCurvesAndTheExtendedVersion)
{
    // With no --model given, the download yields 2.0.0 data in the extended format, together with
    // the curve slots.
    Start({"--objects", "3", "--samples", "64"});
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);
    EXPECT_EQ(doc.Objects().GetCount(), 3);
    EXPECT_EQ(doc.GetDataVersion(), CVersion(2, 0, 0, 0));
    EXPECT_TRUE(doc.IsExtended());
    EXPECT_FALSE(doc.Curves().GetCurves().empty());
}

TEST_F(FlowsTest, ReplaceModeAsksToSaveAModifiedProjectAndCancelStops)
{
    Start({"--model", "lab", "--objects", "2", "--samples", "16"});
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);
    // The first download left the project modified, so the replacing download asks to save it.
    // Cancel ends the flow and keeps the two objects already there.
    ui.yesNoCancel = {ynCancel};
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::cancelled);
    EXPECT_EQ(ui.questions.back(), Strings::Load(StringId::saveChangesQuestion));
    EXPECT_EQ(doc.Objects().GetCount(), 2);
}

// One synchronize answer, the flow result it leads to, and the object count afterwards.
struct SAppendCase {
    const char* name;
    int answer;
    NFlowResult result;
    int objectsAfter;
};

class AppendTest : public FlowsTest, public ::testing::WithParamInterface<SAppendCase> {};

TEST_P(AppendTest, AppendAsksHowToSynchronize)
{
    Start({"--model", "lab", "--objects", "5", "--samples", "16"});
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);
    // The single queued answer goes to the one synchronize question the append asks.
    ui.synchronize = {GetParam().answer};
    EXPECT_EQ(Run(flows.Download(true)), GetParam().result);
    // The question is asked exactly once, with the pair 5 and 0.
    EXPECT_EQ(ui.syncAsked, (std::vector<std::pair<int, int>>{{5, 0}}));
    EXPECT_EQ(doc.Objects().GetCount(), GetParam().objectsAfter);
}

// All appends the five instrument objects again, giving 10. NewOnly finds none that are new, so 5
// remain. Cancel stops the flow and keeps the 5.
INSTANTIATE_TEST_SUITE_P(Answers, AppendTest,
                         ::testing::Values(SAppendCase{"All", answerAll, NFlowResult::done, 10},
                                           SAppendCase{"NewOnly", answerNewOnly, NFlowResult::done, 5},
                                           SAppendCase{"Cancel", answerCancel, NFlowResult::cancelled, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowsTest, FailedObjectDownloadIsReportedAlsoWhenTheCurvesArrive)
{
    // With this refusal the objects fail while the curve slots still arrive. Only the download
    // failure is told.
    Start({"--objects", "3", "--fault-refuse", "17=0xF5"});
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::failed);
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{Strings::Load(StringId::downloadFailed)});
    EXPECT_FALSE(doc.Curves().GetCurves().empty());  // the slots were read and kept
    EXPECT_EQ(doc.Objects().GetCount(), 0);
}

TEST_F(FlowsTest, FailedCurveDownloadFailsTheDownload)
{
    Start({"--objects", "3", "--fault-refuse", "12=0xF5"});
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::failed);
    // When the slots' own read fails, two messages are told in order: the slot failure first, then
    // the download failure.
    EXPECT_EQ(ui.messages, (std::vector<std::u16string>{Strings::Load(StringId::slotsReadFailed),
                                                        Strings::Load(StringId::downloadFailed)}));
}

TEST_F(FlowsTest, AnEmptyInstrumentIsReported)
{
    Start({"--model", "lab", "--objects", "0"});
    // An empty instrument is its own result, told with a single message.
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::noObjects);
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{Strings::Load(StringId::noObjectsOnInstrument)});
}

// Nothing arrived from an empty instrument: the open project stays as it
// is, edits and all, and no save question comes.
TEST_F(FlowsTest, AnEmptyInstrumentLeavesTheOpenProjectAndAsksNothing)
{
    Start({"--model", "lab", "--objects", "0"});
    // A saved project is opened and then edited, so the test can check that a download with
    // nothing to bring neither asks to save nor replaces it.
    ASSERT_TRUE(doc.Open(Text::FromUtf8(SONARK_TEST_DATA "/golden/basic.zvl")));
    const int objects = doc.Objects().GetCount();
    ASSERT_GT(objects, 0);
    doc.SetName(0, u"edited");
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::noObjects);
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{Strings::Load(StringId::noObjectsOnInstrument)});
    EXPECT_EQ(doc.Objects().GetCount(), objects);
    EXPECT_TRUE(doc.IsModified());
}

// A cable pulled during the download is told once, with its cause; the
// project and the instrument's data are unchanged, the instrument is let
// go (no connection is shown) and nothing more is asked of it.
TEST_F(FlowsTest, APulledCableIsToldOnceAndTheInstrumentLetGo)
{
    Start({"--model", "labplus", "--objects", "6", "--samples", "3000", "--pace"});
    // The first download fills the project. The edit that follows makes it modified, so a
    // replacing download would have to ask a save question.
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);
    doc.SetName(0, u"edited");
    ui.messages.clear();
    auto download = flows.Download(false);
    download.Start();
    // Positions are cleared so that the wait below counts only this download's progress.
    progress.positions.clear();
    loop.RunUntil([this] { return progress.positions.size() > 2; });  // the objects are under way
    // The simulator goes away mid-transfer, as a pulled cable would.
    sim->Stop();
    loop.RunUntil([&download] { return download.IsDone(); });
    EXPECT_EQ(download.Result(), NFlowResult::failed);
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{Strings::Load(StringId::downloadInstrumentGone)});
    EXPECT_TRUE(ui.questions.empty()) << "nothing replaces the project: no save question";
    // The six objects and the edit are those of the first download; the failed one replaced
    // nothing.
    EXPECT_EQ(doc.Objects().GetCount(), 6);
    EXPECT_EQ(doc.Objects().At(0).name, u"edited");
    EXPECT_FALSE(instrument.IsConnected());
}

// A reply larger than one download takes is named as such, with the limit.
TEST_F(FlowsTest, AReplyLargerThanADownloadTakesNamesTheLimit)
{
    // About 1.9 MB of objects and 1 MB of filler: past the 2.2 MB.
    Start({"--model", "lab", "--objects", "120", "--samples", "8000", "--fault-oversized", "17=1000000"});
    // The capacity is cast to int to fill the message's number.
    const int limit = static_cast<int>(Device::kDownloadCapacity);
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::failed);
    // The one message is formatted with the capacity as its number.
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{Text::Format(Strings::Load(StringId::downloadTooLarge), {limit})});
}

// Told the cause, the user puts the cable back and tries again: the
// download then runs to its end.
TEST_F(FlowsTest, APulledCableOffersToTryAgain)
{
    Start({"--model", "lab", "--objects", "6", "--samples", "3000", "--pace"});
    auto download = flows.Download(false);
    download.Start();
    loop.RunUntil([this] { return progress.positions.size() > 2; });  // the objects are under way
    // One retry offer is queued and accepted.
    ui.retries = {true};
    // Runs just before the retry: a new simulator with small objects stands in for the cable put
    // back.
    ui.beforeRetry = [this] {
        ports.reset();  // one table at a time: the old one's end clears the new one
        Start({"--model", "lab", "--objects", "6", "--samples", "16"});
    };
    sim->Stop();
    loop.RunUntil([&download] { return download.IsDone(); });
    EXPECT_EQ(download.Result(), NFlowResult::done);
    // The cause comes once, as the retry offer's text. It is not also shown as a message.
    EXPECT_EQ(ui.retryOffers, std::vector<std::u16string>{Strings::Load(StringId::downloadInstrumentGone)});
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(doc.Objects().GetCount(), 6);
}

TEST_F(FlowsTest, WithoutAnInstrumentNothingHappens)
{
    // Port 0 leaves the wizard finding no instrument, so every flow below gets notConnected.
    wizard.port = 0;
    instrument.SetWizard(&wizard);
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::notConnected);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Run(flows.DeleteAll()), NFlowResult::notConnected);
    EXPECT_EQ(Run(flows.ResetCounter()), NFlowResult::notConnected);
    // The download tells nothing, while DeleteAll and ResetCounter each tell notConnected. That
    // makes two messages in all.
    EXPECT_EQ(ui.messages, (std::vector<std::u16string>{Strings::Load(StringId::notConnected),
                                                        Strings::Load(StringId::notConnected)}));
    EXPECT_FALSE(flows.IsClockSet());
}

TEST_F(FlowsTest, DeleteAllAsksAndDeletes)
{
    Start({"--model", "lab", "--objects", "3", "--samples", "16"});
    // No leaves the instrument's three objects in place, and the flow ends as cancelled.
    ui.yesNoCancel = {ynNo};
    EXPECT_EQ(Run(flows.DeleteAll()), NFlowResult::cancelled);
    EXPECT_EQ(ui.questions, std::vector<std::u16string>{Strings::Load(StringId::deleteAllQuestion)});
    EXPECT_EQ(InstrumentObjects(), 3);
    ui.yesNoCancel = {ynYes};
    EXPECT_EQ(Run(flows.DeleteAll()), NFlowResult::done);
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{Strings::Load(StringId::deleteAllDone)});
    EXPECT_EQ(InstrumentObjects(), 0);
    // Deleting also sets the instrument's clock.
    EXPECT_TRUE(flows.IsClockSet());
}

TEST_F(FlowsTest, ARefusedDeleteIsReported)
{
    // The refusal makes the delete exchange fail after Yes, and the flow tells it once.
    Start({"--model", "lab", "--objects", "3", "--fault-refuse", "16=0xF5"});
    ui.yesNoCancel = {ynYes};
    EXPECT_EQ(Run(flows.DeleteAll()), NFlowResult::failed);
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{Strings::Load(StringId::deleteAllFailed)});
}

TEST_F(FlowsTest, CounterResetSetsTheInstrumentCounterToOne)
{
    Start({"--objects", "6", "--samples", "16"});
    // The simulator starts with its counter above 1, so the reset's effect can be seen.
    ASSERT_GT(InstrumentCounter(), 1u);
    ui.yesNoCancel = {ynCancel};
    EXPECT_EQ(Run(flows.ResetCounter()), NFlowResult::cancelled);
    EXPECT_GT(InstrumentCounter(), 1u);
    ui.yesNoCancel = {ynYes};
    EXPECT_EQ(Run(flows.ResetCounter()), NFlowResult::done);
    // After Yes the counter reads 1. The flow also marks the counter as reset and runs the
    // structure check.
    EXPECT_EQ(InstrumentCounter(), 1u);
    EXPECT_TRUE(instrument.IsCounterReset());
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{Strings::Load(StringId::resetCounterDone)});
    EXPECT_TRUE(flows.IsStructureChecked());
}

TEST_F(FlowsTest, ARefusedSettingsWriteFailsTheReset)
{
    // When the settings write is refused, the reset fails and the counter is not marked as reset.
    Start({"--model", "lab", "--objects", "1", "--fault-refuse", "13=0xF2"});
    ui.yesNoCancel = {ynYes};
    EXPECT_EQ(Run(flows.ResetCounter()), NFlowResult::failed);
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{Strings::Load(StringId::resetCounterFailed)});
    EXPECT_FALSE(instrument.IsCounterReset());
}

// --- data-structure flow ---------------------------------------------------------

TEST_F(FlowsTest, ChangedStructureWithSaveCancelledTwiceDeletesNothing)
{
    Start({"--objects", "3", "--samples", "16", "--structure", "0x21,0x22"});
    // Two cancelled save dialogs: the one after the structure change, and the one after the
    // save-or-lose warning.
    ui.savePaths = {std::nullopt, std::nullopt};
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::done);
    EXPECT_EQ(ui.messages, (std::vector<std::u16string>{Strings::Load(StringId::structureChanged),
                                                        Strings::Load(StringId::saveOrLoseWarning)}));
    EXPECT_EQ(ui.saveInitialNames.size(), 2u);
    EXPECT_FALSE(flows.StructureFlowDeleted());
    // Without a save, the instrument keeps all three objects.
    EXPECT_EQ(InstrumentObjects(), 3);
}

// The structure flow's own download asks to save a modified project once,
// when its objects arrived; unsaved, the instrument keeps its objects.
TEST_F(FlowsTest, ChangedStructureAsksToSaveTheOpenProjectOnce)
{
    Start({"--objects", "3", "--samples", "16", "--structure", "0x21,0x22"});
    ASSERT_TRUE(doc.Open(Text::FromUtf8(SONARK_TEST_DATA "/golden/basic.zvl")));
    doc.SetName(0, u"edited");
    ui.yesNoCancel = {ynYes, ynNo};  // reset the counter; the edits need not be saved
    ui.savePaths = {std::nullopt, std::nullopt};
    EXPECT_EQ(Run(flows.ResetCounter()), NFlowResult::done);
    // Only two questions come, in this order: the reset's confirmation, then one save question for
    // the edited project.
    EXPECT_EQ(ui.questions, (std::vector<std::u16string>{Strings::Load(StringId::resetCounterQuestion),
                                                         Strings::Load(StringId::saveChangesQuestion)}));
    EXPECT_EQ(doc.Objects().GetCount(), 3) << "the instrument's objects replaced the project";
    EXPECT_FALSE(flows.StructureFlowDeleted());
    EXPECT_EQ(InstrumentObjects(), 3);
}

TEST_F(FlowsTest, ChangedStructureDeletesOnlyAfterTheProjectWasSaved)
{
    Start({"--objects", "3", "--samples", "16", "--structure", "0x21,0x22"});
    const std::u16string path = dir.File("saved.zvl");
    // The first save dialog is cancelled and the second saves to `path`. Only after that save does
    // the flow delete.
    ui.savePaths = {std::nullopt, path};
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::done);
    EXPECT_EQ(ui.messages, (std::vector<std::u16string>{Strings::Load(StringId::structureChanged),
                                                        Strings::Load(StringId::saveOrLoseWarning),
                                                        Strings::Load(StringId::deleteAllDone)}));
    EXPECT_TRUE(ui.questions.empty());  // deleting asks nothing here
    EXPECT_TRUE(flows.StructureFlowDeleted());
    EXPECT_EQ(InstrumentObjects(), 0);

    // A fresh document reads the saved file back from disk, which shows the three objects really
    // were written before the delete.
    CSonarkDoc reread(dir.Path() / "curves", ui);
    ASSERT_TRUE(reread.Open(path));
    EXPECT_EQ(reread.Objects().GetCount(), 3);
}

TEST_F(FlowsTest, ChangedStructureWhileTheObjectsWereNotTakenDeletesNothing)
{
    Start({"--objects", "3", "--samples", "16", "--structure2", "0x21,0x20"});
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);  // flags 10: the structure flow runs here
    // The first download's flow saved nothing (no path given) and deleted nothing.
    EXPECT_EQ(InstrumentObjects(), 3);
    ui.messages.clear();
    ui.saveInitialNames.clear();
    ASSERT_EQ(Run(flows.Disconnect(false)), NFlowResult::done);  // the next check runs again
    ui.synchronize = {answerCancel};
    // The append is cancelled at its synchronize question. The structure change is still told, but
    // no save dialog comes and nothing is deleted.
    EXPECT_EQ(Run(flows.Download(true)), NFlowResult::cancelled);
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{Strings::Load(StringId::structureChanged)});
    EXPECT_TRUE(ui.saveInitialNames.empty());
    EXPECT_EQ(InstrumentObjects(), 3);
}

// An empty instrument has nothing to keep or to lose: the flow neither asks
// to save (which would write an empty project) nor deletes.
TEST_F(FlowsTest, ChangedStructureOnAnEmptyInstrumentSavesAndDeletesNothing)
{
    Start({"--objects", "0", "--structure", "0x21,0x22"});
    const std::u16string path = dir.File("existing.zvl");
    // Paths are queued for any save dialog, yet none opens: the file is never created.
    ui.savePaths = {path, path};
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::noObjects);
    // The empty instrument is told first, then the structure change.
    EXPECT_EQ(ui.messages, (std::vector<std::u16string>{Strings::Load(StringId::noObjectsOnInstrument),
                                                        Strings::Load(StringId::structureChanged)}));
    EXPECT_TRUE(ui.saveInitialNames.empty());
    EXPECT_FALSE(std::filesystem::exists(Text::ToUtf8(path)));
    EXPECT_FALSE(flows.StructureFlowDeleted());

    ui.messages.clear();
    ui.yesNoCancel = {ynYes};
    EXPECT_EQ(Run(flows.ResetCounter()), NFlowResult::done);  // the flow downloads by itself here
    // Disconnecting makes the next reset run the structure check again on a fresh connection.
    ASSERT_EQ(Run(flows.Disconnect(false)), NFlowResult::done);
    ui.yesNoCancel = {ynYes};
    EXPECT_EQ(Run(flows.ResetCounter()), NFlowResult::done);
    EXPECT_TRUE(ui.saveInitialNames.empty());
    EXPECT_FALSE(std::filesystem::exists(Text::ToUtf8(path)));
    // The second reset also saves nothing and deletes nothing.
    EXPECT_FALSE(flows.StructureFlowDeleted());
}

TEST_F(FlowsTest, CounterResetDownloadsSavesAndDeletesOnAChangedStructure)
{
    Start({"--objects", "4", "--samples", "16", "--structure", "0x22,0x21"});
    const std::u16string path = dir.File("before-reset.zvl");
    ui.yesNoCancel = {ynYes};
    ui.savePaths = {path};
    EXPECT_EQ(Run(flows.ResetCounter()), NFlowResult::done);
    EXPECT_EQ(doc.Objects().GetCount(), 4);
    EXPECT_EQ(doc.GetPath(), path);
    EXPECT_TRUE(std::filesystem::exists(Text::ToUtf8(path)));
    EXPECT_TRUE(flows.StructureFlowDeleted());
    EXPECT_EQ(InstrumentObjects(), 0);
    EXPECT_EQ(InstrumentCounter(), 1u);
}

TEST_F(FlowsTest, AnInstrumentWithoutStructureAnswerIsNotJudged)
{
    // With the structure query refused, the instrument is never judged: no message, and the check
    // does not count as done.
    Start({"--model", "lab", "--objects", "2", "--samples", "16", "--structure2", "0x10,0x11",
           "--fault-refuse", "23=0xF1"});
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::done);
    EXPECT_FALSE(flows.IsStructureChecked());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FlowsTest, AReconnectionRepeatsTheStructureCheck)
{
    Start({"--model", "lab", "--objects", "2", "--samples", "16", "--structure", "0x10,0x11"});
    // Spare cancelled save dialogs for each time the structure flow may ask.
    ui.savePaths = {std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    ui.synchronize = {answerAll};
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);
    ASSERT_EQ(Run(flows.Download(true)), NFlowResult::done);
    EXPECT_EQ(Count(StringId::structureChanged), 1);  // checked once per connection
    ASSERT_EQ(Run(flows.Disconnect(false)), NFlowResult::done);
    ui.synchronize = {answerAll};
    ASSERT_EQ(Run(flows.Download(true)), NFlowResult::done);
    // After the disconnect, the next connection's check tells the change again.
    EXPECT_EQ(Count(StringId::structureChanged), 2);
    // The download after the reconnection clears the reconnected state.
    EXPECT_FALSE(instrument.IsReconnected());
}

// An instrument the wizard connected gets one firmware check, for what the
// instrument's worker read of it: after the user's choice the
// user-interface thread says no word to the instrument, it only starts
// the check.
TEST_F(FlowsTest, AWizardConnectStartsOneFirmwareCheckForWhatTheWorkerRead)
{
    // A check that is never running and whose Stop does nothing, so the connection has nothing to
    // wait for.
    struct SIdleCheck : IFirmwareCheck {
        void Stop() override {}
        bool IsRunning() const override { return false; }
    };
    // The wizard identifies its choice itself; what follows it is watched.
    struct SWatchedWizard : devicetest::DirectWizard {
        // `chosen` is set only after the base wizard has returned. Any trace counted after that
        // comes from what follows the user's choice.
        std::optional<SWizardResult> Run(const std::u16string& key, const std::u16string& caption, int type) override
        {
            auto result = devicetest::DirectWizard::Run(key, caption, type);
            chosen = true;
            return result;
        }
        std::atomic<bool> chosen{false};
    } watched;
    Start({"--model", "labplus", "--firmware", "2.3.0", "--objects", "2"});
    watched.port = wizard.port;
    instrument.SetWizard(&watched);
    const std::thread::id uiThread = std::this_thread::get_id();
    std::atomic<int> uiExchanges{0};
    // The sink counts an exchange only once the wizard has chosen, and only when it runs on the
    // user-interface thread.
    Device::SetTraceSink([&](std::u16string_view, Device::NTraceDirection, std::span<const std::uint8_t>) {
        if (watched.chosen && std::this_thread::get_id() == uiThread) ++uiExchanges;
    });
    std::vector<Update::SFirmwareTarget> targets;
    // The factory must be called on the user-interface thread. It records each target it is given.
    instrument.SetFirmwareCheckFactory([&](const Update::SFirmwareTarget& target) {
        EXPECT_EQ(std::this_thread::get_id(), uiThread);
        targets.push_back(target);
        return std::make_unique<SIdleCheck>();
    });
    const bool connected = Run(instrument.Connect());
    // The sink is cleared before the asserts, so the later download is not counted.
    Device::SetTraceSink(nullptr);
    ASSERT_TRUE(connected);
    EXPECT_EQ(uiExchanges, 0);
    ASSERT_EQ(targets.size(), 1u);
    // The target holds what the worker read from the simulated Lab+: its type code, its name and
    // its one firmware component at 2.3.0.
    EXPECT_EQ(targets[0].typeCode, u"09020001");
    EXPECT_EQ(targets[0].deviceName, u"Sonark Lab+");
    ASSERT_EQ(targets[0].components.size(), 1u);
    EXPECT_EQ(targets[0].components[0].version, CVersion(2, 3, 0, 0));

    // A download on the instrument already held starts no new check.
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);
    EXPECT_EQ(targets.size(), 1u) << "the instrument kept: no second check";
}

}  // namespace
