// The Lab driver against the virtual instrument on a pseudo-terminal: the
// main paths of every operation.
#include <gtest/gtest.h>

#include <algorithm>

#include "SimLab.h"
#include "base/ByteOrder.h"

namespace {

using devicetest::SimLab;

TEST(SimLab, IdentifiesALab)
{
    SimLab sim({"--model", "lab", "--serial", "4711", "--firmware", "1.1.0"});
    // With the name "Sonark Lab" this is a plain Lab. Firmware 1.1.0 gives firmware state 8, and
    // the signature's top byte is 9.
    const auto info = sim.Identify();
    EXPECT_EQ(info.typeName, u"Sonark Lab");
    EXPECT_EQ(info.serialNumber, u"4711");
    EXPECT_EQ(info.firmwareVersion, u"1.1.0");
    EXPECT_FALSE(sim.lab->IsLabPlus());
    EXPECT_EQ(sim.lab->GetFirmwareState(), 8);
    EXPECT_EQ(sim.lab->GetSignature() >> 24, 9);
}

TEST(SimLab, IdentifiesALabPlusWhateverTheCaseOfItsName)
{
    // The name is matched regardless of case, but typeName keeps it as sent.
    SimLab sim({"--type-name", "sonark lab+", "--hardware", "", "--extra", "demo"});
    const auto info = sim.Identify();
    EXPECT_EQ(info.typeName, u"sonark lab+");
    EXPECT_TRUE(sim.lab->IsLabPlus());
    // An empty hardware revision is stored as "-".
    EXPECT_EQ(sim.lab->GetIdentity()[itHardwareRevision], u"-");
    EXPECT_EQ(sim.lab->GetIdentity()[itExtra], u"demo");
    // A Lab+ uses the 322-byte settings record.
    EXPECT_EQ(sim.lab->SettingsSize(), 322u);
    Device::SDeviceInfo quick;
    // QuickIdentify gives the same serial number as the full identification.
    EXPECT_TRUE(sim.lab->QuickIdentify(quick));
    EXPECT_EQ(quick.serialNumber, info.serialNumber);
}

TEST(SimLab, RejectsAForeignSignatureFamily)
{
    // The top byte 0x08 differs from the 9 of a Lab, so Identify returns false.
    SimLab sim({"--signature", "08020001"});
    Device::SDeviceInfo info;
    EXPECT_FALSE(sim.lab->Identify(info));
}

TEST(SimLab, IdentifiesThroughTheBootLoader)
{
    SimLab sim({"--boot-loader", "--serial", "777"});
    const auto info = sim.Identify();
    EXPECT_EQ(info.serialNumber, u"777");
    // Through the boot loader, the serial number is still read, the firmware state is 3 and the
    // operation mode is 0.
    EXPECT_EQ(sim.lab->GetFirmwareState(), 3);
    EXPECT_EQ(sim.lab->GetOperationMode(), 0);
}

TEST(SimLab, DownloadsManyObjectsWithTheSettingsRecord)
{
    SimLab sim({"--objects", "300", "--samples", "1024"});
    sim.Identify();
    TSonarkSettings settings;
    ASSERT_TRUE(sim.lab->ReadSettings(settings));
    std::vector<TSonarkObject> objects;
    ASSERT_TRUE(sim.lab->DownloadAllObjects(objects));
    ASSERT_EQ(objects.size(), 300u);
    // Object ids must rise strictly from one object to the next.
    for (std::size_t i = 1; i < objects.size(); ++i) EXPECT_LT(objects[i - 1].ObjectId(), objects[i].ObjectId());
    for (const auto& o : objects) {
        ASSERT_EQ(o.waveform.size(), 1024u);
        // Every object carries a copy of the settings record and the identity texts of the
        // instrument.
        EXPECT_TRUE(std::equal(settings.bytes.begin(), settings.bytes.end(), o.settings.begin()));
        EXPECT_EQ(o.texts, sim.lab->GetIdentity());
    }
    // A damped oscillation on the 2048 line: the quiet start sits near it.
    EXPECT_NEAR(objects[0].waveform[0], 2048, 200);
}

class SimChecksumKinds : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(SimChecksumKinds, DownloadWithEveryChecksumKindAndModel)
{
    // Each parameter is a model and a checksum kind as passed on the simulator's command line.
    const auto [model, kind] = GetParam();
    SimLab sim({"--model", model, "--checksum", kind, "--objects", "25", "--samples", "300"});
    sim.Identify();
    std::vector<TSonarkObject> objects;
    ASSERT_TRUE(sim.lab->DownloadAllObjects(objects));
    ASSERT_EQ(objects.size(), 25u);
    for (const auto& o : objects) EXPECT_EQ(o.waveform.size(), 300u);
    // Only the Lab is checked this way. It is the model whose block holds 50 bytes, so byte 50
    // stays zero.
    if (std::string(model) == "lab") {
        EXPECT_EQ(objects[0].block[50], 0);   // 50-byte blocks
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SimChecksumKinds,
                         ::testing::Values(std::pair{"labplus", "1"}, std::pair{"labplus", "2"},
                                           std::pair{"labplus", "4"}, std::pair{"labplus", "0"},
                                           std::pair{"labplus", "3"}, std::pair{"lab", "2"},
                                           std::pair{"lab", "4"}));

TEST(SimLab, EmptyInstrumentDownloadsNothing)
{
    SimLab sim({"--objects", "0"});
    sim.Identify();
    // The vector starts with two elements, so the empty result shows that the download replaces
    // its contents rather than appending.
    std::vector<TSonarkObject> objects(2);
    EXPECT_TRUE(sim.lab->DownloadAllObjects(objects));
    EXPECT_TRUE(objects.empty());
}

TEST(SimLab, WrittenSettingsAreReadBack)
{
    for (const char* model : {"lab", "labplus"}) {
        SimLab sim({"--model", model, "--objects", "3"});
        sim.Identify();
        TSonarkSettings record;
        ASSERT_TRUE(sim.lab->ReadSettings(record));
        // The counter-reset flow: read, counter to 1, write.
        record.SetObjectCounter(1);
        record.SetGain(5);
        ASSERT_TRUE(sim.lab->WriteSettings(record)) << model;
        TSonarkSettings again;
        ASSERT_TRUE(sim.lab->ReadSettings(again));
        // The whole record is compared, so every byte written must come back, not only the counter
        // and gain.
        EXPECT_EQ(again.bytes, record.bytes) << model;
        EXPECT_EQ(again.ObjectCounter(), 1u);
    }
}

TEST(SimLab, DeleteEmptiesTheInstrument)
{
    SimLab sim({"--objects", "12"});
    sim.Identify();
    ASSERT_TRUE(sim.lab->DeleteAllObjects(false));
    std::vector<TSonarkObject> objects;
    ASSERT_TRUE(sim.lab->DownloadAllObjects(objects));
    EXPECT_TRUE(objects.empty());
}

TEST(SimLab, ClockIsSetOnALabPlusAndNotSentToALab)
{
    {
        SimLab sim({"--model", "labplus"});
        sim.Identify();
        EXPECT_TRUE(sim.lab->SetClock());
    }
    {
        // The instrument would refuse command 22 (0xF3): success shows nothing was sent.
        SimLab sim({"--model", "lab"});
        sim.Identify();
        // The Lab case passes only because the command is never sent.
        EXPECT_TRUE(sim.lab->SetClock());
    }
}

TEST(SimLab, ReadingsIn16And8BitAndAveraged)
{
    SimLab sim({"--objects", "0"});
    sim.Identify();
    ASSERT_TRUE(sim.lab->EnterRemoteMode());
    std::vector<TSonarkObject> objects;
    Device::SReadingRequest request;
    request.sampleCount = 2000;
    request.newObject = true;
    request.readSettingsFirst = true;
    // readSettingsFirst brings the settings record along, which gives a nonzero sampling rate.
    ASSERT_TRUE(sim.lab->TakeReadings(objects, request));
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_EQ(objects[0].waveform.size(), 2000u);
    EXPECT_NEAR(objects[0].waveform[0], 2048, 200);
    EXPECT_NE(objects[0].SamplingRate(), 0);   // the settings record came along

    request.eightBit = true;
    // The second request asks for 2 readings and the vector then holds exactly 2, so TakeReadings
    // replaces what the vector held before.
    request.count = 2;
    request.readSettingsFirst = false;
    ASSERT_TRUE(sim.lab->TakeReadings(objects, request));
    ASSERT_EQ(objects.size(), 2u);
    for (const auto& o : objects) {
        ASSERT_EQ(o.waveform.size(), 2000u);
        // 8-bit samples are shifted left by 4 bits: 255 becomes 4080, so every sample is a
        // multiple of 16 and at most 4080.
        EXPECT_TRUE(std::all_of(o.waveform.begin(), o.waveform.end(), [](std::uint16_t s) { return s % 16 == 0 && s <= 4080; }));
        EXPECT_EQ(o.SamplingRate(), 0);   // settings not read
    }

    request.eightBit = false;
    request.count = 1;
    request.pulsesAveraged = 8;
    ASSERT_TRUE(sim.lab->TakeReadings(objects, request));
    EXPECT_EQ(objects[0].waveform.size(), 2000u);
    ASSERT_TRUE(sim.lab->LeaveRemoteMode());

    // Four new objects now live on the instrument.
    std::vector<TSonarkObject> stored;
    ASSERT_TRUE(sim.lab->DownloadAllObjects(stored));
    // The 1 + 2 + 1 readings above each had newObject set, which gives 4 stored objects.
    EXPECT_EQ(stored.size(), 4u);
}

TEST(SimLab, ReadingOutsideRemoteModeFails)
{
    SimLab sim({"--model", "lab"});
    sim.Identify();
    std::vector<TSonarkObject> objects;
    // Without EnterRemoteMode, even a default request fails and leaves the vector empty.
    EXPECT_FALSE(sim.lab->TakeReadings(objects, {}));
    EXPECT_TRUE(objects.empty());
}

TEST(SimLab, RemoteTimeoutOnAndOff)
{
    SimLab sim({});
    sim.Identify();
    // Enabling takes a time value, 30000 here. Disabling passes 0.
    EXPECT_TRUE(sim.lab->SetRemoteTimeout(true, 30000));
    EXPECT_TRUE(sim.lab->SetRemoteTimeout(false, 0));
}

TEST(SimLab, StructureVersionsThroughTheGenericExchange)
{
    SimLab sim({"--structure", "0x21,0x22"});
    sim.Identify();
    std::uint8_t reply[2] = {};
    int received = 0;
    // The two bytes given to --structure come back in the order given.
    ASSERT_EQ(sim.lab->Transact(Device::labStructureVersion1, {}, received, reply, 1000, 2000), Device::ecSuccess);
    EXPECT_EQ(received, 2);
    EXPECT_EQ(reply[0], 0x21);
    EXPECT_EQ(reply[1], 0x22);
}

// The rate must really change on both ends: with --strict-baud the
// instrument drops every byte sent at the wrong rate.
TEST(SimLab, LinkSpeedChangeAcceptedAndBack)
{
    SimLab sim({"--strict-baud", "--objects", "4"});
    sim.Identify();
    ASSERT_TRUE(sim.lab->SetLinkSpeed(200000));
    EXPECT_EQ(sim.lab->GetSerialSettings()->baudRate, 200000u);
    EXPECT_EQ(sim.lab->LinkSpeed(), 200000);
    std::vector<TSonarkObject> objects;
    EXPECT_TRUE(sim.lab->DownloadAllObjects(objects));
    EXPECT_EQ(objects.size(), 4u);
    // A rate of 0 brings the link back to 115200, and a second download at that rate must still
    // work.
    ASSERT_TRUE(sim.lab->SetLinkSpeed(0));
    EXPECT_EQ(sim.lab->LinkSpeed(), 115200);
    EXPECT_TRUE(sim.lab->DownloadAllObjects(objects));
}

TEST(SimLab, LinkSpeedChangeRefusedKeepsTheLink)
{
    SimLab sim({"--strict-baud", "--no-speed-change"});
    sim.Identify();
    EXPECT_FALSE(sim.lab->SetLinkSpeed(200000));
    // After a refusal the port stays at 115200. The settings read that follows shows the two ends
    // still agree.
    EXPECT_EQ(sim.lab->GetSerialSettings()->baudRate, 115200u);
    EXPECT_EQ(sim.lab->LinkSpeed(), 115200);
    TSonarkSettings record;
    EXPECT_TRUE(sim.lab->ReadSettings(record));
}

}  // namespace
