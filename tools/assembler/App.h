#pragma once
// Sarnfold's application object.
#include "tools/common/ToolApp.h"

class App : public ToolApp {
  public:
    App() : ToolApp("Sarnfold") {}
    // "About Sarnfold...": the About box, version "2.0".
    bool _FileAboutSarnfold_Action();
};
