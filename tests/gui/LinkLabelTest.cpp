// A label that is a link: a Tab stop when it has text, opened once per press of its keys.
#include "framework/core/controls/Label.h"
#include "framework/core/controls/TextField.h"
#include "tests/gui/ControlTestSupport.h"

namespace {
using controltest::ControlTest;

class LinkLabel : public ControlTest {
  protected:
    fw::TextField* before = nullptr;
    fw::Label* link = nullptr;
    fw::TextField* after = nullptr;
    void SetUpLink(const char* text) {
        auto& w = MakeWindow("Link");
        before = &w.Add<fw::TextField>(
            "A", {.rect = {.left = 10, .top = 10, .width = 200, .height = 30, .tabIndex = 0}});
        fw::Label::Design d{.rect = {.left = 10, .top = 60, .width = 200, .height = 20, .tabIndex = 1},
                            .text = ""};
        d.text = fw::Text(text);
        d.link = true;
        link = &w.Add<fw::Label>("L", d);
        after = &w.Add<fw::TextField>(
            "B", {.rect = {.left = 10, .top = 100, .width = 200, .height = 30, .tabIndex = 2}});
        link->Open = [this](fw::Label&) { ++opened; };
        ShowAndWait();
        ASSERT_EQ(Drive(FocusWindow()), 0);
        before->SetFocus();
    }
    int opened = 0;
};

// A key held down repeats; the link opens once per press, as a button acts.
TEST_F(LinkLabel, AHeldKeyOpensOncePerPress) {
    for (const char* key : {"Return", "space"}) {
        SCOPED_TRACE(key);
        SetUpLink("site");
        const std::string k = key;
        ASSERT_EQ(Drive(Keys("Tab") + " keydown " + k + " sleep 1.2 keyup " + k + " key " + k), 0);
        EXPECT_TRUE(link->HasFocus());
        EXPECT_EQ(opened, 2);
        window->Close();
        window.reset();
        opened = 0;
    }
}

// A link without text (a site missing from the settings) is no Tab stop.
TEST_F(LinkLabel, AnEmptyLinkIsNoTabStop) {
    SetUpLink("");
    ASSERT_EQ(Drive(Keys("Tab")), 0);
    EXPECT_TRUE(after->HasFocus()) << "the link has the focus: " << link->HasFocus();
}
} // namespace
