// The Lab driver against the virtual instrument's injected faults: every
// fault gives its result code, and the line is usable afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "SimLab.h"

namespace {

using devicetest::SimLab;

// The checksum fault is set on the command selected by --fault-command. Transact still counts the
// bytes that arrived. DownloadAllObjects then returns false and leaves the vector empty.
TEST(SimFaults, ChecksumMismatchIsThirteen)
{
    SimLab sim({"--objects", "5", "--fault-crc", "--fault-command", "17"});
    sim.Identify();
    std::vector<std::uint8_t> buffer(100000);
    int received = 0;
    EXPECT_EQ(sim.lab->Transact(Device::labDownload, {}, received, buffer, 4000, 80000), Device::ecChecksum);
    EXPECT_GT(received, 0);
    std::vector<TSonarkObject> objects;
    EXPECT_FALSE(sim.lab->DownloadAllObjects(objects));
    EXPECT_TRUE(objects.empty());
    TSonarkSettings record;
    EXPECT_TRUE(sim.lab->ReadSettings(record));   // other replies are intact
}

TEST(SimFaults, RefusalIsSixWithTheStatusByte)
{
    // The value after "=" is the status byte the instrument sends with its refusal.
    SimLab sim({"--fault-refuse", "16=0xF5"});
    sim.Identify();
    std::uint8_t reply[4] = {};
    const std::uint8_t flag[1] = {0};
    int received = 0;
    // A refusal is reported as ecCommunication, and the refusing status byte is kept as the first
    // reply byte.
    EXPECT_EQ(sim.lab->Transact(Device::labDeleteAll, flag, received, reply, 1500, 4000), Device::ecCommunication);
    EXPECT_EQ(reply[0], 0xF5);
    EXPECT_FALSE(sim.lab->DeleteAllObjects(false));
}

// The reply buffer holds 2 bytes. The oversized reply gives ecBufferTooSmall with received at 42.
// The next exchange still returns exactly 2 bytes with ecSuccess, so the surplus was taken off the
// line.
TEST(SimFaults, OversizedReplyIsDrainedAndTheNextExchangeWorks)
{
    SimLab sim({"--fault-oversized", "23=40"});
    sim.Identify();
    std::uint8_t reply[2] = {};
    int received = 0;
    EXPECT_EQ(sim.lab->Transact(Device::labStructureVersion1, {}, received, reply, 1000, 2000),
              Device::ecBufferTooSmall);
    EXPECT_EQ(received, 42);
    EXPECT_EQ(sim.lab->Transact(Device::labStructureVersion2, {}, received, reply, 1000, 2000), Device::ecSuccess);
    EXPECT_EQ(received, 2);
}

TEST(SimFaults, OversizedSettingsRecordFailsTheRead)
{
    SimLab sim({"--fault-oversized", "12=40"});
    sim.Identify();
    TSonarkSettings record;
    // The read fails, but the next command, entering remote mode, still succeeds.
    EXPECT_FALSE(sim.lab->ReadSettings(record));
    EXPECT_TRUE(sim.lab->EnterRemoteMode());
}

TEST(SimFaults, SilenceInTheMiddleOfAReply)
{
    SimLab sim({"--objects", "5", "--fault-silence-after", "100", "--fault-command", "17"});
    sim.Identify();
    std::vector<std::uint8_t> buffer(100000);
    int received = 0;
    // Status and header take 5 of the 100 bytes.
    EXPECT_EQ(sim.lab->Transact(Device::labDownload, {}, received, buffer, 300, 80000), Device::ecCommunication);
    // 100 bytes arrive before the instrument falls silent. Taking away the 5 bytes of status and
    // header leaves 95 counted as received.
    EXPECT_EQ(received, 95);
    TSonarkSettings record;
    EXPECT_TRUE(sim.lab->ReadSettings(record));
}

TEST(SimFaults, NoAnswerToAtIdIsNoInstrument)
{
    SimLab sim({"--fault-no-id"});
    Device::SDeviceInfo info;
    EXPECT_FALSE(sim.lab->Identify(info));
}

TEST(SimFaults, MalformedIdentificationIsNoInstrument)
{
    // Each text is rejected. A fresh simulator per text keeps one rejection from affecting the
    // next.
    for (const char* text : {"Sonark Lab+;B;20417", "garbage", ";;;;;;", "Sonark Lab+;B;20417;zz;2.3.0"}) {
        SimLab sim({"--id-text", text});
        Device::SDeviceInfo info;
        EXPECT_FALSE(sim.lab->Identify(info)) << text;
    }
}

}  // namespace
