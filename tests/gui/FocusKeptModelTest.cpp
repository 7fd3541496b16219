// The keyboard focus kept over any sequence of what a program and a user do to a window's
// controls, against a plain model: the control focused last has the focus whenever it can
// take it and the window has given it to no other; a control that cannot take it (disabled
// or hidden) never has it. Random steps (focus, disable, enable, hide, show, each on any
// control, the same step twice weighted up) with a check after each; a fixed seed per run,
// printed. SUITE_MODEL_STEPS sets a longer run, SUITE_MODEL_SEED another seed. On a
// difference the shortest failing sequence is printed as a ready test case.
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
#include <vector>

namespace {

using controltest::ControlTest;

enum class Act { Focus, Disable, Enable, Hide, Show };
const char* kActNames[] = {"Focus", "Disable", "Enable", "Hide", "Show"};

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
    void Apply(const Step& s) {
        State& c = controls[s.control];
        switch (s.act) {
        case Act::Focus:
            if (CanTakeFocus(s.control)) last = s.control;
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
        }
        Pump(10);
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
    };
    for (const auto& steps : cases) {
        std::string why;
        EXPECT_EQ(FirstDifference(steps, &why), -1) << AsTestCase(steps) << ": " << why;
    }
}

TEST_F(FocusKept, RandomSequencesFollowTheModel) {
    const char* stepsEnv = std::getenv("SUITE_MODEL_STEPS");
    const char* seedEnv = std::getenv("SUITE_MODEL_SEED");
    const int total = stepsEnv ? std::max(1, std::atoi(stepsEnv)) : 300;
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
        const int pick = static_cast<int>(random() % 7);
        const Act act = pick < 3 ? Act::Focus : static_cast<Act>(pick - 2);
        steps.push_back({act, static_cast<int>(random() % 4)});
    }
    std::string why;
    if (FirstDifference(steps, &why) < 0) return;
    steps = ShortestFailing(steps, [&](const std::vector<Step>& s) { return FirstDifference(s); });
    FirstDifference(steps, &why);
    ADD_FAILURE() << "seed " << seed << ": the window and the model differ (" << why << ") after the steps "
                  << AsTestCase(steps);
}

} // namespace
