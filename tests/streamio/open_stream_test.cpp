/*
 * Tests how OpenStream picks a stream kind from the name, and which names the COM parser takes as
 * ports. A port name is COM in any case, a number from 1 to 256 with at most three digits, and a
 * colon; anything after the colon is ignored. Other names, including out-of-range COM names, open
 * as files and keep their name. A failed open throws a CFileException carrying the error and a
 * non-empty name.
 */
#include "StreamTestSupport.h"

#include "streamio/ErrorCodes.h"
#include "streamio/FileStream.h"
#include "streamio/OpenStream.h"
#include "streamio/RamStream.h"

using namespace StreamIO;
using StreamTest::CScratchDir;
using StreamTest::CStreamLayerTest;
using StreamTest::ErrorOf;

namespace {

TEST(OpenStreamNames, SerialPortNameRules)
{
    // Port 0 marks a name the parser must refuse, so value_or(0) compares both outcomes alike.
    struct Case { std::u16string name; int port; };   // 0: not a port name
    const Case cases[] = {
        {u"COM3:", 3}, {u"com3:", 3}, {u"CoM12:", 12}, {u"COM256:", 256}, {u"COM1:", 1},
        {u"COM3:anything after", 3}, {u"COM007:", 7},
        {u"COM0:", 0}, {u"COM257:", 0}, {u"COM1000:", 0}, {u"COM0003:", 0},
        {u"COM3", 0}, {u"COM:", 0}, {u"COMX:", 0}, {u" COM3:", 0}, {u"CON3:", 0}, {u"", 0},
    };
    for (const Case& c : cases) {
        const auto port = ParseComPortName(c.name);
        EXPECT_EQ(port.value_or(0), c.port) << Text::ToUtf8(c.name);
    }
}

class OpenStreamTest : public CStreamLayerTest {};

TEST_F(OpenStreamTest, PicksTheStreamKindByName)
{
    auto ram = OpenStream(u"ram:clip", ioRead | ioWrite | ioCreateAlways);
    EXPECT_NE(dynamic_cast<CRamStream*>(ram.get()), nullptr);
    EXPECT_TRUE(ram->IsOpen());

    CScratchDir dir;
    auto file = OpenStream(dir.Name("a.zvl"), ioWrite | ioCreateAlways);
    EXPECT_NE(dynamic_cast<CFileStream*>(file.get()), nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir.Path("a.zvl")));
}

TEST_F(OpenStreamTest, NonPortComNamesAreFilePaths)
{
    CScratchDir dir;
    // The relative name COM257: is created in the scratch directory because it is the working
    // directory; the test moves back to the temp directory before dir is destroyed.
    std::filesystem::current_path(dir.Path(""));
    auto s = OpenStream(u"COM257:", ioWrite | ioCreateAlways);
    EXPECT_NE(dynamic_cast<CFileStream*>(s.get()), nullptr);
    EXPECT_EQ(s->GetName(), u"COM257:");
    std::filesystem::current_path(std::filesystem::temp_directory_path());
}

TEST_F(OpenStreamTest, FailuresThrowWithTheName)
{
    CScratchDir dir;
    const struct { std::u16string name; std::uint32_t flags; int error; } cases[] = {
        {u"IP:192.168.1.5:4000", ioRead, errFileNotFound},
        {u"ip:host", ioRead | ioWrite | ioCreateAlways, errFileNotFound},
        {dir.Name("missing.zvl"), ioRead, errFileNotFound},
        {u"RAM:not-there", ioRead, errFileNotFound},
        {u"RAM:bad:name", ioWrite | ioCreateAlways, errInvalidName},
    };
    // Each case must throw, and reaching ADD_FAILURE means it opened; ip: names fail as not found
    // in both modes, and a RAM name with a second colon is errInvalidName.
    for (const auto& c : cases) {
        try {
            OpenStream(c.name, c.flags);
            ADD_FAILURE() << "opened " << Text::ToUtf8(c.name);
        } catch (const CFileException& e) {
            EXPECT_EQ(e.GetError(), c.error) << Text::ToUtf8(c.name);
            EXPECT_FALSE(e.GetName().empty());
        }
    }
}

}  // namespace
