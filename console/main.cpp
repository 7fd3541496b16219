/*
 * Starts the console: framework set-up, the menu bar, then the event loop, whose exit code becomes
 * the process's.
 */
#include "console/App.h"
#include "console/MainWindow.h"
#include "kit/MainMenuBar.h"

int main(int argc, char** argv) {
    // Must come before App is made, because the Application constructor copies the arguments
    // stored here.
    fw::Initialize(argc, argv);
    App app;
    app.SetMenuBar(MainMenuBar::Shared());
    // The window is made only when Event_Open has not already asked to quit.
    return app.Run([] { MainWindow::Shared(); });
}
