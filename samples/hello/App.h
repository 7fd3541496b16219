#pragma once
#include "framework/core/Application.h"

// The sample application object: it handles no event of its own.
class App : public fw::Application {
  public:
    App();
};
