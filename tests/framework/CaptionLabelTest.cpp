// Which label names a control that shows no caption of its own: the label whose neighbour it
// is, the nearest control right of the label on its row, or else just below it.
#include "framework/core/CaptionLabel.h"
#include "framework/core/controls/PushButton.h"
#include "framework/core/controls/TextField.h"

#include <gtest/gtest.h>

namespace {

// One label to place for a case, in the same coordinates as the field at 140, 50, 200 by 22. It is
// visible unless a case turns that off, which only the hidden-label case does.
struct LabelAt {
    const char* name;
    const char* text;
    int left, top, width, height;
    bool visible = true;
};

// The labels placed around the field in one case, and the name CaptionLabelOf should return for
// it.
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

// Each case builds a new Window, so no label from one case can name the field in another.
// SCOPED_TRACE puts the case's description on any failure.
TEST(CaptionLabel, FindsTheLabelBesideOrAboveAControlWithoutCaption) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        fw::Window window;
        auto& field =
            window.Add<fw::TextField>("Field", {.rect = fw::RectControl::Design::At(140, 50, 200, 22, 0)});
        // Labels are added after the field. In the nearer-of-two case, Far ends at 40 and Near at
        // 138, two short of the field's left edge at 140, so Near wins. In the first case, Beside
        // ends at 130 and sits on the field's row, one lower at 51.
        for (const LabelAt& l : c.labels)
            window.Add<fw::Label>(l.name, {.rect = {.left = l.left,
                                                    .top = l.top,
                                                    .width = l.width,
                                                    .height = l.height,
                                                    .visible = l.visible},
                                           .text = l.text});
        const fw::Label* found = fw::CaptionLabelOf(window, field);
        // Both sides are compared as names, with null mapped to "(none)", so a wrong or missing
        // label shows up by name in the failure message.
        EXPECT_EQ(found ? found->Name().ToUTF8() : std::string("(none)"),
                  c.expected ? std::string(c.expected) : std::string("(none)"));
    }
}

// Each control sits where the Beside label would otherwise name it. The button carries its own
// caption, and the field is given an AccessibleName.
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

// Whole layouts: every control of the row or column and the label that names each.
struct Placed {
    enum Kind { Label, Field, Button } kind;
    const char* name;
    int left, top, width, height;
    const char* namedBy; // the label expected to name it; null: none
};

// A whole row or column of controls, each with the label expected to name it, so one layout checks
// every control's result at once.
struct Layout {
    const char* what;
    std::vector<Placed> controls;
};

// In the first layout, Name ends at 80, A starts at 90 and B at 200. Only A takes the label,
// because a label names only its nearest neighbour.
const Layout kLayouts[] = {
    {"two fields after one label: only the first",
     {{Placed::Label, "Name", 20, 50, 60, 20, nullptr},
      {Placed::Field, "A", 90, 50, 100, 22, "Name"},
      {Placed::Field, "B", 200, 50, 100, 22, nullptr}}},
    {"a label above its field, and a second field beside that one",
     {{Placed::Label, "Above", 20, 20, 100, 20, nullptr},
      {Placed::Field, "A", 20, 44, 100, 22, "Above"},
      {Placed::Field, "B", 130, 44, 100, 22, nullptr}}},
    {"a button between the label and the field",
     {{Placed::Label, "Name", 20, 50, 60, 20, nullptr},
      {Placed::Button, "Pick", 90, 50, 40, 22, nullptr},
      {Placed::Field, "A", 140, 50, 100, 22, nullptr}}},
    {"a button beside the label, its field below it",
     {{Placed::Label, "Heading", 20, 20, 100, 20, nullptr},
      {Placed::Button, "Clear", 130, 20, 80, 22, nullptr},
      {Placed::Field, "A", 20, 44, 190, 22, "Heading"}}},
    {"a second label between: it names the field",
     {{Placed::Label, "Far", 0, 50, 40, 20, nullptr},
      {Placed::Label, "Near", 50, 50, 40, 20, nullptr},
      {Placed::Field, "A", 100, 50, 100, 22, "Near"}}},
    {"a label with a field beside it names none below it",
     {{Placed::Label, "Name", 20, 50, 60, 20, nullptr},
      {Placed::Field, "Beside", 90, 50, 100, 22, "Name"},
      {Placed::Field, "Below", 20, 74, 60, 22, nullptr}}},
    {"two rows, each label its own field",
     {{Placed::Label, "First", 20, 20, 60, 20, nullptr},
      {Placed::Field, "A", 90, 20, 100, 22, "First"},
      {Placed::Label, "Second", 20, 50, 60, 20, nullptr},
      {Placed::Field, "B", 90, 50, 100, 22, "Second"}}},
};

TEST(CaptionLabel, ALabelNamesOnlyItsNeighbour) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.what);
        fw::Window window;
        // Controls are kept in the order of layout.controls, so index i pairs each made control
        // with its expected label.
        std::vector<const fw::RectControl*> made;
        for (const Placed& p : layout.controls) {
            const auto rect = fw::RectControl::Design::At(p.left, p.top, p.width, p.height, 0);
            if (p.kind == Placed::Label)
                made.push_back(
                    &window.Add<fw::Label>(p.name, {.rect = rect, .text = fw::Text(p.name) + ":"}));
            else if (p.kind == Placed::Field)
                made.push_back(&window.Add<fw::TextField>(p.name, {.rect = rect}));
            else
                made.push_back(&window.Add<fw::PushButton>(p.name, {.rect = rect, .caption = "..."}));
        }
        // Every control is checked, labels and buttons included. Their namedBy is null, so they
        // must take no label.
        for (size_t i = 0; i < made.size(); ++i) {
            const fw::Label* found = fw::CaptionLabelOf(window, *made[i]);
            const char* expected = layout.controls[i].namedBy;
            // The control's name is added to the message, so a failure shows which control in the
            // traced layout got the wrong label.
            EXPECT_EQ(found ? found->Name().ToUTF8() : std::string("(none)"),
                      expected ? std::string(expected) : std::string("(none)"))
                << layout.controls[i].name;
        }
    }
}

} // namespace
