/*
 * Shows the About box with the tool's name and version.
 */
#include "tools/assembler/App.h"

#include "tools/common/ToolAbout.h"

bool App::_FileAboutSarnfold_Action() {
    return toolhandlers::ShowAbout("Sarnfold", "2.0");
}
