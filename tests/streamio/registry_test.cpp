/*
 * Tests the process-wide registry that gives each live stream a handle. The low ten bits of a
 * handle pick a slot and the bits above are a generation, so a reused slot gives a different
 * handle and the earlier one no longer resolves. LookupStream maps a handle back to its stream,
 * and CloseStreamHandle closes through a handle and turns failures into codes. CloseAllStreams
 * aborts every stream and drops the RAM disk until InitStreams runs again. A minimal stream whose
 * Close fails in a chosen way serves where only registration matters.
 */
#include "StreamTestSupport.h"

#include "streamio/ErrorCodes.h"
#include "streamio/RamDisk.h"

#include <memory>
#include <vector>

using namespace StreamIO;
using StreamTest::CStreamLayerTest;

namespace {

// A stream whose Close fails in a chosen way, to see how the registry reports it.
class CFailingCloseStream : public CIoStream {
public:
    // none closes quietly, fileError throws errDiskFull through Throw, and other throws an
    // exception from outside the stream layer.
    enum class NFail { none, fileError, other };
    explicit CFailingCloseStream(NFail fail) : fail_(fail) {}
    bool Reopen() override { return false; }
    void Close() override
    {
        // Counted before any throw, so a failing Close still shows as called.
        ++closes;
        if (fail_ == NFail::fileError) Throw(errDiskFull);
        if (fail_ == NFail::other) throw std::runtime_error("boom");
    }
    bool IsOpen() const override { return true; }
    int Read(void*, int) override { return 0; }
    int Write(const void*, int) override { return 0; }
    int closes = 0;

private:
    NFail fail_;
};

using NFail = CFailingCloseStream::NFail;

class RegistryTest : public CStreamLayerTest {};

TEST_F(RegistryTest, HandleCarriesSlotAndGenerationAndFindsItsStream)
{
    CFailingCloseStream a(NFail::none);
    CFailingCloseStream b(NFail::none);
    ASSERT_NE(a.GetHandle(), 0u);
    EXPECT_GE(a.GetHandle(), 1024u);
    // Two live streams must sit in different slots.
    EXPECT_NE(a.GetHandle() & 0x3FF, b.GetHandle() & 0x3FF);
    EXPECT_EQ(LookupStream(a.GetHandle()), &a);
    EXPECT_EQ(LookupStream(b.GetHandle()), &b);
    EXPECT_EQ(LookupStream(0), nullptr);
}

TEST_F(RegistryTest, ReusedSlotRejectsTheEarlierHandle)
{
    auto first = std::make_unique<CFailingCloseStream>(NFail::none);
    const std::uint32_t old = first->GetHandle();
    first.reset();
    EXPECT_EQ(LookupStream(old), nullptr);

    CFailingCloseStream second(NFail::none);
    EXPECT_EQ(second.GetHandle() & 0x3FF, old & 0x3FF) << "the first free slot is taken again";
    EXPECT_NE(second.GetHandle(), old);
    EXPECT_EQ(LookupStream(old), nullptr);
    EXPECT_EQ(LookupStream(second.GetHandle()), &second);
}

TEST_F(RegistryTest, FullTableLeavesNewStreamsUnregisteredButWorking)
{
    std::vector<std::unique_ptr<CRamStream>> filler;
    while (RegisteredStreamCount() < kMaxStreamSlots) filler.push_back(std::make_unique<CRamStream>());

    // With every slot taken the stream gets handle 0, which LookupStream never resolves, yet it
    // still writes, seeks and reads.
    CRamStream extra(u"RAM:extra", ioRead | ioWrite | ioCreateAlways);
    EXPECT_EQ(extra.GetHandle(), 0u);
    EXPECT_EQ(LookupStream(0), nullptr);
    EXPECT_EQ(extra.Write("abc", 3), 3);
    EXPECT_EQ(extra.SetPosition(0), 0);
    char back[3] = {};
    EXPECT_EQ(extra.Read(back, 3), 3);
    EXPECT_EQ(std::string(back, 3), "abc");

    // Destroying one filler frees its slot for the next stream.
    filler.pop_back();
    CRamStream later;
    EXPECT_NE(later.GetHandle(), 0u) << "a freed slot is used again";
}

TEST_F(RegistryTest, GenerationWrapsBackTo1024AndNeverGivesHandleZero)
{
    // 2^32 / 1024 registrations run the counter once round.
    bool wrapped = false;
    std::uint32_t previous = 0;
    // Two registrations more than one full round; each s is destroyed at the end of its iteration,
    // freeing its slot.
    for (std::uint32_t i = 0; i < (1u << 22) + 2; ++i) {
        CFailingCloseStream s(NFail::none);
        const std::uint32_t generation = s.GetHandle() & ~0x3FFu;
        ASSERT_GE(generation, 1024u);
        // A smaller generation than the last means the counter wrapped, and it must restart at
        // 1024, skipping 0, so no handle is ever 0.
        if (generation < previous) {
            EXPECT_EQ(generation, 1024u);
            wrapped = true;
            break;
        }
        previous = generation;
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(RegistryTest, CloseStreamHandleReportsCodes)
{
    CFailingCloseStream ok(NFail::none);
    CFailingCloseStream fileError(NFail::fileError);
    CFailingCloseStream other(NFail::other);
    EXPECT_EQ(CloseStreamHandle(ok.GetHandle()), 0);
    EXPECT_EQ(ok.closes, 1);
    EXPECT_EQ(CloseStreamHandle(fileError.GetHandle()), errDiskFull);
    // An exception from outside the stream layer is reported as errInvalidData, not passed on.
    EXPECT_EQ(CloseStreamHandle(other.GetHandle()), errInvalidData);
    EXPECT_EQ(CloseStreamHandle(0), errInvalidHandle);
    // The same slot with the next generation is a stale handle and is refused.
    EXPECT_EQ(CloseStreamHandle(ok.GetHandle() + 1024), errInvalidHandle);
    EXPECT_EQ(LookupStream(ok.GetHandle()), &ok) << "closing keeps the stream registered";
}

// CloseAllStreams aborts each registered stream even when its Close throws, unregisters all and
// removes the RAM disk, so RAM names fail as not found until InitStreams makes a new disk.
TEST(RegistryLifecycle, CloseAllStreamsAbortsEveryStreamAndDropsTheRamDisk)
{
    InitStreams();
    ASSERT_NE(CRamDisk::Instance(), nullptr);
    CFailingCloseStream failing(NFail::other);
    CRamStream ram(u"RAM:kept", ioRead | ioWrite | ioCreateAlways);
    const std::uint32_t handle = ram.GetHandle();

    CloseAllStreams();
    EXPECT_EQ(failing.closes, 1) << "Abort swallowed the failure";
    EXPECT_FALSE(ram.IsOpen());
    EXPECT_EQ(LookupStream(handle), nullptr);
    EXPECT_EQ(RegisteredStreamCount(), 0);
    EXPECT_EQ(CRamDisk::Instance(), nullptr);
    EXPECT_EQ(StreamTest::ErrorOf([] { CRamStream s(u"RAM:x", ioWrite | ioCreateAlways); }), errFileNotFound);

    InitStreams();
    CRamStream again(u"RAM:x", ioWrite | ioCreateAlways);
    EXPECT_NE(again.GetHandle(), 0u);
    CloseAllStreams();
}

}  // namespace
