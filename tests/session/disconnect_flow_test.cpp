// Letting the instrument go through a flow: the goodbye runs on the worker,
// the instrument drops the driver, and the next connection is a new one
// (the clock is set again).
#include <gtest/gtest.h>

#include "session/FlowsFixture.h"

namespace {

using DisconnectFlowTest = sessiontest::FlowsFixture;

TEST_F(DisconnectFlowTest, LetsTheInstrumentGoAndTheNextConnectionCountsAsNew)
{
    Start({"--objects", "2", "--samples", "16"});
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);
    ASSERT_TRUE(instrument.IsConnected());
    ASSERT_EQ(wizard.runs, 1);

    EXPECT_EQ(Run(flows.Disconnect(true)), NFlowResult::done);
    EXPECT_FALSE(instrument.IsConnected());
    EXPECT_TRUE(instrument.IsReconnected());
    EXPECT_FALSE(flows.IsBusy());

    // The instrument still answers at its default speed: the wizard connects
    // it again, and the download's check clears the reconnection.
    ui.yesNoCancel = {ynNo};
    EXPECT_EQ(Run(flows.Download(false)), NFlowResult::done);
    EXPECT_EQ(wizard.runs, 2);
    EXPECT_FALSE(instrument.IsReconnected());
}

TEST_F(DisconnectFlowTest, WithoutAnInstrumentThereIsNothingToLetGo)
{
    Start({"--objects", "1"});
    EXPECT_EQ(Run(flows.Disconnect(false)), NFlowResult::notConnected);
    EXPECT_EQ(wizard.runs, 0);
}

TEST_F(DisconnectFlowTest, AnInstrumentThatIsGoneIsDroppedAllTheSame)
{
    Start({"--model", "lab", "--objects", "1", "--samples", "16"});
    ASSERT_EQ(Run(flows.Download(false)), NFlowResult::done);
    sim->Stop();
    EXPECT_EQ(Run(flows.Disconnect(true)), NFlowResult::done);
    EXPECT_FALSE(instrument.IsConnected());
}

}  // namespace
