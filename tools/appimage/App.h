#pragma once
// Galdeck's application object.
#include "tools/common/ToolApp.h"

class App : public ToolApp {
  public:
    App() : ToolApp("Galdeck") { FieldHelp = true; }
    // "About Galdeck...": the About box, version "1.0".
    bool _FileAboutGaldeck_Action();
};
