// The drawing helpers: colour text, rectangles, the double-click interval and the report
// of a failed paint, immediate and deferred.
#include "view/ViewHelpers.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Guard.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Rounding.h"
#include "framework/core/Window.h"
#include "framework/core/controls/Label.h"

#include <gtest/gtest.h>

namespace {

// The text is read as red, green and blue parts separated by dots. Missing parts are 0, parts
// after the third are dropped, and each part keeps only its leading digits ("9x" gives 9, "abc"
// gives 0). Each value is clamped to 0..255.
TEST(ViewHelpersTest, ColourTextGivesOpaqueColours) {
    struct Case {
        const char* text;
        fw::Color color;
    } cases[] = {
        {"255.255.255", fw::Color::RGB(255, 255, 255)},
        {"0.0.0", fw::Color::RGB(0, 0, 0)},
        {"", fw::Color::RGB(0, 0, 0)},
        {"10.20", fw::Color::RGB(10, 20, 0)},
        {"1.2.3.4", fw::Color::RGB(1, 2, 3)},
        {"7.9x.abc", fw::Color::RGB(7, 9, 0)},
        {"300.-5.200", fw::Color::RGB(255, 0, 200)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewConst::GetColor(c.text), c.color) << c.text;
}

TEST(ViewHelpersTest, RectanglesHoldTheirTopLeftEdgesOnly) {
    // The arguments are top, left, bottom, right, then x and y. The point (20, 10) on the top-left
    // corner counts as inside. x 40 on the right edge and y 30 on the bottom edge do not.
    EXPECT_TRUE(ViewConst::PtInRect(10, 20, 30, 40, 20, 10));
    EXPECT_FALSE(ViewConst::PtInRect(10, 20, 30, 40, 40, 10));
    EXPECT_FALSE(ViewConst::PtInRect(10, 20, 30, 40, 20, 30));
    EXPECT_FALSE(ViewConst::PtInRect(10, 20, 30, 40, 19, 10));
    int64_t top = 10, left = 20, bottom = 30, right = 40;
    // The first amount moves left and right inward (20 to 22, 40 to 38), and the second moves top
    // and bottom inward (10 to 13, 30 to 27).
    ViewConst::InsetRect(top, left, bottom, right, 2, 3);
    EXPECT_EQ((std::array<int64_t, 4>{top, left, bottom, right}), (std::array<int64_t, 4>{13, 22, 27, 38}));
    // The double-click interval is 30 ticks. The click tests backdate by 10 ticks to stay inside
    // it and by 30 to fall outside.
    EXPECT_EQ(ViewConst::API_GetDblTime(), 30);
}

TEST(ViewHelpersTest, RoundingTakesHalvesAwayFromZero) {
    EXPECT_EQ(fw::Round(2.5), 3);
    EXPECT_EQ(fw::Round(-2.5), -3);
    EXPECT_EQ(fw::Round(2.4999), 2);
    // A NaN rounds to 0, and a value beyond the 64-bit range clamps to INT64_MAX.
    EXPECT_EQ(fw::Round(0.0 / 0.0), 0);
    EXPECT_EQ(fw::Round(1e300), INT64_MAX);
    // Truncation goes toward zero, unlike Round.
    EXPECT_EQ(fw::Trunc(-2.7), -2);
}

class ShowExceptionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The label is added under the name GridArea to a window titled Feedback; the report text
        // names both.
        window = std::make_shared<fw::Window>();
        window->SetTitle("Feedback");
        label = std::make_shared<fw::Label>();
        window->Add("GridArea", label);
    }
    // Runs the main loop until the pending reports have been shown.
    void RunPending() {
        bool done = false;
        fw::RunSoon([&done] { done = true; });
        fw::RunLoopUntil([&done] { return done; });
    }
    // Collects the text of every message box shown while a test runs.
    fw::RecordingPresenter recorder;
    std::shared_ptr<fw::Window> window;
    std::shared_ptr<fw::Label> label;
};

TEST_F(ShowExceptionTest, ImmediateFormNamesTheControlAndItsWindow) {
    ViewConst::ShowException(label.get());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], fw::Text("Exception in control GridArea in window Feedback"));
    // In the immediate form, both a null control and a control outside any window raise
    // NilObjectException.
    EXPECT_THROW(ViewConst::ShowException(nullptr), fw::NilObjectException);
    fw::Label loose;
    EXPECT_THROW(ViewConst::ShowException(&loose), fw::NilObjectException);
}

TEST_F(ShowExceptionTest, DeferredFormShowsOneBoxAfterTheCallerReturned) {
    ViewConst::ShowExceptionLater(label.get());
    // Two failures before the loop runs still give a single box.
    ViewConst::ShowExceptionLater(label.get());
    EXPECT_TRUE(recorder.messages.empty()); // nothing inside the failing paint
    RunPending();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], fw::Text("Exception in control GridArea in window Feedback"));

    // Once the box is gone a new failure is reported again; missing controls never raise.
    ViewConst::ShowExceptionLater(nullptr);
    fw::Label loose;
    ViewConst::ShowExceptionLater(&loose);
    ViewConst::ShowExceptionLater(label.get());
    RunPending();
    // Only the windowed label adds a box; the null and loose controls add none.
    EXPECT_EQ(recorder.messages.size(), 2u);
}

TEST_F(ShowExceptionTest, FailuresWhileTheBoxIsUpAreNotReported) {
    // Each Show counts one box and then queues a new report from inside it, as a paint that fails
    // again behind the box would.
    struct RepaintingPresenter : fw::MessagePresenter {
        fw::Label* label = nullptr;
        int shown = 0;
        void Show(const fw::Text&) override {
            shown += 1;
            // The paint fails again while the box is up.
            ViewConst::ShowExceptionLater(label);
        }
    } presenter;
    presenter.label = label.get();
    // The presenter is swapped in for the fixture's recorder and put back before the assertion.
    fw::MessagePresenter* previous = fw::SetMessagePresenter(&presenter);
    ViewConst::ShowExceptionLater(label.get());
    RunPending();
    // A second pass gives a report queued while the box was up a chance to appear. The count stays
    // at 1, so that report was dropped.
    RunPending();
    fw::SetMessagePresenter(previous);
    EXPECT_EQ(presenter.shown, 1);
}

} // namespace
