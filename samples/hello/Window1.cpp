#include "samples/hello/Window1.h"
#include "framework/core/Application.h"
#include "framework/core/SharedInstance.h"
#include "samples/hello/MenuBar1.h"

std::shared_ptr<Window1> Window1::Shared() {
    return fw::SharedInstance<Window1>::GetBuilt();
}

void Window1::Layout() {
    SetMenuBar(MenuBar1::Shared());
    ApplyDesign({.width = 414, .height = 111, .title = "Hello", .maximizeBox = false, .resizable = false});
}

void Window1::CreateControls() {
    _CreateControls0();
}

void Window1::_CreateControls0() {
    Add("StaticText1", std::make_shared<fw::Label>());
    fw::Label* title = StaticText1();
    title->SetBounds(29, 25, 365, 56);
    title->SetText("Hello World!");
    title->SetFont("System", 50);
    title->SetTextColor(fw::Color::RGB(64, 128, 0));
    title->SetAlignment(fw::RectControl::Align::Center);
    title->Transparent = false;
    title->TabIndex = 0;

    Add("CountLabel", std::make_shared<fw::Label>());
    fw::Label* count = CountLabel();
    count->SetBounds(135, 83, 100, 20);
    count->SetText("");
    count->SetFont("System", 0);
    count->SetTextColor(fw::Color::RGB(0, 0, 0));
    count->SetAlignment(fw::RectControl::Align::Center);
    count->Transparent = true;
    count->TabIndex = 1;
    count->LockLeft = true;
    count->LockTop = true;

    Add("CountTimer", std::make_shared<fw::Timer>());
    fw::Timer* timer = CountTimer();
    timer->SetPeriod(1000);
    timer->SetMode(fw::Timer::Mode::Multiple);
    timer->Action = [this](fw::Timer& t) { CountTimer_Action(t); };
}

void Window1::CountTimer_Action(fw::Timer&) {
    fCount += 1;
    CountLabel()->SetText(fw::Str(fCount));
}

void Window1::Event_Close() {
    if (auto* app = fw::Application::Current()) app->Quit(0);
}
