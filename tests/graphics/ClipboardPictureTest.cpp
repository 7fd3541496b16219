// Pictures on the system clipboard travel as PNG.
#include "framework/core/Clipboard.h"
#include "framework/core/DisplayBackend.h"
#include "framework/core/Picture.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include <gtest/gtest.h>

using namespace gfxtest;

namespace {

// Needs a real display, so it skips where none can be opened; the inner block's clipboard is
// destroyed before the second one is made, so the reads go through a fresh object rather than the
// writer's own.
TEST(ClipboardPictureTest, PictureRoundTripsAsPng) {
    if (!fw::Display()) GTEST_SKIP() << "no display";
    auto pic = fw::Picture::Make(6, 4, 32);
    pic->Graphics()->ForeColor = kRed;
    pic->Graphics()->FillRect(0, 0, 3, 4);
    {
        fw::Clipboard c;
        c.SetText("replaced by the picture");
        c.SetPicture(pic);
    }
    fw::Clipboard c;
    EXPECT_TRUE(c.PictureAvailable());
    EXPECT_FALSE(c.TextAvailable()) << "setting the picture replaces the content";
    auto back = c.GetPicture();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width(), 6);
    // Columns 0 to 2 were filled red, so x 1 is red, and x 4 keeps the picture's starting white.
    EXPECT_EQ(back->Pixel(1, 1), kRed);
    EXPECT_EQ(back->Pixel(4, 1), kWhite);

    // Text set and closed on the second clipboard must clear the picture, so a new clipboard finds
    // none.
    c.SetText("only text");
    c.Close();
    EXPECT_EQ(fw::Clipboard().GetPicture(), nullptr);
}

} // namespace
