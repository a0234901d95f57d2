// The object fields' description against what the views need of it: every
// column has a heading the string table holds and a text, every JSON form
// what it shows, every sort order its key and column; the units named are
// the ones the texts show; and a golden project's grid row, column by
// column, is the text the program has always shown.
#include "data/ObjectFields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Text.h"
#include "data/DerivedValues.h"
#include "data/ObjectRowText.h"
#include "data/SonarkDoc.h"
#include "data/TestPoint.h"
#include "resources/StringTable.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(SONARK_TEST_DATA) / "golden";

std::string NameOf(NObjectField field)
{
    return std::string(FieldOf(field).name);
}

TEST(ObjectFieldsTest, EveryColumnHasAHeadingAndAText)
{
    const struct {
        NFieldView view;
        const char* name;
        bool headingFromStrings;  // the text export's headings are the file's own
    } views[] = {{NFieldView::grid, "grid", true},
                 {NFieldView::gridTestPoints, "grid's test points", true},
                 {NFieldView::table, "table", true},
                 {NFieldView::report, "report", true},
                 {NFieldView::csv, "export", false}};
    for (const auto& v : views) {
        for (const NObjectField field : ViewFields(v.view)) {
            SCOPED_TRACE(std::string(v.name) + " " + NameOf(field));
            const SObjectField& f = FieldOf(field);
            if (v.headingFromStrings) {
                EXPECT_TRUE(Strings::HasBuiltIn(f.heading)) << f.heading;
            }
            // The date and time are the one column that takes the user's formats instead.
            EXPECT_EQ(f.text == nullptr, field == NObjectField::dateTime);
        }
    }
}

TEST(ObjectFieldsTest, EachJsonFormHasWhatItShows)
{
    for (const NObjectField field : ViewFields(NFieldView::json)) {
        SCOPED_TRACE(NameOf(field));
        const SObjectField& f = FieldOf(field);
        switch (f.json) {
        case NJsonForm::plain:
        case NJsonForm::flag: EXPECT_NE(f.stored, nullptr); break;
        case NJsonForm::quantity:
            EXPECT_NE(f.stored, nullptr);
            EXPECT_NE(f.shown, nullptr);
            break;
        case NJsonForm::code:
            EXPECT_NE(f.stored, nullptr);
            EXPECT_NE(f.text, nullptr);
            break;
        case NJsonForm::composed: break;
        case NJsonForm::none: ADD_FAILURE() << "listed in the view without a form"; break;
        }
    }
    // The stored-field listing shows every field but the curve and the
    // waveform, which it lists in their own way.
    for (const SObjectField& f : ObjectFieldTable()) {
        EXPECT_EQ(f.stored == nullptr, f.field == NObjectField::curve || f.field == NObjectField::waveform)
            << f.name;
    }
}

// A value computed from others is kept and shown like a measured one: its
// stored value (the curve its own form in the listing) and its text.
TEST(ObjectFieldsTest, EveryComputedValueIsStoredAndHasAText)
{
    for (const SObjectField& f : ObjectFieldTable()) {
        if (!kDerivedFields.Has(f.field)) continue;
        SCOPED_TRACE(NameOf(f.field));
        EXPECT_TRUE(f.stored != nullptr || f.field == NObjectField::curve);
        EXPECT_NE(f.text, nullptr);
    }
}

// The orders a click on a header chooses, as the grid has always had them.
TEST(ObjectFieldsTest, EverySortModeOrdersByItsColumnsKey)
{
    const struct {
        int column;
        int ascending;
    } columns[] = {{0, 1}, {1, 5}, {2, 3}, {3, 7}, {4, 9}, {5, 11}, {6, 13},
                   {7, 15}, {8, 17}, {9, 19}, {10, 21}, {11, 23}, {13, 25}};
    for (const auto& c : columns) {
        for (const int mode : {c.ascending, c.ascending + 1}) {
            SCOPED_TRACE("mode " + std::to_string(mode));
            const SObjectField* f = FieldSortedBy(mode);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(GridColumnOf(f->field), c.column);
            EXPECT_EQ(mode == f->ascending, mode == c.ascending);
            // Names compare as texts; every other order needs its key.
            EXPECT_EQ(f->sortKey == nullptr, f->field == NObjectField::name);
        }
    }
    EXPECT_EQ(FieldSortedBy(0), nullptr);
    EXPECT_EQ(FieldSortedBy(27), nullptr);
    EXPECT_EQ(FieldOf(NObjectField::curve).ascending, smKeep) << "the curve column sorts by nothing";
}

// The grid's own columns keep their numbers; the test point columns follow
// them, in a basic project's grid as in an extended one's.
TEST(ObjectFieldsTest, TestPointColumnsFollowTheProjectsOwnColumns)
{
    using F = NObjectField;
    const struct {
        bool extended;
        bool points;
        int count;
        std::vector<std::pair<int, std::optional<F>>> columns;  // column, field shown
    } cases[] = {
        {false, false, 10, {{0, F::objectId}, {9, F::correctionFactor}, {10, std::nullopt}}},
        {false, true, 13, {{9, F::correctionFactor}, {10, F::element}, {11, F::pointX}, {12, F::pointY},
                           {13, std::nullopt}}},
        {true, false, 14, {{13, F::reboundValue}, {14, std::nullopt}}},
        {true, true, 17, {{13, F::reboundValue}, {14, F::element}, {15, F::pointX}, {16, F::pointY},
                          {17, std::nullopt}, {-1, std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extended ? "extended" : "basic") + (c.points ? " with points" : ""));
        EXPECT_EQ(GridColumnCount(c.extended, c.points), c.count);
        for (const auto& [col, field] : c.columns) EXPECT_EQ(GridField(col, c.extended, c.points), field) << col;
    }
    for (const NObjectField f : ViewFields(NFieldView::gridTestPoints)) {
        EXPECT_TRUE(IsTestPointField(f));
        EXPECT_EQ(GridColumnOf(f), -1) << "not one of the fixed columns";
        EXPECT_EQ(FieldOf(f).ascending, smKeep) << "sort modes reach the file's object lists";
    }
}

// A test point shows in the object's length unit, like the distance; an
// object without one shows no element and "--" for x and y.
TEST(ObjectFieldsTest, TestPointTextsFollowTheObjectsUnit)
{
    CSonarkData list;
    for (const std::uint8_t unit : {0, 1, 0}) {
        auto o = std::make_unique<TObject>();
        o->unitSystem = unit;
        list.Append(std::move(o));
    }
    StoreTestPoint(*list.GetObject(0), STestPoint{u"Wall W2 north", 125000, -5000});
    StoreTestPoint(*list.GetObject(1), STestPoint{u"Column C3", 30480, 0});  // 0.3048 m = 1 ft
    const struct {
        int index;
        NObjectField field;
        const char* text;
        double shown;
    } cases[] = {
        {0, NObjectField::element, "Wall W2 north", 0},
        {0, NObjectField::pointX, "1.250 m", 1.25},
        {0, NObjectField::pointY, "-0.050 m", -0.05},
        {1, NObjectField::pointX, "1.000 ft", 1.0},
        {1, NObjectField::pointY, "0.000 ft", 0.0},
        {2, NObjectField::element, "", 0},
        {2, NObjectField::pointX, "--", 0},
        {2, NObjectField::pointY, "--", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + NameOf(c.field));
        const SObjectField& f = FieldOf(c.field);
        EXPECT_EQ(Text::ToUtf8(f.text(list, c.index, false, true)), c.text);
        if (f.shown) {
            EXPECT_NEAR(f.shown(list, c.index), c.shown, 1e-6);
        }
    }
    // Metric texts (the export's form) are in metres whatever the object's unit.
    EXPECT_EQ(Text::ToUtf8(PointXText(list, 1, true, true)), "0.305 m");
}

// The golden projects opened as the program opens them, in the local time of UTC.
class GoldenFieldsTest : public ::testing::Test {
protected:
    std::unique_ptr<CSonarkDoc> Open(const std::string& golden)
    {
        auto doc = std::make_unique<CSonarkDoc>(dir.Path() / "curves", ui);
        EXPECT_TRUE(doc->OpenReadOnly(Text::FromUtf8((kGolden / (golden + ".zvl")).string())));
        return doc;
    }

    testsupport::TimeZoneScope utc{"UTC0"};
    testsupport::TempDir dir;
    testsupport::ScriptedUi ui;
};

// A value shown with a unit ends in the unit the description names (Time 1
// may carry its star), so that the JSON view's "unit" is the text's.
TEST_F(GoldenFieldsTest, TheUnitsAreTheOnesTheTextsShow)
{
    for (const char* golden : {"current_extended", "basic", "v2300"}) {
        const auto doc = Open(golden);
        ASSERT_GT(doc->Objects().GetCount(), 0);
        doc->SetUnitSystem(0, 1);  // one object in feet
        const CSonarkData& list = doc->Objects();
        for (int i = 0; i < list.GetCount(); ++i) {
            for (const SObjectField& f : ObjectFieldTable()) {
                if (f.unit == NValueUnit::none || !f.text) continue;
                SCOPED_TRACE(std::string(golden) + " object " + std::to_string(i) + " " + std::string(f.name));
                const std::u16string unit = UnitText(f.unit, list.At(i), false);
                std::u16string text = f.text(list, i, false, true);
                if (unit.empty() || text == kNoValueText) continue;
                if (text.ends_with(u'*')) text.pop_back();
                EXPECT_TRUE(text.ends_with(u" " + unit)) << Text::ToUtf8(text) << " / " << Text::ToUtf8(unit);
            }
        }
    }
}

TEST_F(GoldenFieldsTest, TheGridRowShowsEachFieldsText)
{
    const auto doc = Open("current_extended");
    const SDateTimePictures pictures = DateTimePicturesOfCode(0x0302);
    const struct {
        NObjectField field;
        std::u16string text;
    } cells[] = {
        {NObjectField::objectId, u"17"},
        {NObjectField::name, u"Obj ü 1"},
        {NObjectField::dateTime, u"14.11.2023 22:13"},
        {NObjectField::measurementType, u"Direct"},
        {NObjectField::velocity, u"4 m/s"},
        {NObjectField::time1, u"374.0 µs*"},
        {NObjectField::time2, u"410.0 µs"},
        {NObjectField::distance, u"1.500 m"},
        {NObjectField::crackDepth, u"0.123 m"},
        {NObjectField::correctionFactor, u"1.05"},
        {NObjectField::temperature, u"-3.5 °C"},
        {NObjectField::compressiveStrength, u"0.0 Kg/cm2"},
        {NObjectField::curve, u"Std conc"},
        {NObjectField::reboundValue, u"--"},
    };
    const std::vector<NObjectField> grid = ViewColumns(NFieldView::grid, true);
    ASSERT_EQ(grid.size(), std::size(cells));
    for (std::size_t c = 0; c < grid.size(); ++c) {
        EXPECT_EQ(grid[c], cells[c].field) << "column " << c;
        EXPECT_EQ(Text::ToUtf8(ColumnText(doc->Objects(), 0, grid[c], pictures)), Text::ToUtf8(cells[c].text))
            << "column " << c;
    }
    // A basic project's grid is the first ten of these.
    EXPECT_EQ(ViewColumns(NFieldView::grid, false), std::vector<NObjectField>(grid.begin(), grid.begin() + 10));
}

}  // namespace
