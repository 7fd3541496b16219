// Bad sizes, empty texts, missing pictures and unknown fonts are recorded and painted with
// the real text metrics, without a crash and without a message box.
#include "framework/core/MessageBox.h"
#include "framework/core/Picture.h"
#include "framework/core/shapes/Group2D.h"
#include "view/ShapeRecording.h"
#include "view/TView.h"
#include "view/TextBox.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// 2^40, used as a size and coordinate far beyond any picture.
constexpr int64_t kHuge = int64_t{1} << 40;

class ViewBadInputTest : public ::testing::Test {
  protected:
    // No bars or canvas, and a 200 x 100 picture.
    void SetUp() override { view.IView(nullptr, nullptr, nullptr, 200, 100); }
    // Paints the whole picture and every recorded shape onto a fresh target. This puts the bad
    // values through real drawing and not only through recording.
    void PaintAll() {
        auto target = fw::Picture::Make(200, 100, 32);
        ASSERT_NE(target->Graphics(), nullptr);
        view.refreshCanvas(target->Graphics(), 0, 0, 200, 100);
        target->Graphics()->Flush();
    }
    // Collects any message box; each test expects none.
    fw::RecordingPresenter boxes;
    TView view;
};

TEST_F(ViewBadInputTest, NegativeZeroAndHugeShapesPaint) {
    // Each size goes through every outline, line, polygon and picture call. Zero and negative
    // sizes give empty or flipped boxes.
    for (int64_t size : {int64_t{0}, int64_t{-50}, kHuge, -kHuge}) {
        view.FrameRect(10, 10, 10 + size, 10 + size);
        view.FrameRectThin(10, 10, 10 + size, 10 + size);
        view.FrameRoundRect(10, 10, 10 + size, 10 + size, size, -size);
        view.FrameOval(10, 10, 10 + size, 10 + size);
        view.Arc(10, 10, 10 + size, 10 + size, 0, 0, size, size);
        view.Line(0, 0, size, size);
        view.LineThin(0, 0, size, -size);
        view.PolygonAdd(size, 0);
        view.PolygonAdd(0, size);
        view.PolygonClose();
        view.DrawPictureAt(fw::Picture::Make(4, 4, 32), 0, 0, size, size);
        view.DrawRotatePictureAt(fw::Picture::Make(4, 4, 32), 0, 0, size, 4, 45);
        view.DrawPictureAtHiRes(fw::Picture::Make(4, 4, 32), 0, 0, size, size);
    }
    // A negative pen width and opacity first, then dashed outlines much larger than the picture
    // and flipped the wrong way.
    view.fPenWidth = -3;
    view.fOpacity = -20;
    view.FrameRect(0, 0, 20, 20);
    view.fPenWidth = 1;
    view.fOpacity = 100;
    view.fDash = true;
    view.FrameRect(0, 0, 1000, 1000);
    view.FrameOval(0, 0, 40, 40);
    view.FrameOval(0, 0, -40, -40);
    PaintAll();
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(ViewBadInputTest, HugeOutlinesStopAtTheirPieceLimit) {
    view.HatchRect(0, 0, kHuge, kHuge);
    // The huge hatched rectangle records one shape plus two lots of kMaxPieces, so the piece limit
    // stops it at that count.
    EXPECT_EQ(view.fObjects->Count(), static_cast<size_t>(1 + 2 * ViewShapes::kMaxPieces));
    // A fresh list, so the lines' pieces are counted on their own.
    view.fObjects = std::make_shared<fw::Group2D>();
    view.LineDash(0, 0, kHuge, 0);
    view.LineDot(0, 0, 0, -kHuge);
    EXPECT_EQ(view.fObjects->Count(), static_cast<size_t>(ViewShapes::kMaxPieces));
    // The pen still ends at the dotted line's end, -2^40, even though its pieces stopped early.
    EXPECT_EQ(view.fPenPosY, static_cast<float>(-kHuge));
}

TEST_F(ViewBadInputTest, EmptyTextsMissingPicturesAndUnknownFontsDraw) {
    view.fTextFont = "No Such Font Anywhere";
    view.fTextSize = 14;
    EXPECT_GT(view.StringWidth("Wide text"), 0);
    EXPECT_GT(view.StringHeight(""), 0);
    // The height does not depend on the text: an empty text is as high as one with capitals and
    // descenders.
    EXPECT_EQ(view.StringHeight(""), view.StringHeight("Mixed Height gy"));
    view.TextOut(5, 5, "");
    view.TextOutRotate(5, 5, "", 1);
    ViewConst::TextBox("", 0, 0, 50, 50, 1, true);
    ViewConst::TextBox("An unknown font|wraps", 0, 0, 50, 50, 1, true);
    EXPECT_TRUE(view.LengthAdjustedName("", 10).IsEmpty());
    // A negative width gives an empty name, as an empty text does.
    EXPECT_TRUE(view.LengthAdjustedName("Something long", -5).IsEmpty());
    view.fTextSize = -40;
    view.TextOut(5, 5, "negative size");
    view.fTextSize = kHuge;
    view.TextOut(5, 5, "huge size");
    view.PlotTinyIcon(5, 5, nullptr);
    view.DrawPictureAt(nullptr, 0, 0, 10, 10);
    PaintAll();
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(ViewBadInputTest, PicturesOfImpossibleSizesAreNotMade) {
    // A negative width, a 2^40 width and 30000 x 30000 each leave no picture, and painting still
    // runs after each one.
    for (auto [width, height] : {std::pair<int64_t, int64_t>{-5, 10}, {kHuge, 10}, {30000, 30000}}) {
        view.SetPicSize(width, height);
        EXPECT_FALSE(view.fPic) << width << " x " << height;
        PaintAll();
    }
    view.SetPicSize(20, 10);
    ASSERT_TRUE(view.fPic);
    EXPECT_EQ(view.fPic->Width(), 20);
    EXPECT_TRUE(boxes.messages.empty());
}

} // namespace
