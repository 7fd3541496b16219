#include "samples/hello/Window1.h"
#include "framework/core/Application.h"
#include "framework/core/SharedInstance.h"
#include "samples/hello/MenuBar1.h"

// GetBuilt hands out the one window that Shared's header describes.
std::shared_ptr<Window1> Window1::Shared() {
    return fw::SharedInstance<Window1>::GetBuilt();
}

void Window1::Layout() {
    SetMenuBar(MenuBar1::Shared());
    // The menu bar is attached before the design is applied; the window is 414 by 111 and can
    // neither be maximized nor resized.
    ApplyDesign({.width = 414, .height = 111, .title = "Hello", .maximizeBox = false, .resizable = false});
}

void Window1::CreateControls() {
    _CreateControls0();
}

void Window1::_CreateControls0() {
    Add<fw::Label>("StaticText1", {.rect = {.left = 29,
                                            .top = 25,
                                            .width = 365,
                                            .height = 56,
                                            .size = 50,
                                            .textColor = fw::Color::RGB(64, 128, 0)},
                                   .text = "Hello World!",
                                   .alignment = fw::RectControl::Align::Center});
    // No text is given here; the timer's action sets it on each tick.
    Add<fw::Label>("CountLabel", {.rect = {.left = 135,
                                           .top = 83,
                                           .width = 100,
                                           .height = 20,
                                           .tabIndex = 1,
                                           .lockLeft = true,
                                           .lockTop = true},
                                  .alignment = fw::RectControl::Align::Center,
                                  .transparent = true});
    // With a period of 1000 in Multiple mode, the timer fires again and again; its action captures
    // this, so the timer must not outlive the window.
    Add<fw::Timer>("CountTimer", {.period = 1000, .mode = fw::Timer::Mode::Multiple}).Action =
        [this](fw::Timer& t) { CountTimer_Action(t); };
}

void Window1::CountTimer_Action(fw::Timer&) {
    // After three ticks fCount is 3, and the label reads "3".
    fCount += 1;
    CountLabel()->SetText(fw::Str(fCount));
}

void Window1::Event_Close() {
    // Closing the window ends the program with code 0; with no current application, nothing
    // happens.
    if (auto* app = fw::Application::Current()) app->Quit(0);
}
