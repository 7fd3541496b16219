// A copy made by a text field's own key binding (the toolkit's copy) replaces what the program had
// placed on the clipboard through the framework: the program reads the new copy back, as other
// programs do.
#include "framework/core/Clipboard.h"
#include "framework/core/controls/TextField.h"
#include "tests/gui/ControlTestSupport.h"

#include <chrono>

namespace {

using controltest::ControlTest;

class ClipboardNativeCopy : public ControlTest {};

TEST_F(ClipboardNativeCopy, TextFieldCopyIsWhatTheProgramReadsBack) {
    auto& w = MakeWindow("Native copy");
    auto& field =
        w.Add<fw::TextField>("Field", {.rect = {.left = 10, .top = 10, .width = 200, .height = 24}});
    ShowAndWait();
    fw::Clipboard placed;
    placed.SetText("placed by the program");
    ASSERT_TRUE(placed.Close());
    ASSERT_EQ(fw::Clipboard().GetText().ToUTF8(), "placed by the program");

    field.SetText("copied in the field");
    field.SetFocus();
    field.SelectAll();
    ASSERT_EQ(Drive(Keys("ctrl+c")), 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    fw::Text read;
    while ((read = fw::Clipboard().GetText()) != fw::Text("copied in the field") &&
           std::chrono::steady_clock::now() < end)
        Pump(50);
    EXPECT_EQ(read.ToUTF8(), "copied in the field");
}

} // namespace
