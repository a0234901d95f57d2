// Settings whose changes never reach the saved store: reads see the changes
// first, then what was saved; whole groups merge both.
#include "base/UnsavedSettingsStore.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Reports that others can read it, so the test can see the wrapper pass that answer on.
class CExposedStore : public CMemorySettingsStore {
public:
    bool OthersCanRead() const override { return true; }
};

TEST(UnsavedSettingsStore, ChangesStayInMemory)
{
    auto saved = std::make_unique<CMemorySettingsStore>();
    saved->WriteString("FwUpdateFailCount", u"3");
    saved->WriteString("UpdateServer", u"ftp.example.invalid");
    saved->WriteGroupValue("SerialPorts", "COM2", u"/dev/ttyS1");
    // The reference is taken before ownership moves into the wrapper, so the saved store can still
    // be inspected.
    const CMemorySettingsStore& savedView = *saved;
    CUnsavedSettingsStore settings(std::move(saved));

    EXPECT_EQ(settings.ReadInt("FwUpdateFailCount"), 3);
    // The write goes to memory only, as savedView still reading 3 shows below.
    settings.WriteInt("FwUpdateFailCount", 4);
    settings.WriteString("UpdateUser", u"me");
    EXPECT_EQ(settings.ReadInt("FwUpdateFailCount"), 4);
    EXPECT_EQ(settings.ReadString("UpdateUser"), u"me");
    EXPECT_EQ(settings.ReadString("UpdateServer"), u"ftp.example.invalid");
    EXPECT_EQ(savedView.ReadInt("FwUpdateFailCount"), 3);
    EXPECT_FALSE(savedView.ReadString("UpdateUser"));

    const std::vector<SSettingEntry> named = {
        {"FwUpdateFailCount", u"4"}, {"UpdateServer", u"ftp.example.invalid"}, {"UpdateUser", u"me"}};
    // The named group merges both layers by name, with the unsaved value 4 replacing the saved 3.
    EXPECT_EQ(settings.ReadGroup(kSettingsGroup), named);
    EXPECT_EQ(settings.ReadGroup("SerialPorts"), (std::vector<SSettingEntry>{{"COM2", u"/dev/ttyS1"}}));
    // A group write also stays in memory and reports success.
    EXPECT_TRUE(settings.WriteGroupValue("SerialPorts", "COM5", u"/dev/ttyUSB1"));
    EXPECT_EQ(settings.ReadGroup("SerialPorts"),
              (std::vector<SSettingEntry>{{"COM2", u"/dev/ttyS1"}, {"COM5", u"/dev/ttyUSB1"}}));
    EXPECT_EQ(savedView.ReadGroup("SerialPorts").size(), 1u);
    // The plain memory store underneath answers false, and the wrapper passes that on.
    EXPECT_FALSE(settings.OthersCanRead());
}

TEST(UnsavedSettingsStore, TellsWhetherOthersCanReadTheSavedValues)
{
    EXPECT_TRUE(CUnsavedSettingsStore(std::make_unique<CExposedStore>()).OthersCanRead());
    // A wrapper without a saved store is refused at construction.
    EXPECT_THROW(CUnsavedSettingsStore(nullptr), std::invalid_argument);
}

}  // namespace
