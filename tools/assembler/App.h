#pragma once
// Sarnfold's application object.
#include "framework/core/Application.h"
#include "kit/ZuHelp.h"

#include <memory>

class App : public fw::Application {
  public:
    // Version 1.0.0 with the short version text "Sarnfold", which names the options file.
    App();
    // The kit's start-up call and nothing else.
    void Event_Open() override;
    // "About Sarnfold...": the About box, version "2.0".
    bool _FileAboutSarnfold_Action();

    // A help object the tool declares but never creates.
    std::shared_ptr<ZuHelp> fHelp;
};
