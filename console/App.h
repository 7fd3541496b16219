#pragma once
// The request console's application object.
#include "framework/core/Application.h"
#include "kit/ZuHelp.h"
#include <memory>

class App : public fw::Application {
  public:
    // Version 1.0.0, named "Ferrowind".
    App();
    // The opening step: the kit's start-up call and nothing else.
    void Event_Open() override;

    // A help object the console declares but never creates.
    std::shared_ptr<ZuHelp> fHelp;
};
