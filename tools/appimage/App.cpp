/*
 * Galdeck's "About Galdeck..." action, which shows the About box at version 1.0.
 */
#include "tools/appimage/App.h"

#include "tools/common/ToolAbout.h"

bool App::_FileAboutGaldeck_Action() {
    return toolhandlers::ShowAbout("Galdeck", "1.0");
}
