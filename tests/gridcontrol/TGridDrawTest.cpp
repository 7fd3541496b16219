#include "framework/core/shapes/Group2D.h"
#include "framework/core/shapes/RectShape.h"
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
