/*
 * Initializes the framework, then runs the app with its About handler and main-window maker.
 */
#include "tools/appimage/App.h"
#include "tools/appimage/MainWindow.h"

int main(int argc, char** argv) {
    fw::Initialize(argc, argv);
    App app;
    return app.RunTool([&app] { return app._FileAboutGaldeck_Action(); }, [] { MainWindow::Shared(); });
}
