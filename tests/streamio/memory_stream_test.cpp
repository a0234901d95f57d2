// The memory stream under the typed archive: values written into a byte
// vector read back, an archive that stores starts it empty, and a read past
// the end is the archive's end-of-data error.

#include <gtest/gtest.h>

#include <vector>

#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/MemoryStream.h"
#include "streamio/ZVArchive.h"

namespace {

using namespace StreamIO;

TEST(MemoryStream, TypedValuesGoIntoTheVectorAndBack)
{
    std::vector<std::uint8_t> bytes = {9, 9, 9};  // an archive that stores starts afresh
    {
        CMemoryStream stream(bytes);
        CZVArchive ar(stream.GetHandle(), CZVArchive::modeStore, 16);
        ar.WriteDWord(0x11223344);
        ar.WriteString(u"Säule");
        const std::uint16_t words[] = {1, 2048, 4095};
        ar.WriteWords(words, 3);
        ar.Close();
    }
    EXPECT_EQ(bytes.size(), 4u + 1 + 2 + 10 + 6);
    EXPECT_EQ(bytes[0], 0x44);
    EXPECT_EQ(bytes[4], 0xFE);  // the archive's UTF-16 string marker

    CMemoryStream stream(bytes);
    CZVArchive ar(stream.GetHandle(), CZVArchive::modeLoad, 16);
    EXPECT_EQ(ar.ReadDWord(), 0x11223344u);
    EXPECT_EQ(ar.ReadString(), u"Säule");
    std::uint16_t words[3] = {};
    ar.ReadWords(words, 3);
    EXPECT_EQ(words[1], 2048);
    EXPECT_TRUE(ar.AtEnd());
    try {
        ar.ReadByte();
        ADD_FAILURE() << "read past the end";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetError(), errHandleEof);
    }
}

}  // namespace
