#include "runtime/App.h"
#include "runtime/MenuBar1.h"

int main(int argc, char** argv) {
    fw::Initialize(argc, argv);
    App app;
    app.Constructor();
    app.Name = "TernvaleRT";
    app.Version.major = 1;
    app.Version.minor = 0;
    app.Version.bug = 0;
    app.Version.stageCode = 0;
    app.Version.nonRelease = 0;
    app.SetMenuBar(MenuBar1::Shared());
    return app.Run();
}
