// The strip's smaller parts: the sounds installed with the program (a
// missing file is silent) and the trend plot's ranges.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "gui/live/LiveSounds.h"
#include "gui/live/LiveTrendPlot.h"

namespace {

TEST(LiveSounds, InstalledBesideTheProgramAndSilentWhenMissing)
{
    CLiveSounds sounds;
    // The build tree holds the sounds where the program built there looks.
    EXPECT_EQ(QDir(sounds.Folder()).canonicalPath(),
              QDir(QStringLiteral(SONARK_BINARY_DIR "/share/sonarklink/sounds")).canonicalPath());
    for (const auto sound : {CLiveSounds::countdown, CLiveSounds::captured}) {
        QFile file(sounds.FilePath(sound));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray head = file.read(12);
        EXPECT_TRUE(head.startsWith("RIFF") && head.endsWith("WAVE")) << file.fileName().toStdString();
    }
    sounds.SetFolder(QStringLiteral(SONARK_BINARY_DIR "/no-such-folder"));
    EXPECT_FALSE(sounds.Play(CLiveSounds::countdown));
    EXPECT_FALSE(sounds.Play(CLiveSounds::captured));
}

TEST(LiveTrendPlot, RangesHoldEveryPointWithRoom)
{
    struct Case {
        std::vector<STrendPoint> points;
        double xMax, yMin, yMax;
    };
    const Case cases[] = {
        {{}, 10, 0, 1},
        {{{1, 4000}}, 10, 3600, 4400},             // one value: a tenth of it either side
        {{{1, 4000}, {2, 4100}}, 10, 3990, 4110},  // a tenth of the spread
        {{{5, 0}, {42.5, 0}}, 42.5, -1, 1},        // flat zero still has room
    };
    for (const Case& c : cases) {
        TPlotSettings s;
        TrendRanges(c.points, s);
        EXPECT_DOUBLE_EQ(s.xMin, 0);
        EXPECT_DOUBLE_EQ(s.xMax, c.xMax);
        EXPECT_DOUBLE_EQ(s.yMin, c.yMin);
        EXPECT_DOUBLE_EQ(s.yMax, c.yMax);
    }
}

TEST(LiveTrendPlot, OneQuantityAtATime)
{
    CLiveTrendPlot plot(nullptr);
    plot.AddPoint(1, 4000, true);
    plot.AddPoint(2, 4010, true);
    plot.AddPoint(3, 37.5, false);  // a reading without velocity starts the plot afresh
    ASSERT_EQ(plot.Points().size(), 1u);
    EXPECT_DOUBLE_EQ(plot.Points()[0].value, 37.5);
    plot.Clear(false);
    EXPECT_TRUE(plot.Points().empty());
}

}  // namespace
