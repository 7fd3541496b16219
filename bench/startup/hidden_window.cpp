// A framework program that creates a window, hides it, and quits from a 0 ms timer:
// it must never pay for opening the display.
#include "framework/core/Application.h"
#include "framework/core/Timer.h"
#include "framework/core/Window.h"

int main(int argc, char** argv) {
    fw::Initialize(argc, argv);
    fw::Application app;
    auto window = std::make_shared<fw::Window>();
    fw::Timer quit;
    return app.Run([&] {
        window->SetTitle("Hidden");
        window->Build();
        window->Hide();
        window->SetPosition(-1000, -1000);
        quit.Action = [&](fw::Timer&) { app.Quit(0); };
        quit.SetPeriod(0);
        quit.SetMode(fw::Timer::Mode::Single);
    });
}
