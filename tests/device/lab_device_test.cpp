// The Lab driver over a scripted line: what it sends and how it reads the
// replies, for the cases the virtual instrument does not reach.
#include <gtest/gtest.h>

#include "base/ByteOrder.h"
#include "base/DateTime.h"
#include "base/Text.h"
#include "device/Callback.h"
#include "device/lab/SonarkLabDevice.h"
#include "device/protocol/ExtendedReply.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/ScriptedStream.h"

namespace {

using testsupport::Bytes;
using testsupport::ToBytes;

// This helper matches the extended-reply builder but puts the 0xEF byte that precedes the reply on
// the line in front.
Bytes Extended(std::uint8_t kind, const Bytes& data)
{
    Bytes out{0xEF, kind, static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(data.size() >> 8),
              static_cast<std::uint8_t>(data.size() >> 16)};
    // Reserved first: GCC 12 sees the insert below as past the end (-Warray-bounds) otherwise.
    out.reserve(out.size() + data.size() + 4);
    out.insert(out.end(), data.begin(), data.end());
    std::uint8_t checksum[4] = {};
    Device::AppendChecksum(kind, data, checksum);
    out.insert(out.end(), checksum, checksum + Device::ChecksumSize(kind));
    return out;
}

class LabDeviceTest : public ::testing::Test {
protected:
    // The test keeps a raw pointer to the scripted line while Attach takes ownership of the
    // stream. Attach empties the unique_ptr on success, so `line` stays valid only while `lab`
    // holds it.
    void SetUp() override
    {
        auto stream = std::make_unique<testsupport::ScriptedStream>();
        line = stream.get();
        std::unique_ptr<StreamIO::CIoStream> owned = std::move(stream);
        ASSERT_TRUE(lab.Attach(owned, Device::portSerial));
    }
    void Identify(const std::string& typeName, const std::string& firmware = "2.3.0")
    {
        // An acknowledge byte 0x06 comes first, then the identification text ending in '\r'.
        line->Reply("\x06" + typeName + ";HW2;SN1;09000001;" + firmware + "\r");
        Device::SDeviceInfo info;
        ASSERT_TRUE(lab.Identify(info));
        // Clearing here lets each test compare only the bytes its own call wrote.
        line->written.clear();
    }
    Bytes Written(std::size_t from = 0) const { return Bytes(line->written.begin() + static_cast<long>(from), line->written.end()); }

    Device::CSonarkLabDevice lab;
    testsupport::ScriptedStream* line = nullptr;
};

TEST_F(LabDeviceTest, IdentifyFillsTheIdentityAndTheInfo)
{
    line->Reply("\x06Sonark Lab;;SN1;09000001;1.1.0\r");
    Device::SDeviceInfo info;
    EXPECT_TRUE(lab.Identify(info));
    // The request is the 0x10 byte, then "@ID@\r".
    EXPECT_EQ(line->written, ToBytes("\x10@ID@\r"));
    EXPECT_EQ(info.typeName, u"Sonark Lab");
    EXPECT_EQ(info.firmwareVersion, u"1.1.0");
    EXPECT_EQ(info.serialNumber, u"SN1");
    // The empty hardware field becomes "-".
    EXPECT_EQ(lab.GetIdentity()[itHardwareRevision], u"-");
    // A plain Lab reports mode 2 and firmware state 8, and uses 59-byte settings and 50-byte
    // blocks.
    EXPECT_EQ(lab.GetOperationMode(), 2);
    EXPECT_EQ(lab.GetFirmwareState(), 8);
    EXPECT_FALSE(lab.IsLabPlus());
    EXPECT_EQ(lab.SettingsSize(), 59u);
    EXPECT_EQ(lab.BlockSize(), 50u);
    EXPECT_EQ(lab.GetSerialNumber(), u"SN1");
}

TEST_F(LabDeviceTest, WrongSignatureFamilyIsRejectedButTheTextsAreKept)
{
    // A family-8 signature makes Identify fail, but the parsed texts still reach `info`.
    line->Reply("\x06Sonark Lab;HW;SN1;08000001;1.1.0\r");
    Device::SDeviceInfo info;
    EXPECT_FALSE(lab.Identify(info));
    EXPECT_EQ(info.serialNumber, u"SN1");
}

TEST_F(LabDeviceTest, TypeNameInAnyCaseMakesALabPlus)
{
    // The type name matches "Sonark Lab+" regardless of letter case, which switches to 322-byte
    // settings and 108-byte blocks.
    Identify("sonark LAB+");
    EXPECT_TRUE(lab.IsLabPlus());
    EXPECT_EQ(lab.SettingsSize(), 322u);
    EXPECT_EQ(lab.BlockSize(), 108u);
}

TEST_F(LabDeviceTest, BootLoaderAnswersWhenTheApplicationDoesNot)
{
    // With no acknowledge to 0x10 the driver uses the boot loader commands. Each "G" answers an SC
    // line, and the 66-byte zero-padded text answers SI.
    line->Silence();                                     // no acknowledge to 0x10
    line->Reply("G");                                    // SC030202F8
    Bytes boot = ToBytes("Sonark Lab;HW;SN5;09000001;0.9.0");
    boot.resize(66, 0);
    line->Reply(boot);                                   // SI030000FC
    line->Reply("G");                                    // SC030200FA
    Device::SDeviceInfo info;
    EXPECT_TRUE(lab.Identify(info));
    // Without the acknowledge the text is never sent.
    EXPECT_EQ(line->written, ToBytes("\x10SC030202F8\r\nSI030000FC\r\nSC030200FA\r\n"));
    EXPECT_EQ(info.serialNumber, u"SN5");
    // On the boot-loader path Identify reports firmware state 3 and mode 0.
    EXPECT_EQ(lab.GetFirmwareState(), 3);
    EXPECT_EQ(lab.GetOperationMode(), 0);
}

TEST_F(LabDeviceTest, BootLoaderReplyShorterThanFourBytesIsNoIdentity)
{
    line->Silence();
    line->Reply("G");
    // The three-byte reply is shorter than four bytes, so BootIdentify fails.
    line->Reply("abc");
    std::string text;
    EXPECT_FALSE(lab.BootIdentify(text));
}

TEST_F(LabDeviceTest, QuickIdentifyTakesThreeFields)
{
    // QuickIdentify sends "ID" and reads name, version and serial, in that order.
    line->Reply("\x06Sonark Lab+;2.3.0;SN9\r");
    Device::SDeviceInfo info;
    EXPECT_TRUE(lab.QuickIdentify(info));
    EXPECT_EQ(line->written, ToBytes("\x10ID\r"));
    EXPECT_EQ(info.typeName, u"Sonark Lab+");
    EXPECT_EQ(info.firmwareVersion, u"2.3.0");
    EXPECT_EQ(info.serialNumber, u"SN9");
    EXPECT_EQ(lab.GetOperationMode(), 2);
}

TEST_F(LabDeviceTest, InfoTextAndVersions)
{
    Identify("Sonark Lab+", "2.2.9");
    // The info text fills in name, serial number, firmware, hardware revision and signature, in
    // that order.
    EXPECT_EQ(lab.GetInfoText(), Text::Format(Strings::Load(StringId::deviceInfo),
                                              {u"Sonark Lab+", u"SN1", u"2.2.9", u"HW2", u"09000001"}));
    // The list's two starting entries are replaced by one: kind 1 with the firmware as CVersion(2,
    // 2, 9, 0).
    std::vector<Device::SComponentVersion> list{{}, {}};
    EXPECT_TRUE(lab.GetVersions(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, 1);
    EXPECT_EQ(list[0].version, CVersion(2, 2, 9, 0));
    EXPECT_TRUE(line->written.empty());   // identified already
}

TEST_F(LabDeviceTest, SetClockOnALabSendsNothing)
{
    // A plain Lab has no clock command, so SetClock succeeds without writing anything.
    Identify("Sonark Lab");
    EXPECT_TRUE(lab.SetClock());
    EXPECT_TRUE(line->written.empty());
}

TEST_F(LabDeviceTest, SetClockOnALabPlusSendsTheLocalWallClock)
{
    Identify("Sonark Lab+");
    // One zero byte acknowledges the clock frame.
    line->Reply(Bytes{0});
    // The sent time is local wall-clock seconds read as UTC, so it must fall between the values
    // taken before and after the call.
    const std::int64_t before = DateTime::SecondsToWallClockAsUtc(DateTime::Now());
    EXPECT_TRUE(lab.SetClock());
    const std::int64_t after = DateTime::SecondsToWallClockAsUtc(DateTime::Now());
    // The frame is 0xC8, command 22, then the 8-byte time.
    ASSERT_EQ(line->written.size(), 10u);
    EXPECT_EQ(line->written[0], 0xC8);
    EXPECT_EQ(line->written[1], 22);
    const auto sent = static_cast<std::int64_t>(ByteOrder::Get64(line->written.data() + 2));
    EXPECT_GE(sent, before);
    EXPECT_LE(sent, after);
}

TEST_F(LabDeviceTest, ReadingRequestHasEightOrNineBytes)
{
    Identify("Sonark Lab+");
    // The reply's first byte is 108, then the block, then one more byte 0xFF. As an 8-bit sample
    // this arrives as 255 << 4 = 4080.
    Bytes reply(2 + 108, 0);
    reply[0] = 108;
    reply.push_back(0xFF);
    // One reply is queued for each TakeReadings call below.
    line->Reply(Extended(2, reply));
    line->Reply(Extended(2, reply));
    std::vector<TSonarkObject> objects;
    Device::SReadingRequest request;
    request.sampleCount = 0x0400;
    request.eightBit = true;
    EXPECT_TRUE(lab.TakeReadings(objects, request));
    // The first frame byte is 0xC0 plus the argument count after the command code, here 0xC8 for
    // eight. The sample count goes high byte first (0x00, 0x04), and the last two bytes are the
    // new-object and 8-bit flags.
    EXPECT_EQ(Written(), (Bytes{0xC8, 5, 1, 0xFF, 0xFF, 2, 0x00, 0x04, 0, 1}));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].waveform, (std::vector<std::uint16_t>{4080}));
    EXPECT_EQ(objects[0].texts, lab.GetIdentity());

    line->written.clear();
    request.pulsesAveraged = 8;
    request.newObject = true;
    request.eightBit = false;
    EXPECT_TRUE(lab.TakeReadings(objects, request));
    // Averaging adds a ninth argument byte, so the frame opens with 0xC9.
    EXPECT_EQ(Written(), (Bytes{0xC9, 5, 1, 0xFF, 0xFF, 2, 0x00, 0x04, 1, 0, 8}));
}

TEST_F(LabDeviceTest, ReadingsTakenBeforeAFailureStayInTheList)
{
    Identify("Sonark Lab");
    Bytes reply(2 + 50, 0);
    reply[0] = 50;
    line->Reply(Extended(1, reply));
    // The second reading gets 0xF4 and fails, and the first of the three requested readings stays
    // in the list.
    line->Reply(Bytes{0xF4});
    std::vector<TSonarkObject> objects;
    Device::SReadingRequest request;
    request.count = 3;
    EXPECT_FALSE(lab.TakeReadings(objects, request));
    EXPECT_EQ(objects.size(), 1u);
}

TEST_F(LabDeviceTest, ReadingWithSettingsFirstCarriesTheRecord)
{
    Identify("Sonark Lab");
    // Bytes 56 and 57 hold 0x07D0 low byte first, which is 2000.
    Bytes settings(59, 0);
    settings[56] = 0xD0;
    settings[57] = 0x07;
    // The settings reply is a length byte of 59 followed by the record.
    Bytes short59{59};
    short59.insert(short59.end(), settings.begin(), settings.end());
    line->Reply(short59);
    Bytes reply(2 + 50, 0);
    // Kind 0 carries no checksum.
    line->Reply(Extended(0, reply));
    std::vector<TSonarkObject> objects;
    Device::SReadingRequest request;
    request.readSettingsFirst = true;
    EXPECT_TRUE(lab.TakeReadings(objects, request));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].SamplingRate(), 2000);
}

TEST_F(LabDeviceTest, ReadSettingsPadsAShortRecordWithZeros)
{
    Identify("Sonark Lab+");
    // A length of 3 is followed by three bytes. Everything after them is zeroed over the 0xAA
    // fill, up to byte 321.
    line->Reply(Bytes{3, 1, 2, 3});
    TSonarkSettings record;
    record.bytes.fill(0xAA);
    EXPECT_TRUE(lab.ReadSettings(record));
    EXPECT_EQ(record.bytes[2], 3);
    EXPECT_EQ(record.bytes[3], 0);
    EXPECT_EQ(record.bytes[321], 0);
    EXPECT_EQ(Written(), (Bytes{0xC0, 12}));
}

TEST_F(LabDeviceTest, WriteSettingsSendsTheRecordAfterTheCommand)
{
    Identify("Sonark Lab+");
    TSonarkSettings record;
    record.SetObjectCounter(1);
    // One acknowledge is expected after the command and one after the record.
    line->Reply(Bytes{0});
    line->Reply(Bytes{0});
    EXPECT_TRUE(lab.WriteSettings(record));
    // The arguments 0x42, 0x01 are 322, low byte first: the record size that follows.
    Bytes expected{0xC2, 13, 0x42, 0x01};
    expected.insert(expected.end(), record.bytes.begin(), record.bytes.end());
    EXPECT_EQ(Written(), expected);

    line->Reply(Bytes{0});
    line->Reply(Bytes{0xF2});
    // Here the command is acknowledged but 0xF2 follows the record.
    EXPECT_FALSE(lab.WriteSettings(record));   // the instrument did not confirm
    line->Reply(Bytes{0xF2});
    // Here 0xF2 answers the command itself.
    EXPECT_FALSE(lab.WriteSettings(record));   // refused before the record
}

TEST_F(LabDeviceTest, DownloadOfTwoBytesIsEmptyAndTrue)
{
    Identify("Sonark Lab");
    // The download first reads settings (0xC0, 12), answered with length 0, then sends 0xC0, 17.
    line->Reply(Bytes{0});
    line->Reply(Extended(2, {0, 0}));
    std::vector<TSonarkObject> objects(3);
    EXPECT_TRUE(lab.DownloadAllObjects(objects));
    // The two-byte reply holds no records, and the three existing entries are cleared.
    EXPECT_TRUE(objects.empty());
    EXPECT_EQ(Written(), (Bytes{0xC0, 12, 0xC0, 17}));
}

TEST_F(LabDeviceTest, DeleteAndRemoteModeFrames)
{
    Identify("Sonark Lab");
    line->Reply(Bytes{0});
    EXPECT_TRUE(lab.DeleteAllObjects(false));
    EXPECT_EQ(Written(), (Bytes{0xC1, 16, 0}));
    // Deleting sets both line timeouts to 200000.
    EXPECT_EQ(line->timeouts.back(), std::make_pair(200000, 200000));
    line->written.clear();
    line->Reply(Bytes{0});
    line->Reply(Bytes{0});
    EXPECT_TRUE(lab.EnterRemoteMode());
    EXPECT_TRUE(lab.LeaveRemoteMode());
    EXPECT_EQ(Written(), (Bytes{0xC0, 20, 0xC0, 21}));
    line->Reply(Bytes{1, 0});
    // A reply that carries a data byte makes EnterRemoteMode fail.
    EXPECT_FALSE(lab.EnterRemoteMode());   // reply data counts as failure
}

TEST_F(LabDeviceTest, RemoteTimeoutFrames)
{
    // No Identify is needed first. With the flag on, 1500 ms is sent as 2 s after command 16. With
    // it off, command 17 is sent with 0.
    line->Reply(Bytes{1, 0});
    EXPECT_TRUE(lab.SetRemoteTimeout(true, 1500));   // whole seconds, rounded up
    line->Reply(Bytes{1, 0});
    EXPECT_TRUE(lab.SetRemoteTimeout(false, 1500));
    EXPECT_EQ(Written(), (Bytes{0xC2, 244, 16, 2, 0xC2, 244, 17, 0}));
}

TEST_F(LabDeviceTest, LinkSpeedAlreadyInUseSendsNothing)
{
    // When the speed is already 115200, or 0 is passed, nothing is sent and the call succeeds.
    ASSERT_EQ(lab.GetSerialSettings()->baudRate, 115200u);
    EXPECT_TRUE(lab.SetLinkSpeed(115200));
    EXPECT_TRUE(lab.SetLinkSpeed(0));
    EXPECT_TRUE(line->written.empty());
}

TEST_F(LabDeviceTest, InstrumentThatCannotChangeSpeedKeepsThePort)
{
    // The answer "?" makes SetLinkSpeed fail, and the port keeps 115200.
    line->Reply("\x06?\r");
    EXPECT_FALSE(lab.SetLinkSpeed(200000));
    EXPECT_EQ(line->written, ToBytes("\x10" "BR ?\r"));
    EXPECT_EQ(lab.GetSerialSettings()->baudRate, 115200u);
}

TEST(LabDevice, EveryOperationFailsWithoutAStream)
{
    Device::CSonarkLabDevice lab;
    Device::SDeviceInfo info;
    TSonarkSettings record;
    std::vector<TSonarkObject> objects;
    std::string text;
    EXPECT_FALSE(lab.Identify(info));
    EXPECT_FALSE(lab.BootIdentify(text));
    EXPECT_FALSE(lab.QuickIdentify(info));
    EXPECT_FALSE(lab.IsLabPlus());
    EXPECT_FALSE(lab.SetLinkSpeed(200000));
    EXPECT_FALSE(lab.ReadSettings(record));
    EXPECT_FALSE(lab.WriteSettings(record));
    EXPECT_FALSE(lab.DownloadAllObjects(objects));
    EXPECT_FALSE(lab.DeleteAllObjects(false));
    EXPECT_FALSE(lab.EnterRemoteMode());
    EXPECT_FALSE(lab.LeaveRemoteMode());
    EXPECT_FALSE(lab.SetClock());
    EXPECT_FALSE(lab.TakeReadings(objects, {}));
    EXPECT_FALSE(lab.SetRemoteTimeout(false, 0));
    // Without a stream every call fails, and the signature reads 0.
    EXPECT_EQ(lab.GetSignature(), 0);
}

TEST(LabDevice, AttachAndDetach)
{
    Device::CSonarkLabDevice lab;
    std::unique_ptr<StreamIO::CIoStream> stream = std::make_unique<testsupport::ScriptedStream>();
    // Only serial ports are accepted, and a rejected stream stays with the caller.
    for (int kind : {0, 2, 3, 4}) {
        EXPECT_FALSE(lab.Attach(stream, kind)) << "only serial ports, not kind " << kind;
        ASSERT_TRUE(stream);
    }
    stream->Close();
    // A closed stream is refused.
    EXPECT_FALSE(lab.Attach(stream, Device::portSerial));   // not open
    auto open = std::unique_ptr<StreamIO::CIoStream>(std::make_unique<testsupport::ScriptedStream>());
    EXPECT_TRUE(lab.Attach(open, Device::portSerial));
    EXPECT_FALSE(open);
    auto second = std::unique_ptr<StreamIO::CIoStream>(std::make_unique<testsupport::ScriptedStream>());
    // While one stream is attached a second is refused and left with the caller.
    EXPECT_FALSE(lab.Attach(second, Device::portSerial));   // one at a time
    EXPECT_TRUE(second);
    EXPECT_EQ(lab.GetConnectionKind(), Device::portSerial);
    // Detach hands the stream back and resets the connection kind to 0.
    auto back = lab.Detach();
    EXPECT_TRUE(back);
    EXPECT_EQ(lab.GetStream(), nullptr);
    EXPECT_EQ(lab.GetConnectionKind(), 0);
}

TEST(LabDevice, CallbackIsSetOnceAndTakenBack)
{
    Device::CSonarkLabDevice lab;
    Device::CCallback a;
    Device::CCallback b;
    // Null is refused, and a second callback is refused until TakeCallback empties the slot.
    EXPECT_FALSE(lab.SetCallback(nullptr));
    EXPECT_TRUE(lab.SetCallback(&a));
    EXPECT_FALSE(lab.SetCallback(&b));
    EXPECT_EQ(lab.TakeCallback(), &a);
    EXPECT_EQ(lab.TakeCallback(), nullptr);
    EXPECT_TRUE(lab.SetCallback(&b));
}

// The link rate is each driver's own: a driver at the fast link leaves a
// new one at 115200 (the search finds an instrument left at another rate).
TEST(LabDevice, NewDriversStartAtTheDefaultLinkSpeed)
{
    // Serial settings belong to each instance, so changing one driver leaves the other at its
    // defaults.
    Device::CSonarkLabDevice fast;
    fast.GetSerialSettings()->baudRate = 200000;
    Device::CSonarkLabDevice normal;
    EXPECT_EQ(fast.LinkSpeed(), 200000);
    EXPECT_EQ(normal.LinkSpeed(), 115200);
    EXPECT_EQ(normal.GetSerialSettings()->baudRate, 115200u);
    EXPECT_EQ(normal.GetSerialSettings()->readTimeout, 1500);
    EXPECT_EQ(normal.GetSerialSettings()->writeTimeout, 50);
    EXPECT_EQ(normal.GetSerialSettings()->tag, 0xA500u);
    EXPECT_EQ(normal.GetType(), Device::typeSonarkLab);
    EXPECT_EQ(normal.GetDisplayName(), u"Sonark Lab");
}

}  // namespace

namespace {

// 2.2 MB at 115200 baud (11520 bytes/s) take 191 s: the budget grows past
// the 80 s that faster links keep.
TEST(LabDevice, DownloadBudgetCoversAFullReplyOnASlowLink)
{
    // The budget is 2,200,000 bytes × 1000 / rate ms, times 5/4, and never below 80000. Rate 0
    // gives 80000. At 11520 the transfer takes 190972 ms; at 20000 it takes 110000 ms.
    EXPECT_EQ(Device::DownloadBudgetMs(0), 80000);
    EXPECT_EQ(Device::DownloadBudgetMs(1000000), 80000);
    EXPECT_EQ(Device::DownloadBudgetMs(11520), 190972 * 5 / 4);
    EXPECT_EQ(Device::DownloadBudgetMs(20000), 110000 * 5 / 4);
}

}  // namespace
