/*
 * Starts the framework, sets the shared menu bar and runs the app with an action that builds the
 * window.
 */
#include "samples/hello/App.h"
#include "samples/hello/MenuBar1.h"
#include "samples/hello/Window1.h"

int main(int argc, char** argv) {
    fw::Initialize(argc, argv);
    App app;
    app.SetMenuBar(MenuBar1::Shared());
    return app.Run([] { Window1::Shared(); });
}
