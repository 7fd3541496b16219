// A framework program that shows a window of the AppImage builder's 47 controls (the popup
// with its 200 rows, the combo box with its 13 items) and quits after its first frame; the
// start-up benchmark times it from exec to that frame (FW_BENCH_FIRST_FRAME).
#include "bench/startup/controls47.h"
#include "framework/core/Application.h"
#include "framework/core/Window.h"
#include "framework/core/controls/BevelButton.h"
#include "framework/core/controls/CheckBox.h"
#include "framework/core/controls/ComboBox.h"
#include "framework/core/controls/Label.h"
#include "framework/core/controls/PopupMenu.h"
#include "framework/core/controls/PushButton.h"
#include "framework/core/controls/RadioButton.h"
#include "framework/core/controls/TextField.h"

namespace {

// Window that lays out the shared table of 47 controls, so its widgets match those of the GTK
// reference one for one.
class ControlsWindow : public fw::Window {
  public:
    void Layout() override {
        // 788 × 323 is the same size that the GTK reference requests for its fixed container, so
        // both programs draw the same area.
        ApplyDesign({.width = 788, .height = 323, .title = "Controls", .resizable = false});
    }

    void CreateControls() override {
        for (const BenchControl& c : kBenchControls) {
            // The table's position and size pass through unchanged; the GTK reference uses the
            // same numbers with gtk_fixed_put and gtk_widget_set_size_request.
            const fw::RectControl::Design rect{
                .left = c.left, .top = c.top, .width = c.width, .height = c.height};
            switch (c.kind) {
            case 'L':
                Add<fw::Label>(c.name, {.rect = rect, .text = c.text});
                break;
            case 'F':
                // c.text is not passed on here; the table leaves it empty for every 'F' row.
                Add<fw::TextField>(c.name, {.rect = rect});
                break;
            case 'B':
                Add<fw::PushButton>(c.name, {.rect = rect, .caption = c.text});
                break;
            case 'V':
                // A bevel button gets no caption; its rows in the table have empty text.
                Add<fw::BevelButton>(c.name, {.rect = rect});
                break;
            case 'C':
                Add<fw::CheckBox>(c.name, {.rect = rect, .caption = c.text});
                break;
            case 'R':
                Add<fw::RadioButton>(c.name, {.rect = rect, .caption = c.text});
                break;
            case 'P': {
                std::vector<fw::Text> rows;
                // Rows "Record 1" to "Record 200", the same strings that the GTK reference builds
                // with snprintf.
                for (int i = 1; i <= 200; ++i)
                    rows.push_back("Record " + std::to_string(i));
                Add<fw::PopupMenu>(c.name, {.rect = rect, .rows = rows});
                break;
            }
            // Handles 'X' and any unknown letter, with the 13 categories as its rows.
            default:
                Add<fw::ComboBox>(
                    c.name,
                    {.rect = rect, .rows = {std::begin(kBenchCategories), std::end(kBenchCategories)}});
                break;
            }
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    fw::Initialize(argc, argv);
    fw::Application app;
    // The window lives in main's scope, so the lambda that captures it by reference can still use
    // it while Run executes.
    auto window = std::make_shared<ControlsWindow>();
    // Run's result becomes the exit code; Build is called from inside the lambda passed to Run.
    return app.Run([&] { window->Build(); });
}
