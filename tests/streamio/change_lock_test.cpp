// The change lock of a read-modify-write: one holder at a time across open
// files (as across processes), a wait that ends, a save by renaming that
// moves the lock to the new file, and the share rules left as they were.
#include "StreamTestSupport.h"

#include "base/Text.h"
#include "streamio/AtomicFile.h"
#include "streamio/ChangeLock.h"
#include "streamio/FileStream.h"
#include "streamio/StreamRegistry.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

using namespace StreamIO;

namespace {

using namespace std::chrono_literals;

class ChangeLockTest : public StreamTest::CStreamLayerTest {
protected:
    void SetUp() override { std::ofstream(path_, std::ios::binary) << "project"; }

    // What a save does: a new file renamed over the name.
    void SaveByRenaming(const std::string& text)
    {
        CAtomicFile file(path16_);
        LookupStream(file.GetHandle())->Write(text.data(), static_cast<int>(text.size()));
        file.Commit();
    }

    testsupport::TempDir dir_;
    const std::filesystem::path path_ = dir_.Path() / "p.zvl";
    const std::u16string path16_ = Text::FromUtf8(path_.string());
};

TEST_F(ChangeLockTest, OneHolderAtATime)
{
    {
        CChangeLock first(path16_, 0ms);
        ASSERT_TRUE(first.Granted());
        CChangeLock second(path16_, 50ms);
        EXPECT_FALSE(second.Granted()) << "a second open file waits like a second program";
    }
    CChangeLock again(path16_, 0ms);
    EXPECT_TRUE(again.Granted()) << "the lock went with its holder";
}

TEST_F(ChangeLockTest, AWaiterGetsTheFileASaveRenamedOverTheName)
{
    auto first = std::make_unique<CChangeLock>(path16_, 0ms);
    ASSERT_TRUE(first->Granted());
    auto waiter = std::async(std::launch::async, [this] {
        CChangeLock lock(path16_, 5s);
        const SFileStamp stamp = StampOf(path16_);
        // Held on the file the name leads to now: a third one must wait.
        CChangeLock third(path16_, 0ms);
        return lock.Granted() && !third.Granted() && stamp.exists;
    });
    std::this_thread::sleep_for(100ms);  // lets the waiter start waiting on the old file
    const SFileStamp before = StampOf(path16_);
    SaveByRenaming("saved by the first");
    EXPECT_NE(StampOf(path16_), before);
    first.reset();
    EXPECT_TRUE(waiter.get());
}

TEST_F(ChangeLockTest, AMissingFileIsGrantedAndShareRulesStay)
{
    CChangeLock none(Text::FromUtf8((dir_.Path() / "new.zvl").string()), 0ms);
    EXPECT_TRUE(none.Granted());
    EXPECT_FALSE(StampOf(Text::FromUtf8((dir_.Path() / "new.zvl").string())).exists);

    CChangeLock lock(path16_, 0ms);
    ASSERT_TRUE(lock.Granted());
    // The holder reads and writes the file through the stream layer as ever.
    CFileStream stream(path16_, ioRead | ioWrite | ioShareRead);
    char head[7] = {};
    EXPECT_EQ(stream.Read(head, 7), 7);
}

}  // namespace
