// The keyboard focus kept over any sequence of what a program and a user do to a window's
// controls, against a plain model: the control focused last has the focus whenever it can
// take it and the window has given it to no other; a control that cannot take it (disabled
// or hidden) never has it; Tab and Shift+Tab go to the next and the previous control that can
// take it, round the window; a click gives it to the control clicked; a box that opens over
// the window and is answered (by Return or Escape; the framework's own box or the toolkit's
// message box) leaves it where it was. Random steps (each on any control, the same step twice
// weighted up) with a check after each; a fixed seed per run, printed. SUITE_MODEL_STEPS sets
// a longer run, SUITE_MODEL_SEED another seed. On a difference the shortest failing sequence
// is printed as a ready test case.
#include "framework/core/MessageBox.h"
#include "framework/core/controls/CheckBox.h"
#include "framework/core/controls/PopupMenu.h"
#include "framework/core/controls/PushButton.h"
#include "framework/core/controls/TextField.h"
#include "tests/gui/ControlTestSupport.h"
#include "tests/support/ShortestFailing.h"

#include <cstdio>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using controltest::ControlTest;

enum class Act { Focus, Disable, Enable, Hide, Show, Tab, ShiftTab, Click, Box };
const char* kActNames[] = {"Focus", "Disable", "Enable", "Hide", "Show", "Tab", "ShiftTab", "Click", "Box"};

// The popup takes no clicks here (a click opens its menu); the others take focus on a click.
constexpr int kClickable = 3;
// Boxes: 0 and 1 the framework's own box answered by Return and by Escape, 2 and 3 the
// toolkit's message box answered by Return and by Escape.
constexpr int kBoxKinds = 4;

struct Step {
    Act act;
    int control;
};

// The rule in its plainest form.
struct Model {
    struct State {
        bool enabled = true, visible = true;
    };
    std::vector<State> controls;
    std::optional<int> last; // focused last, by the program or the user

    explicit Model(size_t count) : controls(count) {}
    bool CanTakeFocus(int i) const { return controls[i].enabled && controls[i].visible; }
    // The next control round the window (in Tab order, which is the controls' order) that
    // can take the focus, from the one that has it; from none, the first (or last) one.
    void Move(int step) {
        const int n = static_cast<int>(controls.size());
        const std::optional<int> now = Focused();
        int at = now ? *now : (step > 0 ? n - 1 : 0);
        for (int i = 0; i < n; ++i) {
            at = (at + step + n) % n;
            if (CanTakeFocus(at)) {
                last = at;
                return;
            }
        }
    }
    void Apply(const Step& s) {
        State& c = controls[s.control];
        switch (s.act) {
        case Act::Focus:
        case Act::Click:
            if (CanTakeFocus(s.control)) last = s.control;
            break;
        case Act::Tab:
            Move(1);
            break;
        case Act::ShiftTab:
            Move(-1);
            break;
        case Act::Box:
            break;
        case Act::Disable:
            c.enabled = false;
            break;
        case Act::Enable:
            c.enabled = true;
            break;
        case Act::Hide:
            c.visible = false;
            break;
        case Act::Show:
            c.visible = true;
            break;
        }
    }
    // The control that has the focus, or none.
    std::optional<int> Focused() const {
        if (last && CanTakeFocus(*last)) return last;
        return std::nullopt;
    }
};

class FocusKept : public ControlTest {
  protected:
    void Make() {
        auto& w = MakeWindow("Focus kept");
        controls = {
            &w.Add<fw::TextField>("Field", {.rect = fw::RectControl::Design::At(10, 10, 200, 26, 0)}),
            &w.Add<fw::PushButton>(
                "Button", {.rect = fw::RectControl::Design::At(10, 50, 100, 26, 1), .caption = "Press"}),
            &w.Add<fw::CheckBox>("Check",
                                 {.rect = fw::RectControl::Design::At(10, 90, 100, 26, 2), .caption = "On"}),
            &w.Add<fw::PopupMenu>(
                "Popup", {.rect = fw::RectControl::Design::At(10, 130, 200, 26, 3), .rows = {"a", "b"}}),
        };
        ShowAndWait();
        Drive(FocusWindow());
    }

    void Apply(const Step& s) {
        fw::RectControl& c = *controls[s.control];
        switch (s.act) {
        case Act::Focus:
            c.SetFocus();
            break;
        case Act::Disable:
            c.SetEnabled(false);
            break;
        case Act::Enable:
            c.SetEnabled(true);
            break;
        case Act::Hide:
            c.SetVisible(false);
            break;
        case Act::Show:
            c.SetVisible(true);
            break;
        case Act::Tab:
            Drive(Keys("Tab"));
            break;
        case Act::ShiftTab:
            Drive(Keys("shift+Tab"));
            break;
        case Act::Click:
            Drive(ClickAt(c.Left() + c.Width() / 2, c.Top() + c.Height() / 2));
            break;
        case Act::Box:
            AnswerBox(s.control);
            // The window under the box gets the keyboard back, as a window manager gives it.
            Drive(FocusWindow());
            break;
        }
        Pump(10);
    }

    // Shows a box of the kind over the window and answers it from the keyboard. A box that the
    // key leaves open is answered with Return after five seconds, and the test fails.
    void AnswerBox(int kind) {
        const bool escape = kind % 2 == 1;
        const std::string key = escape ? "Escape" : "Return";
        // The box is the program's shown window that is not the test's.
        const std::string box = "$(xdotool search --onlyvisible --pid " + std::to_string(getpid()) +
                                " --name '.*' | grep -vx \"$main\" | head -1)";
        const std::string script = "main=$(xdotool search --onlyvisible --name '^Focus kept$' | head -1); "
                                   "for i in $(seq 100); do w=" +
                                   box +
                                   "; [ -n \"$w\" ] && break; sleep 0.1; done; "
                                   "[ -n \"$w\" ] || exit 1; xdotool windowfocus --sync $w key " +
                                   key +
                                   "; "
                                   "for i in $(seq 50); do [ -z \"" +
                                   box +
                                   "\" ] && exit 0; sleep 0.1; done; "
                                   "xdotool windowfocus --sync $w key Return; exit 2";
        int status = -1;
        std::thread driver([&] { status = std::system(script.c_str()); });
        if (kind < 2) {
            auto window = std::make_shared<fw::Window>();
            window->ApplyDesign({.width = 200,
                                 .height = 80,
                                 .title = "Focus box",
                                 .kind = fw::Window::Kind::MovableModal,
                                 .closeBox = false,
                                 .resizable = false});
            window->SetPosition(kLeft + 450, kTop);
            window->Build();
            auto& ok = window->Add<fw::PushButton>(
                "OK",
                {.rect = fw::RectControl::Design::At(60, 30, 80, 26, 0), .caption = "OK", .isDefault = true});
            ok.Action = [&](fw::PushButton&) { window->Hide(); };
            window->ShowModal();
            window->Close();
        } else {
            fw::MsgBox("Focus box");
        }
        driver.join();
        EXPECT_EQ(status, 0) << key << " answers box kind " << kind;
        Pump(150);
    }

    std::optional<int> Focused() const {
        std::optional<int> found;
        for (size_t i = 0; i < controls.size(); ++i)
            if (controls[i]->HasFocus()) found = static_cast<int>(i);
        return found;
    }

    // Runs the steps on a fresh window from the window's opening state (its first control
    // focused); the index of the first step after which the window and the model differ, or -1.
    int FirstDifference(const std::vector<Step>& steps, std::string* why = nullptr) {
        if (window) window->Close();
        Make();
        Model model(controls.size());
        model.last = 0; // the window opens with its first control focused
        for (size_t i = 0; i < steps.size(); ++i) {
            Apply(steps[i]);
            model.Apply(steps[i]);
            if (Focused() != model.Focused()) {
                if (why) {
                    std::ostringstream o;
                    o << "focused " << (Focused() ? *Focused() : -1) << ", model "
                      << (model.Focused() ? *model.Focused() : -1);
                    *why = o.str();
                }
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    static std::string AsTestCase(const std::vector<Step>& steps) {
        std::ostringstream o;
        o << "{";
        for (const Step& s : steps)
            o << "{Act::" << kActNames[static_cast<int>(s.act)] << ", " << s.control << "}, ";
        o << "}";
        return o.str();
    }

    std::vector<fw::RectControl*> controls;
};

// Faults the model found, kept as plain cases.
TEST_F(FocusKept, TableOfSequences) {
    const std::vector<std::vector<Step>> cases = {
        // The build's pattern: the focused button disabled while it works, then enabled.
        {{Act::Focus, 1}, {Act::Disable, 1}, {Act::Enable, 1}},
        // Hidden and shown again; another control focused meanwhile keeps it.
        {{Act::Focus, 2}, {Act::Hide, 2}, {Act::Show, 2}, {Act::Focus, 0}, {Act::Hide, 2}, {Act::Show, 2}},
        // A disabled control cannot be given the focus; the last one keeps it.
        {{Act::Disable, 3}, {Act::Focus, 3}, {Act::Enable, 3}},
        // Found by the model: the toolkit gave a hidden control the focus, and its keys.
        {{Act::Hide, 1}, {Act::Focus, 1}},
        // Boxes of both kinds answered by either key, the focus kept on a field and a button;
        // a control disabled while the box is up and enabled after it.
        {{Act::Focus, 0}, {Act::Box, 0}, {Act::Box, 3}},
        {{Act::Click, 1}, {Act::Box, 1}, {Act::Box, 2}, {Act::Tab, 0}},
        {{Act::Focus, 2}, {Act::Disable, 2}, {Act::Box, 2}, {Act::Enable, 2}, {Act::ShiftTab, 0}},
        // Tab past a disabled and a hidden control, and round the window both ways.
        {{Act::Disable, 1}, {Act::Hide, 2}, {Act::Tab, 0}, {Act::Tab, 0}, {Act::ShiftTab, 0}},
    };
    for (const auto& steps : cases) {
        std::string why;
        EXPECT_EQ(FirstDifference(steps, &why), -1) << AsTestCase(steps) << ": " << why;
    }
}

TEST_F(FocusKept, RandomSequencesFollowTheModel) {
    const char* stepsEnv = std::getenv("SUITE_MODEL_STEPS");
    const char* seedEnv = std::getenv("SUITE_MODEL_SEED");
    const int total = stepsEnv ? std::max(1, std::atoi(stepsEnv)) : 60;
    const unsigned seed = seedEnv ? static_cast<unsigned>(std::strtoul(seedEnv, nullptr, 10)) : 52u;
    std::printf("focus model: seed %u, %d steps\n", seed, total);
    std::mt19937 random(seed);
    std::vector<Step> steps;
    for (int i = 0; i < total; ++i) {
        // The same step twice, weighted up.
        if (!steps.empty() && random() % 5 == 0) {
            steps.push_back(steps.back());
            continue;
        }
        // Focus more often than the others, so that there is a focus to keep.
        const int pick = static_cast<int>(random() % 11);
        const Act act = pick < 3 ? Act::Focus : static_cast<Act>(pick - 2);
        const int count = act == Act::Click ? kClickable : act == Act::Box ? kBoxKinds : 4;
        steps.push_back({act, static_cast<int>(random() % count)});
    }
    std::string why;
    if (FirstDifference(steps, &why) < 0) return;
    steps = ShortestFailing(steps, [&](const std::vector<Step>& s) { return FirstDifference(s); });
    FirstDifference(steps, &why);
    ADD_FAILURE() << "seed " << seed << ": the window and the model differ (" << why << ") after the steps "
                  << AsTestCase(steps);
}

} // namespace
