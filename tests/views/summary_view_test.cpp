// The summary page: the bar width and panel stacking arithmetic, the
// clickable labels, the right-click menu, the comment, printing to a PDF
// and the picture export checked by ImageMagick; and a screenshot.
#include <QFile>
#include <QPdfWriter>
#include <QScrollBar>

#include "gui/pages/SummaryView.h"
#include "gui/pages/TabSummary.h"
#include "gui/paint/SummaryLayout.h"
#include "resources/StringIds.h"
#include "support/ImageTools.h"
#include "support/Screenshot.h"
#include "views/GridPageFixture.h"

namespace {

using viewtest::GridPageFixture;

// ChooseBarWidth returns the widest bar with its gap such that n bars plus n + 2 gaps fit the
// room. For example, 28 bars of 24 need 672 + 30 × 2 = 732 ≤ 750. The gap is 2 at width 24 and 1
// at narrower widths, until widths below 3 drop it.
TEST(SummaryLayout, BarWidthIsTheWidestThatFits)
{
    struct Case {
        // n is the bar count, room the pixels available, and width and gap the expected result.
        int n, room, width, gap;
    } cases[] = {
        {10, 750, 24, 2},
        {28, 750, 24, 2},   // 672 + 60 = 732
        {29, 750, 23, 1},   // 24: 696 + 62 > 750
        {40, 750, 17, 1},   // 680 + 42 = 722; 18 would need 762
        {300, 750, 2, 0},   // below 3 pixels the gaps go
        {1000, 750, 1, 0},  // nothing fits: the narrowest
        {1, 26, 23, 1},     // 24 needs 24 + 3 gaps of 2
    };
    // Each case is checked on both fields, and a failure names its count and room.
    for (const Case& c : cases) {
        const SBarWidth b = ChooseBarWidth(c.n, c.room);
        EXPECT_EQ(b.width, c.width) << c.n << " in " << c.room;
        EXPECT_EQ(b.gap, c.gap) << c.n << " in " << c.room;
    }
    // 750 is the room that the narrow page case below passes for 120 bars on an 800-pixel diagram.
    EXPECT_EQ(BarRoom(800, 10), 750);
}

// StackPanels reports the values panel's height and whether the panels stack or the comment moves
// below. The values may grow taller, and so narrower, to stay beside the statistics, but only up
// to sideLimit; past that they go below the statistics.
TEST(SummaryLayout, PanelsGoSideBySideOrTheStatisticsComeFirst)
{
    // 100 values of 20 pixels a line, 50 pixels a column.
    const auto width = [](int height) {
        // Lines per column come from 20 pixels a line, clamped to at least one so a height under
        // 20 still gives a column.
        const int perColumn = std::max(height / 20, 1);
        // Ceiling division gives the columns for 100 values. At 190 pixels that is 9 per column
        // and 12 columns, so 600 pixels; at 270 it is 13 per column and 8 columns, so 400; at 350
        // it is 17 per column and 6 columns, so 300.
        return (100 + perColumn - 1) / perColumn * 50;
    };
    struct Case {
        // width is the page width; beside and comment are passed through as the statistics and
        // comment widths. sideLimit caps the height the values may grow to while beside, and
        // oneColumn caps the height outright, as in the last case, where 250 is returned although
        // nothing fits.
        int width, beside, comment, sideLimit, oneColumn;
        int height;
        bool stacked, commentBelow;
    } cases[] = {
        {2000, 400, 200, 440, 2000, 190, false, false},  // 12 columns beside, comment beside too
        {1050, 400, 200, 440, 2000, 190, false, true},   // no room left for the comment
        {800, 400, 200, 440, 2000, 270, false, true},    // grows to 8 columns of 13 lines
        {800, 400, 200, 250, 2000, 190, true, false},    // may not grow enough: values below
        {700, 300, 200, 250, 2000, 190, true, false},    // ... and the comment beside the statistics
        {300, 400, 200, 440, 2000, 350, true, true},     // narrow: values below in 6 columns of 17
        {100, 400, 200, 440, 250, 250, true, true},      // never fits: one column at most
    };
    for (const Case& c : cases) {
        // 190 is the base values height, the height every unstacked case that needs no growth
        // keeps.
        const SPanelStack s = StackPanels(c.width, 190, c.beside, c.comment, c.sideLimit, c.oneColumn, width);
        EXPECT_EQ(s.valuesHeight, c.height) << c.width << " beside " << c.beside;
        EXPECT_EQ(s.stacked, c.stacked) << c.width << " beside " << c.beside;
        EXPECT_EQ(s.commentBelow, c.commentBelow) << c.width << " beside " << c.beside;
        // Only for stacked cases that grew and stay under the cap: the chosen height must fit the
        // width and be the lowest such height in 20-pixel steps. For width 300, 350 fits (300
        // pixels) while 330 would need 7 columns, 350 pixels.
        if (c.stacked && c.height > 190 && c.height < c.oneColumn) {
            EXPECT_LE(width(s.valuesHeight), c.width);  // the lowest height that fits the width
            EXPECT_GT(width(s.valuesHeight - 20), c.width);
        }
    }
}

// LabelStep is the stride between drawn labels. It is 1 while the pitch is at least the label
// thickness; otherwise it is the smallest step whose pitch sum reaches it, for example 3.8 × 5 ≥
// 16. A zero pitch still gives 1.
TEST(SummaryLayout, LabelsThinnedToWhatFits)
{
    struct Case {
        double pitch;
        int thickness, step;
    } cases[] = {{26, 15, 1}, {15, 15, 1}, {14.9, 15, 2}, {3.8, 16, 5}, {1, 16, 16}, {0, 16, 1}};
    for (const Case& c : cases) EXPECT_EQ(LabelStep(c.pitch, c.thickness), c.step) << c.pitch;
}

// With 10 pixels a character, a 100-pixel limit keeps seven letters plus "...", exactly 100
// pixels.
TEST(SummaryLayout, NamesShortenedAndBarsSorted)
{
    const auto width = [](const QString& s) { return static_cast<int>(s.size()) * 10; };
    EXPECT_EQ(ShortenText(QStringLiteral("abcdefghijklmnop"), 100, width), QStringLiteral("abcdefg..."));
    EXPECT_EQ(ShortenText(QStringLiteral("short"), 100, width), QStringLiteral("short"));

    const std::vector<SBarValueIndex> bars{
        {3, QStringLiteral("b"), 5.0, 0}, {1, QString(), 9.0, 1}, {2, QStringLiteral("a"), 1.0, 2}, {4, QString(), 2.0, 3}};
    const auto ids = [&](int order) {
        std::vector<SBarValueIndex> b = bars;
        SortBars(b, order);
        std::vector<int> out;
        for (const auto& x : b) out.push_back(x.objectId);
        return out;
    };
    EXPECT_EQ(ids(0), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ids(1), (std::vector<int>{2, 4, 3, 1}));
    EXPECT_EQ(ids(2), (std::vector<int>{1, 4, 2, 3}));  // empty names first, by id
}

// Fixture that opens a summary page on n downloaded objects. It replaces the comment dialog with a
// stub and converts area rectangles to viewport points for mouse events.
class SummaryPage : public GridPageFixture {
protected:
    /// Objects 1..n, all in the summary, and the page at `size`.
    void Open(int n, QSize size = {1200, 800})
    {
        Download(1, static_cast<std::uint32_t>(n));
        // Every object is put in the summary, so each becomes a bar.
        doc.SetAllInSummary(true);
        summary = std::make_unique<CTabSummary>(doc, ui);
        summary->resize(size);
        summary->show();
        // The stub records the text it was given and always answers "Walls of level 2", so the
        // edit test can check both directions.
        summary->View().SetCommentEditor([this](const QString& current) -> std::optional<QString> {
            edited << current;
            return QStringLiteral("Walls of level 2");
        });
        // The tests read LastLayout and AreaRect right after Open, so a paint is forced first.
        View().viewport()->repaint();
    }
    CSummaryView& View() const { return summary->View(); }
    QPoint Centre(int id, int position = 0) const
    {
        // A missing area fails the test but still yields a point: the centre of an empty
        // rectangle.
        const auto rect = View().AreaRect(id, position);
        EXPECT_TRUE(rect.has_value()) << "no area " << id;
        // AreaRect is in content coordinates; subtracting the scroll bar values gives the viewport
        // point the mouse needs.
        const QPoint offset(View().horizontalScrollBar()->value(), View().verticalScrollBar()->value());
        return rect.value_or(QRect()).center() - offset;
    }
    void ClickArea(int id)
    {
        QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, Centre(id));
        // The repaint after each click lets the next Centre and layout reads see the changed
        // labels.
        View().viewport()->repaint();
    }

    std::unique_ptr<CTabSummary> summary;
    QStringList edited;
};

TEST_F(SummaryPage, LayoutStacksOnlyWhenThePanelsDoNotFit)
{
    Open(5, {1400, 900});
    const CSummaryView::SLayout& wide = View().LastLayout();
    EXPECT_FALSE(wide.stacked);
    EXPECT_EQ(wide.bar.width, 24);
    EXPECT_GT(wide.statistics.left(), wide.values.right());
    EXPECT_GT(wide.comment.left(), wide.statistics.right());

    summary.reset();
    Open(120, {700, 900});
    const CSummaryView::SLayout& narrow = View().LastLayout();
    // Narrower windows keep an 800-pixel diagram and scroll, which is why the bar width below is
    // computed from 800 rather than 700.
    EXPECT_EQ(narrow.width, 800);  // the diagram never below 800
    // The panels keep to the window: the values grow taller to leave the
    // statistics room beside them, the comment goes below.
    EXPECT_GT(narrow.values.height(), 190);
    EXPECT_GT(narrow.statistics.left(), narrow.values.right());
    EXPECT_LE(narrow.statistics.right(), 700);
    EXPECT_GT(narrow.comment.top(), narrow.statistics.bottom());
    EXPECT_GE(narrow.comment.left(), narrow.statistics.left());
    EXPECT_EQ(narrow.bar.width, ChooseBarWidth(120, BarRoom(800, 10)).width);

    summary.reset();
    Open(300, {500, 900});
    const CSummaryView::SLayout& stacked = View().LastLayout();
    EXPECT_TRUE(stacked.stacked);  // the statistics first, the values below them
    EXPECT_EQ(stacked.statistics.left(), 10);
    EXPECT_GT(stacked.values.top(), std::max(stacked.statistics.bottom(), stacked.comment.bottom()));
    EXPECT_LE(stacked.values.right(), 500);
}

TEST_F(SummaryPage, HundredsOfMembersKeepThePanelsApart)
{
    // Each width opens a fresh page, so nothing from the previous width carries over.
    for (const int width : {1200, 900, 640}) {
        summary.reset();
        Open(300, {width, 800});
        doc.SetSummaryComment(u"Columns of the second floor, measured after curing for 28 days.");
        View().viewport()->repaint();
        const CSummaryView::SLayout& l = View().LastLayout();
        const QRect panels[] = {l.values, l.statistics, l.comment};
        for (const QRect& a : panels)
            for (const QRect& b : panels)
                EXPECT_TRUE(&a == &b || !a.intersects(b)) << width << ": " << a.x() << "," << a.y();
        EXPECT_LE(l.statistics.right(), View().viewport()->width()) << width;
        if (width == 1200) testsupport::SaveScreenshot(*summary, QStringLiteral("summary_many"));
    }
}

TEST_F(SummaryPage, LabelsCycleQuantityAndOrderAndTheCommentIsEdited)
{
    Open(3);
    EXPECT_EQ(doc.Summary().GetQuantity(), sqTime1);
    ClickArea(suQuantity);
    EXPECT_EQ(doc.Summary().GetQuantity(), sqVelocity);
    // Any order at or below zero is accepted as the starting one; one click must give 1.
    EXPECT_EQ(std::max(doc.Summary().GetOrder(), 0), 0);
    ClickArea(suOrder);
    EXPECT_EQ(doc.Summary().GetOrder(), 1);
    ClickArea(suComment);
    ASSERT_EQ(edited.size(), 1);
    // The editor was handed the current comment, empty on a fresh page.
    EXPECT_TRUE(edited[0].isEmpty());
    EXPECT_EQ(doc.Summary().GetComment(), u"Walls of level 2");
    // Hover over a label shows the hand.
    QTest::mouseMove(View().viewport(), Centre(suQuantity));
    EXPECT_EQ(View().HoveredArea(), suQuantity);
    EXPECT_EQ(View().viewport()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(SummaryPage, OneMemberHasNoOrderLabel)
{
    Open(1);
    EXPECT_FALSE(View().AreaRect(suOrder).has_value());
    EXPECT_TRUE(View().AreaRect(suQuantity).has_value());
}

TEST_F(SummaryPage, MoreThanAThousandMembersDrawAThousandBars)
{
    Open(1001);
    EXPECT_EQ(doc.Summary().GetMemberCount(), 1001);
    // Members beyond 1000 stay in the summary but get no bar, so 999 is the last bar area.
    EXPECT_EQ(View().Bars().size(), 1000u);
    EXPECT_EQ(View().LastLayout().bar.width, 1);
    EXPECT_TRUE(View().AreaRect(suBar, 999).has_value());
    EXPECT_FALSE(View().AreaRect(suBar, 1000).has_value());
}

TEST_F(SummaryPage, RightClickRemovesTheBarOrAddsAll)
{
    Open(3);
    ASSERT_EQ(View().Bars().size(), 3u);
    // The document index is taken before the removal, since the bar list changes afterwards.
    const int object = View().Bars()[1].objectIndex;
    {
        viewtest::PopupAnswer answer(StringId::removeMeasurement);
        QContextMenuEvent event(QContextMenuEvent::Mouse, Centre(suBar, 1), View().viewport()->mapToGlobal(Centre(suBar, 1)));
        QApplication::sendEvent(View().viewport(), &event);
        ASSERT_TRUE(answer.Answered());
        // A hit bar adds its own entries to the menu: 4 texts here against 2 on empty space.
        ASSERT_EQ(answer.texts.size(), 4);
        EXPECT_TRUE(answer.texts[0].startsWith(QStringLiteral("Remove measurement Object 2")));
    }
    EXPECT_EQ(doc.Objects().At(object).inSummary, 0);
    EXPECT_EQ(doc.Summary().GetMemberCount(), 2);
    View().viewport()->repaint();
    {
        viewtest::PopupAnswer answer(StringId::addAllMeasurements);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), View().viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(View().viewport(), &event);
        ASSERT_TRUE(answer.Answered());
        EXPECT_EQ(answer.texts.size(), 2);  // no bar hit: only the two entries for all
    }
    EXPECT_EQ(doc.Summary().GetMemberCount(), 3);
}

// The page follows every value it shows: an edit of a member's Time 1
// (through the document, as the object page and the waveform cell make it)
// moves its bar, and values grown too wide to stand beside the statistics
// are laid out again, as a page opened on the edited project lays them out.
TEST_F(SummaryPage, AMembersEditMovesItsBarAndTheLayoutFollows)
{
    const QSize size(1400, 900);
    Open(100, size);
    ASSERT_FALSE(View().LastLayout().stacked) << "the short values fit beside the statistics";
    // Time 1 values near the top of the unsigned 32-bit range make the value labels wide enough to
    // force a new layout.
    for (int k = 0; k < 100; ++k) doc.SetTime1(k, 4'000'000'000u + static_cast<std::uint32_t>(k));
    View().viewport()->repaint();
    for (const SBarValueIndex& bar : View().Bars()) {
        // 4e9 + k hundredths of a µs
        EXPECT_DOUBLE_EQ(bar.value, 40'000'000.0 + bar.objectIndex / 100.0) << bar.objectId;
    }
    EXPECT_DOUBLE_EQ(doc.Summary().GetStatistics(sqTime1).maximum, 40'000'000.99);

    // A second page on the same document is the layout reference: the edited page must match it
    // rectangle for rectangle.
    CTabSummary opened(doc, ui);
    opened.resize(size);
    opened.show();
    opened.View().viewport()->repaint();
    const CSummaryView::SLayout& fresh = opened.View().LastLayout();
    ASSERT_NE(fresh.values.height(), 190) << "the wide values no longer fit beside the statistics as they were";
    const CSummaryView::SLayout& edited = View().LastLayout();
    EXPECT_EQ(edited.values, fresh.values);
    EXPECT_EQ(edited.statistics, fresh.statistics);
    EXPECT_EQ(edited.comment, fresh.comment);
}

TEST_F(SummaryPage, PrintsOnePageAsAPdf)
{
    Open(4);
    const std::string path = (dir.Path() / "summary.pdf").string();
    {
        QPdfWriter pdf(QString::fromStdString(path));
        summary->PrintTo(pdf);
    }
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Page objects are counted with each separator that may follow "/Type /Page"; "/Type /Pages"
    // is not matched, because 's' follows.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
}

TEST_F(SummaryPage, ExportWritesThePictureTheFileNameAsks)
{
    Open(4);
    const QImage shown = summary->VisiblePicture();
    struct Case {
        const char* name;
        const char* format;  // ImageMagick's name; empty: nothing written
    } cases[] = {{"s.png", "PNG"}, {"s.BMP", "BMP3"}, {"s.jpg", "JPEG"}, {"s.gif", ""}};
    for (const Case& c : cases) {
        const std::string path = (dir.Path() / c.name).string();
        const bool written = summary->ExportPicture(QString::fromStdString(path));
        EXPECT_EQ(written, *c.format != 0) << c.name;
        if (!written) {
            EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
            continue;
        }
        EXPECT_EQ(testsupport::Identify(path, "%m %w %h"),
                  std::string(c.format) + " " + std::to_string(shown.width()) + " " + std::to_string(shown.height()));
        // JPEG is checked only for format and size.
        if (std::string(c.format) == "JPEG") continue;  // lossy
        const testsupport::SDecodedPicture decoded = testsupport::DecodePicture(path);
        ASSERT_FALSE(decoded.rgb.empty()) << c.name;
        for (const QPoint at : {QPoint(3, 3), Centre(suBar, 0), Centre(suQuantity)}) {
            const QRgb want = shown.pixel(at);
            const std::uint8_t* got = decoded.At(at.x(), at.y());
            // The exported files carry no transparency, so the expected pixel gets a full alpha
            // before comparing.
            EXPECT_EQ(QColor(got[0], got[1], got[2]).rgb(), want | 0xFF000000u) << c.name << " at " << at.x() << "," << at.y();
        }
    }
    // Successful exports show no message; the failing one below must add exactly one.
    EXPECT_TRUE(ui.messages.empty());
    // A folder that does not exist: message 1285, nothing written.
    const std::string bad = (dir.Path() / "missing" / "s.png").string();
    EXPECT_FALSE(summary->ExportPicture(QString::fromStdString(bad)));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], u"Encoding of graphic file failed. This can happen on very large files.");
}

TEST_F(SummaryPage, Screenshot)
{
    // Twelve members on a wide window with a comment give the picture saved as the page's
    // screenshot.
    Open(12, {1300, 900});
    doc.SetSummaryComment(u"Columns of the second floor, measured after curing for 28 days.");
    View().viewport()->repaint();
    testsupport::SaveScreenshot(*summary, QStringLiteral("summary_page"));
}

}  // namespace

