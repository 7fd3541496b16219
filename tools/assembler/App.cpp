#include "tools/assembler/App.h"

#include "kit/KitGlobals.h"
#include "tools/common/ToolAbout.h"

App::App() {
    Name = "Sarnfold";
    Version.major = 1;
    Version.minor = 0;
    Version.bug = 0;
    Version.stageCode = 0;
    Version.nonRelease = 0;
    Version.shortVersion = "Sarnfold";
}

void App::Event_Open() {
    GlobalsZu::ZuAppInit();
}

bool App::_FileAboutSarnfold_Action() {
    return toolhandlers::ShowAbout("Sarnfold", "2.0");
}
