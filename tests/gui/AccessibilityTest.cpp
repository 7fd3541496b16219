// What screen readers (and end-to-end tests) see of the controls: each control's accessible
// id is its control name, and a popup menu shows one item a row with the selected
// row's text as its name.
#include "framework/core/controls/CheckBox.h"
#include "framework/core/controls/Label.h"
#include "framework/core/controls/PopupMenu.h"
#include "framework/core/controls/TextField.h"
#include "tests/gui/ControlTestSupport.h"
#include "tests/support/SourcePath.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using controltest::ControlTest;

class Accessibility : public ControlTest {
  protected:
    // The lines the helper script prints for the controls with those accessible ids.
    std::vector<std::string> TreeOf(const std::string& ident) { return TreeOf(std::vector{ident}); }
    std::vector<std::string> TreeOf(const std::vector<std::string>& idents) {
        std::string command = "/usr/bin/python3 '" + SourcePath("tests/gui/a11y_popup_rows.py") + "' '" +
                              window->Title().ToUTF8() + "'";
        for (const std::string& ident : idents)
            command += " '" + ident + "'";
        const std::string out = RunAndRead(command);
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
            lines.push_back(out.substr(start, nl - start));
        return lines;
    }

    // Runs the command on another thread while the loop answers the accessibility calls.
    std::string RunAndRead(const std::string& command) {
        std::string out;
        std::atomic<bool> finished{false};
        std::thread reader([&] {
            if (FILE* p = popen(command.c_str(), "r")) {
                char buf[256];
                while (fgets(buf, sizeof buf, p))
                    out += buf;
                pclose(p);
            }
            finished = true;
        });
        while (!finished)
            Pump(20);
        reader.join();
        return out;
    }
};

TEST_F(Accessibility, PopupMenuShowsItsRowsAndTheSelectedRowAsName) {
    if (std::system("/usr/bin/python3 -c 'import pyatspi' 2>/dev/null") != 0) GTEST_SKIP() << "no pyatspi";
    auto& w = MakeWindow("Accessible popup");
    auto& p =
        w.Add<fw::PopupMenu>("RecordPopup", {.rect = {.left = 10, .top = 10, .width = 200, .height = 30},
                                             .rows = {"red", "green", "blue"},
                                             .listIndex = 1});
    w.Add<fw::CheckBox>("DefaultCheckBox",
                        {.rect = {.left = 10, .top = 60, .width = 120, .height = 24}, .caption = "Default"});
    ShowAndWait();
    EXPECT_EQ(TreeOf("RecordPopup"),
              (std::vector<std::string>{"combo box", "green", "red", "green", "blue"}));
    p.RemoveRow(0);
    p.SetListIndex(1);
    Pump(100);
    EXPECT_EQ(TreeOf("RecordPopup"), (std::vector<std::string>{"combo box", "blue", "green", "blue"}));
    p.InsertRow(0, "cyan");
    p.SetList(2, "navy");
    p.AddRow("white");
    Pump(100);
    EXPECT_EQ(TreeOf("RecordPopup"),
              (std::vector<std::string>{"combo box", "navy", "cyan", "green", "navy", "white"}));
    const auto box = TreeOf("DefaultCheckBox");
    ASSERT_GE(box.size(), 2u) << "found by its control name";
    EXPECT_EQ(box[0], "check box");
    EXPECT_EQ(box[1], "Default");
}

// A field is named by the label nearest it on its row as that label changes, is emptied,
// hidden, shown, or the field moves away from it; a label that names it no more is not read
// out with it.
TEST_F(Accessibility, FieldNamedByTheLabelThatNamesItNow) {
    if (std::system("/usr/bin/python3 -c 'import pyatspi' 2>/dev/null") != 0) GTEST_SKIP() << "no pyatspi";
    auto& w = MakeWindow("Labelled field");
    auto& far =
        w.Add<fw::Label>("Far", {.rect = {.left = 10, .top = 11, .width = 40, .height = 20}, .text = "Far:"});
    auto& near = w.Add<fw::Label>(
        "Near", {.rect = {.left = 60, .top = 11, .width = 70, .height = 20}, .text = "Near:"});
    auto& field = w.Add<fw::TextField>("Field", {.rect = fw::RectControl::Design::At(140, 10, 200, 22, 0)});
    ShowAndWait();
    using Lines = std::vector<std::string>;
    EXPECT_EQ(TreeOf("Field"), (Lines{"text", "Near:", "labelled by Near:"})) << "the nearer of two";
    const struct {
        const char* what;
        std::function<void()> change;
        Lines tree;
    } steps[] = {
        {"the nearer emptied", [&] { near.SetText(""); }, {"text", "Far:", "labelled by Far:"}},
        {"the other hidden too", [&] { far.SetVisible(false); }, {"text", ""}},
        {"shown again", [&] { far.SetVisible(true); }, {"text", "Far:", "labelled by Far:"}},
        {"the nearer given a text",
         [&] { near.SetText("Renamed:"); },
         {"text", "Renamed:", "labelled by Renamed:"}},
        {"the field moved off the row", [&] { field.SetTop(200); }, {"text", ""}},
        {"and back", [&] { field.SetTop(10); }, {"text", "Renamed:", "labelled by Renamed:"}},
    };
    for (const auto& step : steps) {
        step.change();
        Pump(50);
        EXPECT_EQ(TreeOf("Field"), step.tree) << step.what;
    }
}

// Which label names which control follows every change of the layout: a field shown or moved
// between a label and its field takes the label's name and relations from that field, which
// is named by nothing then; a name the program gives stands.
TEST_F(Accessibility, ALabelNamesItsNeighbourAfterEveryChange) {
    if (std::system("/usr/bin/python3 -c 'import pyatspi' 2>/dev/null") != 0) GTEST_SKIP() << "no pyatspi";
    auto& w = MakeWindow("Label neighbours");
    auto& label = w.Add<fw::Label>(
        "Caption", {.rect = {.left = 10, .top = 11, .width = 60, .height = 20}, .text = "Name:"});
    auto& middle = w.Add<fw::TextField>(
        "Middle", {.rect = {.left = 80, .top = 10, .width = 60, .height = 22, .visible = false}});
    auto& field = w.Add<fw::TextField>("Field", {.rect = fw::RectControl::Design::At(150, 10, 200, 22, 0)});
    ShowAndWait();
    using Lines = std::vector<std::string>;
    const Lines ids{"Caption", "Middle", "Field"};
    // The label's lines, then the middle field's, then the field's: a field whose name is the
    // label's is labelled by it, and the label is for it.
    const auto tree = [](const std::string& caption, const std::string& middleName,
                         const std::string& fieldName) {
        Lines lines{"= Caption", "label", caption};
        for (auto [id, name] : {std::pair{"Middle", middleName}, std::pair{"Field", fieldName}})
            if (name == caption) lines.push_back(std::string("label for ") + id);
        for (auto [id, name] : {std::pair{"Middle", middleName}, std::pair{"Field", fieldName}}) {
            lines.insert(lines.end(), {std::string("= ") + id, "text", name});
            if (name == caption) lines.push_back("labelled by " + caption);
        }
        return lines;
    };
    EXPECT_EQ(TreeOf(ids), tree("Name:", "", "Name:")) << "a hidden field stands nowhere";
    const struct {
        const char* what;
        std::function<void()> change;
        Lines tree;
    } steps[] = {
        {"a field shown between", [&] { middle.SetVisible(true); }, tree("Name:", "Name:", "")},
        {"the field between moved away", [&] { middle.SetTop(200); }, tree("Name:", "", "Name:")},
        {"moved back between", [&] { middle.SetTop(10); }, tree("Name:", "Name:", "")},
        {"the label's neighbour hidden", [&] { middle.SetVisible(false); }, tree("Name:", "", "Name:")},
        {"then shown", [&] { middle.SetVisible(true); }, tree("Name:", "Name:", "")},
        {"the label renamed", [&] { label.SetText("Title:"); }, tree("Title:", "Title:", "")},
        {"the field given a name by its program", [&] { field.SetAccessibleName("Search"); },
         tree("Title:", "Title:", "Search")},
        {"and the field between hidden", [&] { middle.SetVisible(false); }, tree("Title:", "", "Search")},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(TreeOf(ids), step.tree) << step.what;
    }
}

} // namespace
