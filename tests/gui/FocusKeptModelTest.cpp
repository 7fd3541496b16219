// The keyboard focus kept over any sequence of what a program and a user do to a window's
// controls, against a plain model: the control focused last has the focus whenever it can
// take it and the window has given it to no other; a control that cannot take it (disabled
// or hidden) never has it; Tab and Shift+Tab go to the next and the previous control that
// can take it, in Tab order, round the end; a click focuses what it hits. A box opens on its
// default button, Return and Space press the focused button, Escape its cancel button (its
// only button where it has no cancel button), and the window behind it has its focus back
// when it is active again, also after the program changed its controls while the box was up.
// A window hidden and shown again gives the focus back to the control that had it, or else to
// the first in Tab order that can take it. A window whose input is held takes no Tab and no
// click, and once it takes input again the control focused last has the focus if it can take it.
// Random steps (each on any control, the same step twice weighted up) with a check after
// each; a fresh seed each run, printed. SUITE_MODEL_STEPS sets a longer run, SUITE_MODEL_SEED
// repeats a seed. On a difference the shortest failing sequence is printed as a ready test case.
#include "framework/core/MessageBox.h"
#include "framework/core/System.h"
#include "framework/core/Timer.h"
#include "framework/core/controls/CheckBox.h"
#include "framework/core/controls/PopupMenu.h"
#include "framework/core/controls/PushButton.h"
#include "framework/core/controls/TextField.h"
#include "tests/gui/ControlTestSupport.h"
#include "tests/support/ShortestFailing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

using controltest::ControlTest;

enum class Act { Focus, Disable, Enable, Hide, Show, Tab, ShiftTab, Click, Box, Reshow, Hold };
const char* kActNames[] = {"Focus",    "Disable", "Enable", "Hide",   "Show", "Tab",
                           "ShiftTab", "Click",   "Box",    "Reshow", "Hold"};

// The boxes: Cancel and OK (OK the default, first in Tab order Cancel), OK alone, and the
// plain message box.
enum class BoxKind { TwoButtons, OneButton, Message };
enum class Answer { Return, Escape, Space };
// What the program does to the window behind the box while the box is up, or to the window
// while it is hidden or its input held.
enum class Meanwhile { Nothing, Disable, Enable, DisableEnable };

struct Step {
    Act act;
    int control;
    BoxKind box = BoxKind::TwoButtons;
    int tabs = 0; // Tabs pressed in the box before the answer
    Answer answer = Answer::Return;
    Meanwhile meanwhile = Meanwhile::Nothing;
};

constexpr int kControls = 4;
constexpr int kOK = 0, kCancel = 1; // the boxes' buttons

// The rule in its plainest form.
struct Model {
    struct State {
        bool enabled = true, visible = true;
    };
    std::vector<State> controls = std::vector<State>(kControls);
    std::optional<int> last; // focused last, by the program or the user
    // The box's button that had the focus when the box opened, and the one its answer pressed.
    int boxOpenedOn = kOK, boxPressed = kOK;

    bool CanTakeFocus(int i) const { return controls[i].enabled && controls[i].visible; }
    // The next control in Tab order (the controls' order) that can take the focus, round the
    // end; from none, the first (or, backwards, the last) that can.
    std::optional<int> Next(int direction) const {
        int at = Focused() ? *Focused() : (direction > 0 ? -1 : kControls);
        for (int n = 0; n < kControls; ++n) {
            at = (at + direction + kControls) % kControls;
            if (CanTakeFocus(at)) return at;
        }
        return std::nullopt;
    }
    void Change(Act act, int i) {
        State& c = controls[i];
        if (act == Act::Disable) c.enabled = false;
        if (act == Act::Enable) c.enabled = true;
        if (act == Act::Hide) c.visible = false;
        if (act == Act::Show) c.visible = true;
    }
    void Apply(const Step& s) {
        switch (s.act) {
        case Act::Focus:
        case Act::Click:
            if (CanTakeFocus(s.control)) last = s.control;
            break;
        case Act::Tab:
        case Act::ShiftTab:
            if (auto next = Next(s.act == Act::Tab ? 1 : -1)) last = next;
            break;
        case Act::Box:
            AnswerBox(s);
            break;
        case Act::Reshow:
            Reshow(s);
            break;
        case Act::Hold: // the user's Tab and click are taken by nothing
            ChangeMeanwhile(s);
            break;
        default:
            Change(s.act, s.control);
            break;
        }
    }
    void ChangeMeanwhile(const Step& s) {
        if (s.meanwhile == Meanwhile::Disable || s.meanwhile == Meanwhile::DisableEnable)
            Change(Act::Disable, s.control);
        if (s.meanwhile == Meanwhile::Enable || s.meanwhile == Meanwhile::DisableEnable)
            Change(Act::Enable, s.control);
    }
    // The window hidden, changed and shown again: the control that had the focus has it, if it
    // can take it, else the first in Tab order that can.
    void Reshow(const Step& s) {
        ChangeMeanwhile(s);
        if (last && CanTakeFocus(*last)) return;
        for (int i = 0; i < kControls; ++i)
            if (CanTakeFocus(i)) {
                last = i;
                return;
            }
    }
    void AnswerBox(const Step& s) {
        const int buttons = s.box == BoxKind::TwoButtons ? 2 : 1;
        boxOpenedOn = kOK;
        // Tab order Cancel, OK: from OK a Tab goes to Cancel, round the end.
        const int focused = s.tabs % buttons == 0 ? kOK : kCancel;
        boxPressed = s.answer == Answer::Escape ? (buttons == 2 ? kCancel : kOK) : focused;
        ChangeMeanwhile(s);
    }
    // The control that has the focus, or none.
    std::optional<int> Focused() const {
        if (last && CanTakeFocus(*last)) return last;
        return std::nullopt;
    }
};

// A modal box of the program's own, shown again and again as a program shows its boxes.
struct Box {
    std::shared_ptr<fw::Window> window;
    std::vector<fw::PushButton*> buttons; // OK, then Cancel where there is one
    int pressed = -1;

    Box(const char* title, bool withCancel) {
        window = std::make_shared<fw::Window>();
        window->ApplyDesign(
            {.width = 300, .height = 100, .title = title, .kind = fw::Window::Kind::MovableModal});
        window->SetPosition(600, 100);
        window->Build();
        window->Hide();
        // Cancel made first: the box opens on the default button, not on the first one made.
        fw::PushButton* cancel = nullptr;
        if (withCancel)
            cancel = &window->Add<fw::PushButton>("Cancel",
                                                  {.rect = fw::RectControl::Design::At(20, 50, 90, 30, 0),
                                                   .caption = "Cancel",
                                                   .isCancel = true});
        buttons.push_back(&window->Add<fw::PushButton>(
            "OK",
            {.rect = fw::RectControl::Design::At(180, 50, 90, 30, 1), .caption = "OK", .isDefault = true}));
        if (cancel) buttons.push_back(cancel);
        for (size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->Action = [this, i](fw::PushButton&) {
                pressed = static_cast<int>(i);
                window->Hide();
            };
    }
    int Focused() const {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->HasFocus()) return static_cast<int>(i);
        return -1;
    }
};

const char* KeyOf(Answer a) {
    return a == Answer::Return ? "Return" : a == Answer::Escape ? "Escape" : "space";
}

class FocusKept : public ControlTest {
  protected:
    void TearDown() override {
        for (Box* b : {twoButtons.get(), oneButton.get()})
            if (b) b->window->Close();
        ControlTest::TearDown();
    }

    void Make() {
        auto& w = MakeWindow(kTitle);
        controls = {
            &w.Add<fw::TextField>("Field", {.rect = fw::RectControl::Design::At(10, 10, 200, 26, 0)}),
            &w.Add<fw::PushButton>(
                "Button", {.rect = fw::RectControl::Design::At(10, 50, 100, 26, 1), .caption = "Press"}),
            &w.Add<fw::CheckBox>("Check",
                                 {.rect = fw::RectControl::Design::At(10, 90, 100, 26, 2), .caption = "On"}),
            &w.Add<fw::PopupMenu>(
                "Popup", {.rect = fw::RectControl::Design::At(10, 130, 200, 26, 3), .rows = {"a", "b"}}),
        };
        for (Box* b : {twoButtons.get(), oneButton.get()})
            if (b) b->window->Close();
        twoButtons = std::make_unique<Box>("Box", true);
        oneButton = std::make_unique<Box>("Note", false);
        ShowAndWait();
        Drive(FocusWindow());
    }

    // Runs a user's keys or clicks (xdotool, bounded) while the loop runs: into the window, the
    // keys go after the window has the keyboard.
    // Each step waits for the state the model expects (Settle), not for a fixed time.
    static void User(const std::string& xdotool) {
        Drive("timeout 10 xdotool " + xdotool + " >/dev/null 2>&1", 0);
    }
    // Keys typed into the window once it has the keyboard. They go as the keyboard's own
    // (XTEST), never addressed to a window: xdotool sends a key addressed to a window as a
    // synthetic event once that window has lost the focus, so the release of a key whose press
    // closed a box would never reach the X server, and the key would stay down (repeating
    // into the window behind, and swallowing the next press of it).
    static std::string KeysAfter(const std::string& focusWindow, const std::string& keys) {
        return "xdotool " + focusWindow + " && xdotool key --delay 40 " + keys;
    }
    void TypeIntoWindow(const std::string& keys) {
        Drive("timeout 10 sh -c '" + KeysAfter(ToWindow(), keys) + "' >/dev/null 2>&1", 0);
    }
    std::string ToWindow() const {
        return "search --sync --onlyvisible --name \"^" + std::string(kTitle) + "$\" windowfocus --sync";
    }

    // Runs the loop until the window shows what the model says, for at most a second.
    void Settle(const Model& model) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (Focused() != model.Focused() && std::chrono::steady_clock::now() < end)
            Pump(20);
    }

    void Apply(const Step& s, const Model& model) {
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
            TypeIntoWindow("Tab");
            break;
        case Act::ShiftTab:
            TypeIntoWindow("shift+Tab");
            break;
        case Act::Click:
            User("mousemove " + std::to_string(kLeft + c.Left() + c.Width() / 2) + " " +
                 std::to_string(kTop + c.Top() + c.Height() / 2) + " click 1");
            break;
        case Act::Box:
            ShowBox(s);
            // The window behind is active again, as a window manager makes it.
            User(ToWindow());
            break;
        case Act::Hold:
            window->HoldInput();
            Pump(10);
            TypeIntoWindow("Tab");
            User("mousemove " + std::to_string(kLeft + c.Left() + c.Width() / 2) + " " +
                 std::to_string(kTop + c.Top() + c.Height() / 2) + " click 1");
            Meanwhile(s);
            window->ReleaseInput();
            break;
        case Act::Reshow:
            window->Hide();
            Pump(10);
            Meanwhile(s);
            window->Show();
            // The user comes back to it.
            User(ToWindow());
            break;
        }
        Pump(10);
        Settle(model);
    }

    // The program changes the window behind the box while the box is up.
    void Meanwhile(const Step& s) {
        fw::RectControl& c = *controls[s.control];
        if (s.meanwhile == Meanwhile::Disable || s.meanwhile == Meanwhile::DisableEnable) c.SetEnabled(false);
        if (s.meanwhile == Meanwhile::Enable || s.meanwhile == Meanwhile::DisableEnable) c.SetEnabled(true);
    }

    // Shows the box and answers it by keys once it is up; a box not answered within 5 seconds
    // of the last key (20 seconds in all) ends its loop (a quit request), so that a fault never
    // hangs the test.
    void ShowBox(const Step& s) {
        boxOpenedOn = boxPressed = -1;
        boxAnswered = true;
        std::thread keys;
        std::string answer;
        for (int t = 0; t < s.tabs; ++t)
            answer += "Tab ";
        answer += KeyOf(s.answer);
        std::atomic<bool> keysDone{false};
        const auto start = std::chrono::steady_clock::now();
        std::optional<std::chrono::steady_clock::time_point> keysDoneAt;
        fw::Timer bound;
        bound.Action = [&](fw::Timer& t) {
            const auto now = std::chrono::steady_clock::now();
            if (keysDone && !keysDoneAt) keysDoneAt = now;
            if (now - start < std::chrono::seconds(20) &&
                !(keysDoneAt && now - *keysDoneAt > std::chrono::seconds(5)))
                return;
            t.SetMode(fw::Timer::Mode::Off);
            boxAnswered = false;
            fw::RequestQuit(1);
        };
        bound.SetPeriod(100);
        bound.SetMode(fw::Timer::Mode::Multiple);
        if (s.box == BoxKind::Message) {
            // The message box has no title: the window of this process that is not the test's.
            const std::string find = "for w in $(xdotool search --onlyvisible --pid " +
                                     std::to_string(getpid()) +
                                     "); do [ \"$(xdotool getwindowname $w)\" = \"" + kTitle + "\" ] || { " +
                                     KeysAfter("windowfocus --sync $w", answer) + "; exit 0; }; done";
            keys = std::thread([find, &keysDone] {
                std::system(("timeout 10 sh -c 'while :; do " + find + "; sleep 0.05; done' >/dev/null 2>&1")
                                .c_str());
                keysDone = true;
            });
            fw::RunSoon([&] { Meanwhile(s); });
            fw::MsgBox("A message");
            boxPressed = kOK;
        } else {
            Box& box = s.box == BoxKind::TwoButtons ? *twoButtons : *oneButton;
            box.pressed = -1;
            const std::string title = box.window->Title().ToUTF8();
            // Once the box is up: what has its focus, then what the program does meanwhile,
            // then the user's keys.
            fw::Timer poll;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(8);
            poll.Action = [&](fw::Timer& t) {
                if (!box.window->Visible() ||
                    (box.Focused() < 0 && std::chrono::steady_clock::now() < giveUp))
                    return;
                t.SetMode(fw::Timer::Mode::Off);
                boxOpenedOn = box.Focused();
                Meanwhile(s);
                keys = std::thread([title, answer, &keysDone] {
                    const std::string focus =
                        "search --sync --onlyvisible --name \"^" + title + "$\" windowfocus --sync";
                    std::system(
                        ("timeout 10 sh -c '" + KeysAfter(focus, answer) + "' >/dev/null 2>&1").c_str());
                    keysDone = true;
                });
            };
            poll.SetPeriod(20);
            poll.SetMode(fw::Timer::Mode::Multiple);
            box.window->ShowModal();
            poll.SetMode(fw::Timer::Mode::Off);
            boxPressed = box.pressed;
        }
        // The key thread ends within its own bound.
        if (keys.joinable()) keys.join();
        if (fw::QuitRequested()) fw::ResetQuitRequest();
        for (Box* b : {twoButtons.get(), oneButton.get()})
            b->window->Hide();
    }

    // Every key the user typed is up again: a key left down would repeat into the window.
    static bool KeyLeftDown() {
        for (unsigned keysym :
             {0xff1bu /* Escape */, 0xff0du /* Return */, 0x20u /* space */, 0xff09u /* Tab */})
            if (fw::KeyIsDown(keysym)) return true;
        return false;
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
        Model model;
        model.last = 0; // the window opens with its first control focused
        for (size_t i = 0; i < steps.size(); ++i) {
            model.Apply(steps[i]);
            Apply(steps[i], model);
            std::ostringstream o;
            if (Focused() != model.Focused())
                o << "focused " << (Focused() ? *Focused() : -1) << ", model "
                  << (model.Focused() ? *model.Focused() : -1);
            else if (steps[i].act == Act::Box && !boxAnswered)
                o << "the box was not answered";
            else if (KeyLeftDown())
                o << "a key the user typed is still down (the driver's fault)";
            else if (steps[i].act == Act::Box && steps[i].box != BoxKind::Message &&
                     (boxOpenedOn != model.boxOpenedOn || boxPressed != model.boxPressed))
                o << "the box opened on button " << boxOpenedOn << " and pressed " << boxPressed << ", model "
                  << model.boxOpenedOn << " and " << model.boxPressed;
            if (o.str().empty()) continue;
            if (why) *why = o.str();
            return static_cast<int>(i);
        }
        return -1;
    }

    static std::string AsTestCase(const std::vector<Step>& steps) {
        const char* boxes[] = {"TwoButtons", "OneButton", "Message"};
        const char* answers[] = {"Return", "Escape", "Space"};
        const char* meanwhile[] = {"Nothing", "Disable", "Enable", "DisableEnable"};
        std::ostringstream o;
        o << "{";
        for (const Step& s : steps) {
            const bool meanwhileOnly = s.act == Act::Reshow || s.act == Act::Hold;
            if (meanwhileOnly)
                o << "{.act = Act::" << kActNames[static_cast<int>(s.act)] << ", .control = " << s.control;
            else
                o << "{Act::" << kActNames[static_cast<int>(s.act)] << ", " << s.control;
            if (meanwhileOnly) o << ", .meanwhile = Meanwhile::" << meanwhile[static_cast<int>(s.meanwhile)];
            if (s.act == Act::Box)
                o << ", BoxKind::" << boxes[static_cast<int>(s.box)] << ", " << s.tabs
                  << ", Answer::" << answers[static_cast<int>(s.answer)]
                  << ", Meanwhile::" << meanwhile[static_cast<int>(s.meanwhile)];
            o << "}, ";
        }
        o << "}";
        return o.str();
    }

    static constexpr const char* kTitle = "Focus kept";
    std::vector<fw::RectControl*> controls;
    std::unique_ptr<Box> twoButtons, oneButton;
    int boxOpenedOn = -1, boxPressed = -1;
    bool boxAnswered = true;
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
        // Escape answers a box with its cancel button, or with its only button.
        {{Act::Focus, 2}, {Act::Box, 2, BoxKind::TwoButtons, 0, Answer::Escape, Meanwhile::Nothing}},
        {{Act::Focus, 2}, {Act::Box, 2, BoxKind::OneButton, 0, Answer::Escape, Meanwhile::Disable}},
        {{Act::Box, 1, BoxKind::Message, 0, Answer::Escape, Meanwhile::Nothing}},
        // Found by the model: the focused control disabled, then enabled while its window was
        // hidden; the window shown again gave the focus to its first control.
        {{Act::Focus, 2},
         {Act::Disable, 2},
         {.act = Act::Reshow, .control = 2, .meanwhile = Meanwhile::Enable}},
        // Shown again with the focused control still disabled: the first that can take it.
        {{Act::Focus, 1},
         {Act::Disable, 1},
         {.act = Act::Reshow, .control = 0, .meanwhile = Meanwhile::Disable}},
        // A held window takes no Tab or click; the control focused last has the focus again,
        // also when the program disabled and enabled it meanwhile.
        {{Act::Focus, 2}, {.act = Act::Hold, .control = 0, .meanwhile = Meanwhile::Nothing}},
        {{Act::Focus, 1}, {.act = Act::Hold, .control = 1, .meanwhile = Meanwhile::DisableEnable}},
        // The focused control hidden, the window shown again: the first control that can take
        // the focus has it, never the hidden one (a field and a button).
        {{Act::Focus, 0},
         {Act::Hide, 0},
         {.act = Act::Reshow, .control = 0, .meanwhile = Meanwhile::Nothing}},
        {{Act::Focus, 1},
         {Act::Hide, 1},
         {.act = Act::Reshow, .control = 1, .meanwhile = Meanwhile::Nothing}},
        // An Escape that closes a box leaves no key down: the next box's Escape answers it.
        {{Act::Box, 0, BoxKind::TwoButtons, 0, Answer::Escape, Meanwhile::Enable},
         {Act::Box, 0, BoxKind::OneButton, 1, Answer::Escape, Meanwhile::Nothing}},
    };
    for (const auto& steps : cases) {
        std::string why;
        EXPECT_EQ(FirstDifference(steps, &why), -1) << AsTestCase(steps) << ": " << why;
    }
}

// One random step, edge values weighted up: the same step twice, the control focused last as
// the target, Focus and Disable more often than the others (so that there is a focus to keep
// and to lose), boxes of every kind and answer, and the window hidden and shown again, a
// disabled target enabled meanwhile one time in two. While the control focused last cannot
// take the focus (the window has lost it), most steps bring it back. `now` is the model after
// the steps drawn so far.
Step Draw(std::mt19937& random, const std::vector<Step>& steps, const Model& now) {
    if (!steps.empty() && random() % 6 == 0) return steps.back();
    // The control focused last is where the focus is lost and where it comes back to: one
    // step in two aims at it.
    const int control = now.last && random() % 2 == 0 ? *now.last : static_cast<int>(random() % kControls);
    const auto meanwhile = [&](int target) {
        if (!now.controls[static_cast<size_t>(target)].enabled && random() % 2 == 0) return Meanwhile::Enable;
        return static_cast<Meanwhile>(random() % 4);
    };
    // The focus lost: two steps in three bring the control back, the window hidden and shown
    // with the control enabled meanwhile, or a hidden control shown.
    if (now.last && !now.CanTakeFocus(*now.last) && random() % 3 != 0) {
        const int lost = *now.last;
        const Model::State& state = now.controls[static_cast<size_t>(lost)];
        if (!state.visible && random() % 2 == 0) return {Act::Show, lost};
        return {.act = Act::Reshow,
                .control = lost,
                .meanwhile = state.enabled ? Meanwhile::Nothing : Meanwhile::Enable};
    }
    const int pick = static_cast<int>(random() % 20);
    if (pick < 2) return {Act::Focus, control};
    if (pick < 6) return {Act::Disable, control};
    if (pick < 9) return {static_cast<Act>(pick - 4), control}; // Enable, Hide, Show
    if (pick < 11) return {pick == 9 ? Act::Tab : Act::ShiftTab, control};
    // Clicks on the popup would open its list: the field, the button and the check box.
    if (pick < 12) return {Act::Click, static_cast<int>(random() % 3)};
    if (pick < 14) return {.act = Act::Reshow, .control = control, .meanwhile = meanwhile(control)};
    if (pick < 15) return {.act = Act::Hold, .control = control, .meanwhile = meanwhile(control)};
    // Boxes: two buttons and one button two times in five each, the message box once; one Tab
    // (to the other button) one time in two; Escape one answer in two, Return and Space one in
    // four each.
    const int kind = static_cast<int>(random() % 5);
    const int tabs = static_cast<int>(random() % 4);
    const int answer = static_cast<int>(random() % 4);
    return {Act::Box,
            control,
            kind < 2   ? BoxKind::TwoButtons
            : kind < 4 ? BoxKind::OneButton
                       : BoxKind::Message,
            tabs < 2        ? 1
            : tabs - 2 == 0 ? 0
                            : 2,
            answer < 2    ? Answer::Escape
            : answer == 2 ? Answer::Return
                          : Answer::Space,
            meanwhile(control)};
}

// When the shortest failing sequence must be printed by: the test's time limit (the
// SUITE_TEST_SECONDS its runner ends it at, 120 by default) less a margin for the last try, a
// replay of the sequence that may wait for a box to be answered.
std::chrono::steady_clock::time_point ShrinkDeadline(std::chrono::steady_clock::time_point start) {
    const char* limitEnv = std::getenv("SUITE_TEST_SECONDS");
    const long limit = limitEnv ? std::atol(limitEnv) : 120;
    return start + std::chrono::seconds(std::max(10L, limit - 45));
}

TEST_F(FocusKept, RandomSequencesFollowTheModel) {
    const auto started = std::chrono::steady_clock::now();
    const char* stepsEnv = std::getenv("SUITE_MODEL_STEPS");
    const char* seedEnv = std::getenv("SUITE_MODEL_SEED");
    const int total = stepsEnv ? std::max(1, std::atoi(stepsEnv)) : 100;
    // A fresh seed each run: every seed plays each fault the model guards within the steps, so
    // runs differ only in what else they try.
    const unsigned seed =
        seedEnv ? static_cast<unsigned>(std::strtoul(seedEnv, nullptr, 10)) : std::random_device{}();
    std::printf("focus model: seed %u (SUITE_MODEL_SEED repeats it), %d steps\n", seed, total);
    std::mt19937 random(seed);
    std::vector<Step> steps;
    Model planned;
    planned.last = 0;
    for (int i = 0; i < total; ++i) {
        steps.push_back(Draw(random, steps, planned));
        planned.Apply(steps.back());
    }
    std::string why;
    const int at = FirstDifference(steps, &why);
    if (at < 0) return;
    std::printf("a difference after step %d %s (%s); looking for the shortest failing sequence\n", at,
                AsTestCase({steps[static_cast<size_t>(at)]}).c_str(), why.c_str());
    std::fflush(stdout);
    steps.resize(static_cast<size_t>(at) + 1);
    const auto deadline = ShrinkDeadline(started);
    steps = ShortestFailing(
        steps, [&](const std::vector<Step>& s) { return FirstDifference(s); }, deadline);
    const bool shortest = std::chrono::steady_clock::now() < deadline;
    why.clear();
    FirstDifference(steps, &why);
    ADD_FAILURE() << "seed " << seed << ": the window and the model differ (" << why << ") after the steps "
                  << AsTestCase(steps)
                  << (shortest ? "" : " (the shortest found before the time limit; more steps may go)");
}

} // namespace
