// Progress of an installer download: pieces of size / 10000 bytes, the
// bar and the text passed on only when they change.
#include "update/DownloadProgress.h"

#include <gtest/gtest.h>

#include "base/Text.h"

namespace {

struct Recorder {
    std::vector<int> percents;
    std::vector<std::u16string> texts;

    // Both callbacks capture this, so the Recorder must outlive the progress object that Make
    // returns.
    Update::CDownloadProgress Make(std::int64_t size)
    {
        return Update::CDownloadProgress(size, [this](int p) { percents.push_back(p); },
                                         [this](const std::u16string& t) { texts.push_back(t); });
    }
};

TEST(DownloadProgress, TwentyMegabytesInChunksOfAnySize)
{
    // 20 * 1048576 = 20971520 bytes, and 20971520 / 10000 = 2097 in integer division, which is the
    // piece size checked below.
    const std::int64_t size = 20 * 1048576;
    // Chunks of 16384, 1000 and 2097 bytes are larger than, smaller than and equal to one piece,
    // and the last value adds the whole file at once; the recorded sequence must not depend on how
    // the bytes arrive.
    for (const std::int64_t chunk : {std::int64_t{1} << 14, std::int64_t{1000}, std::int64_t{2097}, size}) {
        Recorder r;
        auto progress = r.Make(size);
        EXPECT_EQ(progress.PieceSize(), 2097);
        progress.Begin();
        // std::min trims the last chunk to the bytes still left, because an Add past the size
        // returns false and would stop the test.
        for (std::int64_t left = size; left > 0; left -= chunk) ASSERT_TRUE(progress.Add(std::min(chunk, left)));
        EXPECT_TRUE(progress.Complete());

        ASSERT_GE(r.texts.size(), 3u);
        EXPECT_EQ(r.texts[0], u"0");
        // A single whole-size Add jumps straight to the end, so only the first and last values are
        // checked in that case.
        if (chunk < size) {
            // The first piece (2097 bytes) shows 0.00; the text changes about every 5 pieces.
            EXPECT_EQ(r.texts[1], u"0.00 MB downloaded");
            EXPECT_EQ(r.texts[2], u"0.01 MB downloaded");
            EXPECT_EQ(r.texts[6], u"0.05 MB downloaded");
            // 2002 is the initial "0" plus the 2001 values 0.00 through 20.00 in steps of 0.01.
            EXPECT_EQ(r.texts.size(), 2002u);  // "0", then 0.00 ... 20.00
            EXPECT_EQ(r.percents.size(), 101u);
        }
        EXPECT_EQ(r.texts.back(), u"20.00 MB downloaded");
        EXPECT_EQ(r.percents.front(), 0);
        EXPECT_EQ(r.percents.back(), 100);
        // No two neighbours may be equal, which shows that a callback fires only when its value
        // changes.
        for (std::size_t i = 1; i < r.texts.size(); ++i) EXPECT_NE(r.texts[i], r.texts[i - 1]);
        for (std::size_t i = 1; i < r.percents.size(); ++i) EXPECT_GT(r.percents[i], r.percents[i - 1]);
    }
}

TEST(DownloadProgress, PercentIsTruncated)
{
    Recorder r;
    auto progress = r.Make(30000);  // pieces of 3 bytes
    progress.Begin();
    // 8997 / 3 = 2999 of 10000 pieces, which is 29.99 %; truncation reports 29 where rounding
    // would report 30.
    ASSERT_TRUE(progress.Add(8997));  // 2999 pieces: 29.99 % shows 29
    EXPECT_EQ(r.percents.back(), 29);
    ASSERT_TRUE(progress.Add(3));
    EXPECT_EQ(r.percents.back(), 30);
}

TEST(DownloadProgress, SmallFilesStillMoveAndFinish)
{
    Recorder r;
    auto progress = r.Make(500);  // below 10000 bytes: pieces of one byte
    EXPECT_EQ(progress.PieceSize(), 1);
    progress.Begin();
    ASSERT_TRUE(progress.Add(500));
    EXPECT_TRUE(progress.Complete());
    EXPECT_EQ(r.percents.back(), 100);

    Recorder empty;
    // A zero-byte download is complete at once, and adding zero bytes is accepted and reports 100.
    auto none = empty.Make(0);
    none.Begin();
    EXPECT_TRUE(none.Complete());
    ASSERT_TRUE(none.Add(0));
    EXPECT_EQ(empty.percents.back(), 100);
}

TEST(DownloadProgress, MoreThanTheSizeIsRefused)
{
    Recorder r;
    auto progress = r.Make(100);
    ASSERT_TRUE(progress.Add(60));
    // 60 + 41 goes past 100, so the Add is refused and nothing is counted; Received stays at 60.
    EXPECT_FALSE(progress.Add(41));
    EXPECT_EQ(progress.Received(), 60);
    EXPECT_FALSE(progress.Add(-1));
    // The exact remaining 40 bytes are still accepted after the refused calls.
    EXPECT_TRUE(progress.Add(40));
    EXPECT_TRUE(progress.Complete());
}

}  // namespace
