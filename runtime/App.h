#pragma once
// The runtime's application object: start-up and the carrier scans.
// Its life (timers, keep running, scans, poll mode) is kept by RuntimeLife.
#include "framework/core/Application.h"
#include "framework/core/Text.h"
#include <memory>

class ZuHelp;

class App : public fw::Application {
  public:
    App();
    ~App() override;

    // The one application object of the process; throws fw::NilObjectException when none
    // exists (for example in a unit test that made none).
    static App& Instance();
    // The same, or null when none exists.
    static App* InstanceIfAny();

    void Event_Open() override;
    bool Event_HandleAppleEvent(const fw::Text& eventClass, const fw::Text& eventID,
                                const fw::Text& directParameter, fw::Text& replyText);
    // One scan of every carrier but the command line (RuntimeLife::ScanCarriers).
    void CheckClipboardOrControlFile();
    // Takes and answers the request on the process's command line, if there is one.
    void CheckCommandLineParms();
    void Constructor() {}

    std::shared_ptr<ZuHelp> fHelp; // declared; never created
    fw::Text fServerURL;           // declared; stays empty
    fw::Text fXLSMEncryptedPath;   // document path for "SETTINGSFIELDS"; stays empty
};
