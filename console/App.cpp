/*
 * Gives the console its name and version; opening runs only the kit's start-up.
 */
#include "console/App.h"

#include "kit/KitGlobals.h"

App::App() {
    Name = "Ferrowind";
    Version.major = 1;
    Version.minor = 0;
    Version.bug = 0;
}

void App::Event_Open() {
    GlobalsZu::ZuAppInit();
}
