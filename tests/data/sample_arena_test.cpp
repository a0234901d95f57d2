// The sample arena and the waveform's allocator: where arrays go, what
// copies and moves take along, when pages and the mapping go back; and the
// lifetime of a list read from a project file while objects are removed,
// copied, moved and the original freed (the Debug build runs this under
// ASan, which also reports an arena that is never released).

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>

#include "data/ProjectFile.h"
#include "data/SampleArena.h"
#include "data/SonarkData.h"
#include "streamio/FileException.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"
#include "support/TempDir.h"

using StreamIO::CZVArchive;

namespace {

const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

TSamples Ramp(std::size_t n, const CSampleAllocator& from, std::uint16_t start = 0)
{
    TSamples s(n, from);
    const auto samples = s.Writable();
    for (std::size_t i = 0; i < n; ++i) samples[i] = static_cast<std::uint16_t>(start + i);
    return s;
}

bool IsRamp(const TSamples& s, std::uint16_t start = 0)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] != static_cast<std::uint16_t>(start + i)) return false;
    return true;
}

// True when every page of [p, p + bytes) is resident.
bool Resident(const void* p, std::size_t bytes)
{
    const auto first = reinterpret_cast<std::uintptr_t>(p) / kPage * kPage;
    const auto end = reinterpret_cast<std::uintptr_t>(p) + bytes;
    std::vector<unsigned char> pages((end - first + kPage - 1) / kPage);
    if (mincore(reinterpret_cast<void*>(first), end - first, pages.data()) != 0) return false;
    for (const unsigned char v : pages)
        if ((v & 1) == 0) return false;
    return true;
}

// Arenas of each paging; the default paging is set back at the end.
class SampleArenaTest : public ::testing::TestWithParam<NArenaPaging> {
protected:
    void SetUp() override { CSampleArena::SetPaging(GetParam()); }
    void TearDown() override { CSampleArena::SetPaging(apHugePages); }

    // An arena, or null where this paging wants huge pages that the kernel
    // does not offer: then the heap's allocator is the documented answer.
    static CSampleAllocator Create(std::size_t capacity)
    {
        CSampleAllocator a = CSampleArena::Create(capacity);
        const bool offered = CSampleArena::HugePagesOffered() || GetParam() == apSmallPages || GetParam() == apPopulate;
        EXPECT_EQ(a.Arena() != nullptr, offered);
        return a;
    }
};

INSTANTIATE_TEST_SUITE_P(Pagings, SampleArenaTest,
                         ::testing::Values(apSmallPages, apHugePages, apPopulate, apHugePopulate));

TEST_P(SampleArenaTest, ArraysGoToTheArenaUntilItIsFullOrSealed)
{
    CSampleAllocator arena = Create(64 * 1024);
    if (arena.Arena() == nullptr) return;
    CSampleArena& a = *arena.Arena();

    TSamples first = Ramp(1000, arena);
    TSamples second = Ramp(1001, arena);
    EXPECT_EQ(a.LiveBytes(), 2001 * sizeof(std::uint16_t));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second.data()) % 16, 0u) << "arrays start aligned";
    EXPECT_GE(reinterpret_cast<const char*>(second.data()), reinterpret_cast<const char*>(first.data() + 1000));

    // More than the arena has left: the heap takes it, and frees it.
    TSamples big = Ramp(64 * 1024, arena);
    EXPECT_EQ(a.LiveBytes(), 2001 * sizeof(std::uint16_t));
    EXPECT_TRUE(IsRamp(big));

    a.Seal();
    EXPECT_EQ(a.MappedBytes(), (2001 * sizeof(std::uint16_t) + 16 + kPage - 1) / kPage * kPage)
        << "the unused tail goes back";
    TSamples late = Ramp(10, arena);
    EXPECT_EQ(a.LiveBytes(), 2001 * sizeof(std::uint16_t)) << "a sealed arena takes nothing more";
    EXPECT_TRUE(IsRamp(first));
    EXPECT_TRUE(IsRamp(second));

    first = TSamples();
    EXPECT_EQ(a.LiveBytes(), 1001 * sizeof(std::uint16_t));
}

TEST_P(SampleArenaTest, NoCapacityMeansTheHeap)
{
    EXPECT_EQ(CSampleArena::Create(0).Arena(), nullptr);
    TSamples s = Ramp(100, CSampleAllocator());
    EXPECT_TRUE(IsRamp(s));
}

TEST_P(SampleArenaTest, CopiesShareTheArrayUntilOneOfThemIsWritten)
{
    CSampleAllocator arena = Create(64 * 1024);
    if (arena.Arena() == nullptr) return;
    CSampleArena& a = *arena.Arena();
    TSamples original = Ramp(500, arena);
    const std::uint16_t* storage = original.data();

    TSamples copy = original;
    EXPECT_TRUE(copy.SharesWith(original));
    EXPECT_EQ(a.LiveBytes(), 500 * sizeof(std::uint16_t));

    // The writer gets an array of its own, on the heap; the other keeps its samples where they are.
    copy.Writable()[0] = 9;
    EXPECT_FALSE(copy.SharesWith(original));
    EXPECT_EQ(copy.get_allocator().Arena(), nullptr);
    EXPECT_EQ(copy[0], 9);
    EXPECT_TRUE(IsRamp(original));
    EXPECT_EQ(original.data(), storage);
    original.Writable()[1] = 1;
    EXPECT_EQ(original.data(), storage) << "an array no longer shared is written in place";
    original = Ramp(500, arena);

    // Growing a shared array copies it too, and the new samples are zeros.
    TSamples grown = original;
    grown.resize(600);
    EXPECT_TRUE(IsRamp(original));
    EXPECT_EQ(original.size(), 500u);
    EXPECT_TRUE(std::all_of(grown.begin() + 500, grown.end(), [](std::uint16_t v) { return v == 0; }));

    TSamples moved = std::move(original);
    EXPECT_TRUE(IsRamp(moved));
    EXPECT_EQ(moved.get_allocator().Arena(), &a) << "a move keeps the samples where they are";

    // The last of the sharers frees the array into the arena.
    const std::size_t live = a.LiveBytes();
    {
        const TSamples again = moved;
        moved.clear();
        EXPECT_EQ(a.LiveBytes(), live) << "still shared";
    }
    EXPECT_EQ(a.LiveBytes(), live - 500 * sizeof(std::uint16_t));
}

TEST_P(SampleArenaTest, EmptiedPagesGoBackAndTheMappingWithTheLastReference)
{
    constexpr std::size_t kArrays = 4000;
    constexpr std::size_t kSamples = 2000;  // 4000 bytes each: 16 MB in all
    CSampleAllocator arena = Create(kArrays * kSamples * sizeof(std::uint16_t));
    if (arena.Arena() == nullptr) return;
    CSampleArena& a = *arena.Arena();
    std::vector<TSamples> arrays;
    for (std::size_t k = 0; k < kArrays; ++k) arrays.push_back(Ramp(kSamples, arena, static_cast<std::uint16_t>(k)));
    a.Seal();
    const std::size_t pagesBefore = a.PagesInUse();
    const std::uint16_t* firstArray = arrays.front().data();
    ASSERT_TRUE(Resident(firstArray, kSamples * sizeof(std::uint16_t)));

    // Freeing the first half empties its pages, which go back (not resident
    // any more); the other half stays intact.
    for (std::size_t k = 0; k < kArrays / 2; ++k) arrays[k] = TSamples();
    EXPECT_LT(a.PagesInUse(), pagesBefore * 6 / 10);
    EXPECT_FALSE(Resident(firstArray, kSamples * sizeof(std::uint16_t)));
    for (std::size_t k = kArrays / 2; k < kArrays; ++k)
        ASSERT_TRUE(IsRamp(arrays[k], static_cast<std::uint16_t>(k))) << k;

    // The arena outlives the allocator that created it while arrays use it.
    CSampleArena* const raw = arena.Arena();
    arena = CSampleAllocator();
    EXPECT_EQ(raw->LiveBytes(), kArrays / 2 * kSamples * sizeof(std::uint16_t));
    arrays.clear();  // the last reference: ASan reports the arena if it stayed
}

// ------------------------------------------------------------- project reading

class SampleArenaProjectTest : public ::testing::Test {
protected:
    static constexpr int kObjects = 50;

    void SetUp() override
    {
        StreamIO::InitStreams();
        CSampleArena::SetPaging(CSampleArena::HugePagesOffered() ? apHugePages : apSmallPages);
    }
    void TearDown() override { CSampleArena::SetPaging(apHugePages); }

    static std::unique_ptr<TObject> Object(int i)
    {
        auto o = std::make_unique<TObject>();
        o->version = CVersion(2, 1, 0, 0);
        o->objectId = static_cast<std::uint32_t>(i);
        o->name = u"Object";
        o->guid = TGuid::NewRandom();
        o->waveform = Ramp(100 + static_cast<std::size_t>(i), CSampleAllocator(), static_cast<std::uint16_t>(i));
        o->sampleCount = static_cast<std::uint16_t>(o->waveform.size());
        return o;
    }

    // Writes a project with both lists and reads it back. Unless `work` says
    // otherwise, no working object is the twin of a downloaded one (their
    // times differ), so that each list holds samples of its own.
    using FWork = std::function<void(CSonarkData& objects)>;
    std::unique_ptr<SProjectImage> ReadBack(const FWork& work = NoTwins)
    {
        CSonarkData original, objects;
        for (int i = 0; i < kObjects; ++i) {
            original.Append(Object(i));
            objects.Append(Object(i));
        }
        work(objects);
        {
            CZVArchive ar(path_, CZVArchive::modeStore, 1024);
            WriteProject(ar, {.originalData = &original, .objects = &objects, .extended = true});
            ar.Close();
        }
        auto image = std::make_unique<SProjectImage>();
        CZVArchive ar(path_, CZVArchive::modeLoad, 1024);
        ReadProject(ar, none_, none_, *image);
        return image;
    }

    static void NoTwins(CSonarkData& objects)
    {
        for (int i = 0; i < objects.GetCount(); ++i) objects.GetObject(i)->dateTime = 1;
    }

    // The object with id `id` holds its samples intact.
    static bool Intact(const TObject& o)
    {
        return o.waveform.size() == 100 + o.objectId && IsRamp(o.waveform, static_cast<std::uint16_t>(o.objectId));
    }

    testsupport::TempDir dir_;
    std::u16string path_ = dir_.File("arena.zvl");
    const CSonarkData none_;
};

TEST_F(SampleArenaProjectTest, EachListReadsIntoOneArenaOfItsOwn)
{
    const auto image = ReadBack();
    ASSERT_EQ(image->objects.GetCount(), kObjects);
    CSampleArena* const arena = image->objects.At(0).waveform.get_allocator().Arena();
    ASSERT_NE(arena, nullptr);
    for (int i = 0; i < kObjects; ++i) {
        EXPECT_EQ(image->objects.At(i).waveform.get_allocator().Arena(), arena) << i;
        EXPECT_TRUE(Intact(image->objects.At(i))) << i;
    }
    EXPECT_NE(image->original.At(0).waveform.get_allocator().Arena(), arena);
    std::size_t bytes = 0;
    for (int i = 0; i < kObjects; ++i) bytes += image->objects.At(i).waveform.size() * sizeof(std::uint16_t);
    EXPECT_EQ(arena->LiveBytes(), bytes);
    EXPECT_LE(arena->MappedBytes(), bytes + kObjects * 16 + kPage) << "sealed: the tail went back";
}

// The allocator leaves elements it constructs without a value as they are;
// only the reader asks for that by name. Every other way to add samples
// gives zeros, in the heap as in an arena, also where a shrunk array's old
// values still lie in its capacity.
TEST_F(SampleArenaProjectTest, AWorkingObjectSharesTheEqualSamplesOfItsDownloadedTwin)
{
    const struct {
        const char* what;
        FWork work;
        bool shared;
    } cases[] = {
        {"the same objects", [](CSonarkData&) {}, true},
        {"in another order", [](CSonarkData& o) { o.Sort(smIdDescending); }, true},
        {"one sample changed", [](CSonarkData& o) { o.GetObject(kObjects / 2)->waveform.Writable()[5] += 1; }, false},
        {"measured at another time", [](CSonarkData& o) { o.GetObject(kObjects / 2)->dateTime += 1; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = ReadBack(c.work);
        ASSERT_EQ(image->objects.GetCount(), kObjects);
        const TObject* apart = nullptr;
        for (int i = 0; i < kObjects; ++i) {
            const TObject& o = image->objects.At(i);
            const bool twin = c.shared || o.objectId != kObjects / 2;
            if (!twin) apart = &o;
            // The downloaded list keeps the order written: object k has id k.
            EXPECT_EQ(o.waveform.SharesWith(image->original.At(static_cast<int>(o.objectId)).waveform), twin) << i;
            if (twin) {
                EXPECT_TRUE(Intact(o)) << i;
            }
        }
        if (apart == nullptr) continue;
        CSampleArena* const arena = apart->waveform.get_allocator().Arena();
        ASSERT_NE(arena, nullptr);
        EXPECT_NE(arena, image->original.At(0).waveform.get_allocator().Arena());
        EXPECT_EQ(arena->LiveBytes(), apart->waveform.size() * sizeof(std::uint16_t))
            << "the working list's arena holds only the samples it does not share";
    }
}

TEST_P(SampleArenaTest, NewSamplesAreZerosUnlessTheReaderAsksOtherwise)
{
    CSampleAllocator arena = Create(64 * 1024);
    const auto zeros = [](const TSamples& w, std::size_t from) {
        return std::all_of(w.begin() + static_cast<std::ptrdiff_t>(from), w.end(), [](std::uint16_t v) { return v == 0; });
    };
    for (const CSampleAllocator& from : {CSampleAllocator(), arena}) {
        SCOPED_TRACE(from.Arena() ? "arena" : "heap");
        TSamples w(300, from);
        EXPECT_TRUE(zeros(w, 0));
        w.assign(300, 0xBEEF);
        w.resize(200);
        w.resize(300);
        EXPECT_TRUE(zeros(w, 200));
        w.resize(100);
        EXPECT_TRUE(zeros(TSamples(50), 0));
    }
}

TEST_F(SampleArenaProjectTest, RemovingObjectsOneByOneFreesTheirSamples)
{
    auto image = ReadBack();
    CSonarkData& list = image->objects;
    const CSampleAllocator keep = list.At(0).waveform.get_allocator();  // watches the arena
    while (list.GetCount() > 0) {
        list.RemoveAt(list.GetCount() / 2);
        for (int i = 0; i < list.GetCount(); ++i) ASSERT_TRUE(Intact(list.At(i))) << i;
    }
    EXPECT_EQ(keep.Arena()->LiveBytes(), 0u);
}

TEST_F(SampleArenaProjectTest, CopiesAndMovedObjectsOutliveTheListRead)
{
    auto image = ReadBack();
    CSonarkData copied;
    copied.CopyFrom(image->objects);
    const TObject undoCopy = image->objects.At(3);  // what undo and paste keep
    EXPECT_TRUE(undoCopy.waveform.SharesWith(image->objects.At(3).waveform));

    CSonarkData document;
    MergeObjectList(document, image->original);  // the objects move with their arena
    TSamples kept = std::move(image->objects.GetObject(7)->waveform);
    image.reset();  // the lists read are gone

    ASSERT_EQ(copied.GetCount(), kObjects);
    ASSERT_EQ(document.GetCount(), kObjects);
    for (int i = 0; i < kObjects; ++i) {
        EXPECT_TRUE(Intact(copied.At(i))) << i;
        EXPECT_TRUE(Intact(document.At(i))) << i;
    }
    EXPECT_TRUE(Intact(undoCopy));
    EXPECT_TRUE(IsRamp(kept, 7));

    // A copy of a copy, then the first copy freed.
    CSonarkData second;
    second.CopyFrom(copied);
    copied.RemoveAll();
    for (int i = 0; i < kObjects; ++i) EXPECT_TRUE(Intact(second.At(i))) << i;
}

TEST_F(SampleArenaProjectTest, ATruncatedFileStillFailsAndLeavesNothingBehind)
{
    ReadBack();
    const auto bytes = std::filesystem::file_size(dir_.Path() / "arena.zvl");
    for (const auto keep : {bytes - 1, bytes / 3}) {
        std::filesystem::resize_file(dir_.Path() / "arena.zvl", keep);
        SProjectImage image;
        CZVArchive ar(path_, CZVArchive::modeLoad, 1024);
        EXPECT_THROW(ReadProject(ar, none_, none_, image), StreamIO::CFileException) << keep;
    }
}

}  // namespace
