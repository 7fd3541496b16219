// Which label names a control that shows no caption of its own: the nearest one ending left of
// it on its row, else the nearest one just above it over its columns.
#include "framework/core/CaptionLabel.h"
#include "framework/core/controls/PushButton.h"
#include "framework/core/controls/TextField.h"

#include <gtest/gtest.h>

namespace {

struct LabelAt {
    const char* name;
    const char* text;
    int left, top, width, height;
    bool visible = true;
};

struct Case {
    const char* what;
    std::vector<LabelAt> labels;
    const char* expected; // null: none
};

// The field is at 140, 50, 200 by 22.
const Case kCases[] = {
    {"a label left of it on its row", {{"Beside", "Name:", 20, 51, 110, 20}}, "Beside"},
    {"the nearer of two on the row",
     {{"Far", "Far:", 0, 50, 40, 20}, {"Near", "Near:", 60, 50, 78, 20}},
     "Near"},
    {"the row before the label above",
     {{"Above", "Above:", 140, 25, 120, 20}, {"Beside", "Name:", 20, 51, 110, 20}},
     "Beside"},
    {"a label just above it", {{"Above", "Above:", 150, 20, 120, 28}}, "Above"},
    {"a label right of it names nothing", {{"Help", "?", 350, 50, 11, 20}}, nullptr},
    {"a label far above names nothing", {{"Title", "Title", 140, 0, 120, 8}}, nullptr},
    {"a label above another column names nothing", {{"Other", "Other:", 400, 25, 100, 20}}, nullptr},
    {"a hidden label names nothing", {{"Hidden", "Name:", 20, 51, 110, 20, false}}, nullptr},
    {"a blank label names nothing", {{"Blank", "  ", 20, 51, 110, 20}}, nullptr},
    {"a label on another row names nothing", {{"Lower", "Lower:", 20, 90, 110, 20}}, nullptr},
};

TEST(CaptionLabel, FindsTheLabelBesideOrAboveAControlWithoutCaption) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        fw::Window window;
        auto& field =
            window.Add<fw::TextField>("Field", {.rect = fw::RectControl::Design::At(140, 50, 200, 22, 0)});
        for (const LabelAt& l : c.labels)
            window.Add<fw::Label>(l.name, {.rect = {.left = l.left,
                                                    .top = l.top,
                                                    .width = l.width,
                                                    .height = l.height,
                                                    .visible = l.visible},
                                           .text = l.text});
        const fw::Label* found = fw::CaptionLabelOf(window, field);
        EXPECT_EQ(found ? found->Name().ToUTF8() : std::string("(none)"),
                  c.expected ? std::string(c.expected) : std::string("(none)"));
    }
}

TEST(CaptionLabel, ControlsThatNameThemselvesTakeNoLabel) {
    fw::Window window;
    window.Add<fw::Label>("Beside",
                          {.rect = {.left = 20, .top = 51, .width = 110, .height = 20}, .text = "Name:"});
    auto& button = window.Add<fw::PushButton>(
        "Button", {.rect = fw::RectControl::Design::At(140, 50, 80, 22, 0), .caption = "Select"});
    auto& named =
        window.Add<fw::TextField>("Named", {.rect = fw::RectControl::Design::At(140, 50, 200, 22, 1)});
    named.AccessibleName = "Rename Record";
    EXPECT_EQ(fw::CaptionLabelOf(window, button), nullptr) << "a button's caption names it";
    EXPECT_EQ(fw::CaptionLabelOf(window, named), nullptr) << "a name given by the program stands";
}

} // namespace
