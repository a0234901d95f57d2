// Picking the newest installer and firmware packages from a listing, and
// the failure counter of the firmware check.
#include "update/UpdateSearch.h"

#include <gtest/gtest.h>

#include "update/FirmwareCheck.h"

namespace {

using Update::SFtpEntry;

// File makes a plain file entry (the false flag) with a size that defaults to 100; tests give
// distinct sizes when they need to check which entry's size came back.
SFtpEntry File(std::u16string name, std::int64_t size = 100) { return SFtpEntry{std::move(name), false, size}; }

const CVersion k2440(2, 4, 4, 0);

TEST(FindNewestInstaller, NewestNewerThanTheProgram)
{
    const std::vector<SFtpEntry> both{File(u"Sonarklink_V_2_4_4_0.exe", 10), File(u"Sonarklink_V_2_4_5_0.exe", 20),
                                      File(u"Sonarklink_V_2_4_3_0.exe", 30)};
    const auto found = Update::FindNewestInstaller(both, k2440);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, u"Sonarklink_V_2_4_5_0.exe");
    EXPECT_EQ(found->size, 20);
    EXPECT_EQ(found->version, CVersion(2, 4, 5, 0));

    // The order of the listing does not matter.
    const std::vector<SFtpEntry> reversed{both.rbegin(), both.rend()};
    // The reversed copy puts the newest entry in the same middle slot but the others swapped, so a
    // result that depended on position would change.
    EXPECT_EQ(Update::FindNewestInstaller(reversed, k2440)->name, u"Sonarklink_V_2_4_5_0.exe");
}

TEST(FindNewestInstaller, NothingNewer)
{
    // An installer equal to the program's version counts as not newer, and an empty listing gives
    // an empty result as well.
    EXPECT_FALSE(Update::FindNewestInstaller({File(u"Sonarklink_V_2_4_4_0.exe")}, k2440));
    EXPECT_FALSE(Update::FindNewestInstaller({}, k2440));
    // Names the rule ignores, however new they look, and folders.
    const std::vector<SFtpEntry> ignored{File(u"Sonarklink_V_9_0_0_0.msi"), File(u"Sonarklink_9_0_0_0.exe"),
                                         File(u"Sonarklink_V_9_0_0_0.exe.sha256"),
                                         SFtpEntry{u"Sonarklink_V_9_0_0_0.exe", true, -1}};
    EXPECT_FALSE(Update::FindNewestInstaller(ignored, k2440));
}

TEST(FindNewestFirmware, PerKindAgainstTheInstalledVersion)
{
    const std::vector<SFtpEntry> entries{
        File(u"Lab-V2.3.1_FW.lod"), File(u"Lab-V2.4.0_FW.lod"), File(u"Lab-V2.3.5_FW.lod"),
        File(u"Lab-V1.1.0_OS.lod"), File(u"Lab-V2.5.0_FW.txt"),   // not a package
        SFtpEntry{u"Lab-V9.0.0_FW.lod", true, -1},                  // a folder
    };
    // Kind 1 is matched against the _FW packages: installed 2.3.0 picks 2.4.0 over 2.3.1 and
    // 2.3.5, while the .txt 2.5.0 and the 9.0.0 folder are skipped; the second field stays
    // CVersion() because no kind-2 component is given.
    const std::vector<Update::SInstalledComponent> lab{{1, CVersion(2, 3, 0, 0)}};
    EXPECT_EQ(Update::FindNewestFirmware(entries, lab), (Update::SFirmwareFound{CVersion(2, 4, 0, 0), CVersion()}));

    // With kind 1 already at 2.4.0 no firmware is newer, so its field is CVersion(); kind 2 at
    // 1.0.0 gets the 1.1.0 _OS package.
    const std::vector<Update::SInstalledComponent> withOs{{1, CVersion(2, 4, 0, 0)}, {2, CVersion(1, 0, 0, 0)}};
    EXPECT_EQ(Update::FindNewestFirmware(entries, withOs), (Update::SFirmwareFound{CVersion(), CVersion(1, 1, 0, 0)}));

    // Components of other kinds are not looked for.
    EXPECT_EQ(Update::FindNewestFirmware(entries, {{3, CVersion()}}), Update::SFirmwareFound{});
}

TEST(FindNewestFirmware, UntaggedPackagesCountForBothKinds)
{
    const std::vector<SFtpEntry> entries{File(u"Lab-V3.0.0.lod"), File(u"Lab-V2.0.0_OS.lod")};
    const std::vector<Update::SInstalledComponent> components{{1, CVersion(2, 0, 0, 0)}, {2, CVersion(1, 0, 0, 0)}};
    // The untagged 3.0.0 is newer than both installed versions and beats the tagged OS 2.0.0, so
    // both fields become 3.0.0.0.
    EXPECT_EQ(Update::FindNewestFirmware(entries, components),
              (Update::SFirmwareFound{CVersion(3, 0, 0, 0), CVersion(3, 0, 0, 0)}));
    // An OS package never counts for the firmware.
    EXPECT_EQ(Update::FindNewestFirmware({File(u"Lab-V9.0.0_OS.lod")}, {{1, CVersion(1, 0, 0, 0)}}),
              Update::SFirmwareFound{});
}

TEST(FirmwareFailCounter, AdviceOnceAfter101FailuresThenEvery51)
{
    // CountUnreachable is pure: the test feeds the returned count and limit back in on each call,
    // as a caller keeping the state would.
    int count = 0;
    int limit = 100;
    int advised = 0;
    for (int i = 1; i <= 101; ++i) {
        const auto next = Update::CountUnreachable(count, limit);
        count = next.count;
        limit = next.limit;
        advised += next.advise ? 1 : 0;
        if (i < 101) {
            EXPECT_FALSE(next.advise) << i;
        }
    }
    // Traced: calls 1 to 100 raise count to 100 without advice; the 101st takes it past the limit
    // of 100, advises once, resets count to 0 and halves the limit to 50.
    EXPECT_EQ(advised, 1);
    EXPECT_EQ(limit, 50);
    EXPECT_EQ(count, 0);

    // With limit 50 the same rule advises on the 51st call and halves the limit again, to 25.
    for (int i = 1; i <= 51; ++i) {
        const auto next = Update::CountUnreachable(count, limit);
        count = next.count;
        limit = next.limit;
        EXPECT_EQ(next.advise, i == 51) << i;
    }
    EXPECT_EQ(limit, 25);
}

TEST(FirmwareFailCounter, SmallLimits)
{
    // Each case gives the state passed in and the state expected back: an increment still within
    // the limit only adds one, one past it advises and resets the count, and the new limit is half
    // the old one unless the count reached is below 11, as with limits 5, 0 and -4, where it
    // becomes 10.
    const struct {
        int count, limit;
        Update::SFailCounter expected;
    } cases[] = {
        {0, 100, {1, 100, false}},
        {100, 100, {0, 50, true}},
        {10, 10, {0, 5, true}},    // count 11 is not below 11: half the limit
        {5, 5, {0, 10, true}},     // count 6 is below 11: the limit becomes 10
        {0, 0, {0, 10, true}},
        {3, -4, {0, 10, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Update::CountUnreachable(c.count, c.limit), c.expected) << c.count << " " << c.limit;
}

}  // namespace
