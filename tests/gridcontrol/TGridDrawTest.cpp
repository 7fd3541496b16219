#include "framework/core/Keyboard.h"
#include "framework/core/shapes/Group2D.h"
#include "framework/core/shapes/RectShape.h"
#include "framework/core/shapes/StringShape.h"
#include "tests/gridcontrol/GridHostFixture.h"

namespace {

// Centres of the rectangle shapes of the given width in the grid's shape list.
std::vector<double> RectCentres(const TGrid& g, double width) {
    std::vector<double> xs;
    for (const auto& shape : g.fObjects->Items())
        if (auto* rect = dynamic_cast<fw::RectShape*>(shape.get()); rect && rect->Width == width)
            xs.push_back(rect->X);
    return xs;
}

} // namespace

TEST_F(GridHostTest, SliderKnobsSitByTheirValueAndAtTheStartOfAnEmptyRange) {
    TGrid& g = Grid();
    g.fColumnWidth(1) = 112;
    struct Case {
        const char* choices;
        const char* value;
        double knob;
    } cases[] = {
        {"0,100", "50", 56}, {"0,100", "150", 156}, {"-20,20", "5", 31}, {"5,5", "9", 6}, {"", "x", 6}};
    for (const Case& k : cases) {
        g.fCellType(1, 1) = 6;
        g.fCellChoices(1, 1) = k.choices;
        g.fCellValue(1, 1) = k.value;
        g.Draw(false);
        const auto knobs = RectCentres(g, 7);
        ASSERT_EQ(knobs.size(), 1u) << k.choices;
        EXPECT_EQ(knobs[0], k.knob) << k.choices << " " << k.value;
    }
}

TEST_F(GridHostTest, ProgressBarsStopAtTheTroughAndStartAtAnEmptyRange) {
    TGrid& g = Grid();
    g.fColumnWidth(1) = 114;
    g.fCellType(1, 1) = 7;
    for (auto [choices, value, width] :
         {std::tuple{"0,100", "50", 51.0}, {"0,100", "150", 101.0}, {"3,3", "1", 1.0}}) {
        g.fCellChoices(1, 1) = choices;
        g.fCellValue(1, 1) = value;
        g.Draw(false);
        EXPECT_EQ(RectCentres(g, width).size(), 1u) << choices << " " << value;
    }
}

TEST_F(GridHostTest, ATenMegabyteCellIsDrawnShortenedToItsCell) {
    TGrid& g = Grid();
    const fw::Text value = "Head" + std::string(10000000, 'x') + "Tail";
    g.fCellValue(1, 1) = value;
    g.Draw(false);
    std::vector<fw::Text> drawn;
    for (const auto& shape : g.fObjects->Items())
        if (auto* text = dynamic_cast<fw::StringShape*>(shape.get())) drawn.push_back(text->Text);
    ASSERT_EQ(drawn.size(), 1u);
    // The cell is 80 pixels wide: its text has 72 pixels.
    EXPECT_EQ(drawn[0], g.LengthAdjustedName(value, 72));
    const std::string shown = drawn[0].ToUTF8();
    // Its front, the two points, its back ("Headx..ail" in the desktop's font).
    EXPECT_TRUE(shown.starts_with("He") && shown.ends_with("il") && shown.find("..") != std::string::npos)
        << shown;
    EXPECT_LT(g.StringWidth(drawn[0]), 72);
}

TEST_F(GridHostTest, OnlyTheCellsInViewAreRecorded) {
    TGrid& g = Grid();
    g.SetSize(50, 100000);
    g.Draw(false);
    const size_t top = g.fObjects->Count();
    EXPECT_LT(top, 2000u);
    host->RowBar().SetValue(99990);
    EXPECT_LT(g.fObjects->Count(), top) << "ten rows left at the end";
    g.SetSize(0, 0);
    g.Draw(false);
    EXPECT_GT(g.fObjects->Count(), 0u) << "the frame is still drawn";
}

// A cell lays out only what it can show: the lines that fit its height, and the items of
// a choice list up to its edge.
TEST_F(GridHostTest, LongCellsAndChoiceListsDrawOnlyWhatTheCellShows) {
    TGrid& g = Grid();
    std::string lines;
    for (int i = 0; i < 20000; ++i)
        lines += "a\tb\nc\r\n";
    g.fCellValue(1, 1) = lines;
    std::string choices = "A";
    for (int i = 1; i < 20000; ++i)
        choices += "," + std::to_string(i);
    for (int64_t c : {2, 3}) {
        g.fCellType(c, 1) = 4;
        g.fCellChoices(c, 1) = choices;
    }
    g.fCellValue(2, 1) = "A";
    g.fRowHeight(1) = 60;
    g.fVerticalCheckboxRadioList = false;
    g.Draw(false);
    size_t longest = 0, items = 0;
    for (const auto& shape : g.fObjects->Items())
        if (auto* text = dynamic_cast<fw::StringShape*>(shape.get())) {
            longest = std::max(longest, text->Text.Bytes().size());
            ++items;
        }
    EXPECT_LT(longest, 40u) << "the first lines of the long cell, not 140 KB";
    EXPECT_LT(items, 40u) << "items stop at the cells' right edges";
    EXPECT_GT(items, 2u);
}

namespace {

// How many text shapes of the grid's shape list show exactly this text.
int TextsDrawn(const TGrid& g, const std::string& text) {
    int n = 0;
    for (const auto& shape : g.fObjects->Items())
        if (auto* s = dynamic_cast<fw::StringShape*>(shape.get()); s && s->Text.Bytes() == text) ++n;
    return n;
}

} // namespace

// A cell's value is drawn once: by its open editor (a cell taller than the view too, whose
// middle lies off the part the editor stands on), or by the cell when no editor is open.
TEST_F(GridHostTest, AnEditedCellsValueIsDrawnOnlyByItsEditor) {
    for (const int64_t height : {20, 400}) {
        ZuGrid& z = FreshNineEditRows([](int64_t r) { return "value " + std::to_string(r); });
        TGrid& g = Grid();
        z.SetRowHeight(2, height);
        z.SetSelectionColumnRow(2, 2);
        ASSERT_TRUE(g.Editor().IsOn(2, 2)) << height;
        g.Draw(false);
        EXPECT_EQ(TextsDrawn(g, "value 2"), 0) << height;
        EXPECT_EQ(host->EditField().GetText().Bytes(), "value 2");
        z.KeyDown(fw::Text::Chr(fw::Key::Escape));
        g.Draw(false);
        EXPECT_EQ(TextsDrawn(g, "value 2"), 1) << height;
    }
}

// Rows and columns of no size draw nothing: their texts do not overprint the line they lie on.
TEST_F(GridHostTest, RowsAndColumnsOfNoSizeDrawNothing) {
    ZuGrid& z = FreshNineEditRows([](int64_t r) { return "value " + std::to_string(r); });
    for (int64_t r = 1; r <= 8; ++r)
        z.SetRowHeight(r, 0);
    z.SetRowVisible(4, false);
    TGrid& g = Grid();
    g.Draw(false);
    for (int64_t r = 1; r <= 8; ++r)
        EXPECT_EQ(TextsDrawn(g, "value " + std::to_string(r)), 0) << r;
    EXPECT_EQ(TextsDrawn(g, "value 9"), 1);
    z.SetColumnWidth(2, 0);
    g.Draw(false);
    EXPECT_EQ(TextsDrawn(g, "value 9"), 0);
}
