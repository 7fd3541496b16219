// Check boxes and radio buttons whose captions are longer than their designed width: the
// toolkit lays them out without a warning on standard error, however often they are laid
// out again, and they answer presses inside their design and not past it.
#include "framework/core/controls/CheckBox.h"
#include "framework/core/controls/RadioButton.h"
#include "tests/gui/ControlTestSupport.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using controltest::ControlTest;

// Sends the process's standard error to a temporary file for as long as it lives.
class StandardErrorCapture {
  public:
    StandardErrorCapture() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StandardErrorCapture() {
        Restore();
        std::fclose(file_);
    }
    // What was written since the capture began; standard error goes back where it was.
    std::string Text() {
        Restore();
        std::string text;
        std::rewind(file_);
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, file_)) > 0;)
            text.append(buf, n);
        return text;
    }

  private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    FILE* file_;
    int saved_;
};

class LongCaptions : public ControlTest {};

TEST_F(LongCaptions, LayOutWithoutToolkitWarningsAndAnswerPressesInsideTheirDesign) {
    StandardErrorCapture capture;
    auto& w = MakeWindow("Long captions");
    const char* caption = "A caption far longer than the control's designed width";
    auto& box = w.Add<fw::CheckBox>(
        "Box", {.rect = {.left = 10, .top = 10, .width = 40, .height = 20}, .caption = caption});
    auto& radio = w.Add<fw::RadioButton>(
        "Radio", {.rect = {.left = 10, .top = 50, .width = 40, .height = 20}, .caption = caption});
    ShowAndWait();
    box.SetCaption("Another caption, longer still than the one before it");
    for (bool enabled : {false, true}) {
        box.SetEnabled(enabled);
        radio.SetEnabled(enabled);
        Pump(100);
    }
    // Each pair: the box itself, then just past the design's right edge, where the caption
    // would go on.
    ASSERT_EQ(Drive(ClickAt(18, 20) + " && " + ClickAt(60, 20)), 0);
    ASSERT_EQ(Drive(ClickAt(18, 60) + " && " + ClickAt(60, 60)), 0);
    EXPECT_TRUE(box.Value());
    EXPECT_TRUE(radio.Value());
    const std::string errors = capture.Text();
    for (const char* mark : {"Gtk-CRITICAL", "Gtk-WARNING", "GLib-CRITICAL", "GLib-GObject-CRITICAL"})
        EXPECT_EQ(errors.find(mark), std::string::npos) << errors;
}

} // namespace
