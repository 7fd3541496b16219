#pragma once
// The runtime's application object: start-up and the carrier scans.
//
// The channel flags (fKeepRunning, fCtrlEnabled, fPollForCommand, fPollForCommandCF) are
// module globals in namespace TicketModule (RuntimeFlags.h); the scan flag fScanEnabled is
// a field of the application object.
#include "framework/core/Application.h"
#include "runtime/RuntimeFlags.h"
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
    // One scan of every carrier but the command line; a scan started during another
    // returns at once.
    void CheckClipboardOrControlFile();
    // Takes and answers the request on the process's command line, if there is one.
    void CheckCommandLineParms();
    void Constructor() {}

    std::shared_ptr<ZuHelp> fHelp; // declared; never created
    bool fScanEnabled = false;     // true while a carrier scan may start
    fw::Text fServerURL;           // declared; stays empty
    fw::Text fXLSMEncryptedPath;   // document path for "SETTINGSFIELDS"; stays empty
};
