#include "runtime/App.h"
#include "runtime/CarrierAnswer.h"
#include "runtime/CarrierScan.h"
#include "runtime/CommandLine.h"
#include "framework/core/Guard.h"
#include "kit/KitGlobals.h"
#include "runtime/ShutdownWindow.h"

namespace {
// Clears the scan flag for the length of one scan and sets it again on every way out.
class ScanFlagHold {
  public:
    explicit ScanFlagHold(bool& flag) : flag_(flag) { flag_ = false; }
    ~ScanFlagHold() { flag_ = true; }
    ScanFlagHold(const ScanFlagHold&) = delete;
    ScanFlagHold& operator=(const ScanFlagHold&) = delete;

  private:
    bool& flag_;
};
} // namespace

App::App() = default;
App::~App() = default;

App* App::InstanceIfAny() {
    return dynamic_cast<App*>(fw::Application::Current());
}

App& App::Instance() {
    App* app = InstanceIfAny();
    if (!app) throw fw::NilObjectException();
    return *app;
}

void App::Event_Open() {
    GlobalsZu::ZuAppInit();
    // Made and hidden before the loop runs, so the window never opens the display.
    ShutdownWindow::Shared()->HideIt();
    TicketModule::fKeepRunning = false;
    TicketModule::fPollForCommand = false;
    TicketModule::fPollForCommandCF = fw::Text();
    fScanEnabled = true;
    CheckCommandLineParms();
    CheckClipboardOrControlFile();
    TicketModule::fCtrlEnabled = true;
}

// Apple events never arrive on this desktop; the handler answers them as other desktops
// deliver them, should the framework ever pass one on.
bool App::Event_HandleAppleEvent(const fw::Text& eventClass, const fw::Text& eventID,
                                 const fw::Text& directParameter, fw::Text& replyText) {
    if (!eventClass.EqualsIgnoreCase("TVRT") || !eventID.EqualsIgnoreCase("TCKT")) return false;
    CarrierAnswer::RequestArrived();
    const fw::Text request = directParameter.ConvertEncoding(fw::Encoding::MacRoman);
    if (request == fw::Text("PING")) {
        replyText = "PONG";
        return false;
    }
    replyText = CarrierAnswer::Dispatch(request);
    CarrierAnswer::Close();
    return false;
}

void App::CheckClipboardOrControlFile() {
    if (!fScanEnabled) return;
    ScanFlagHold hold(fScanEnabled);
    CarrierScan().Run();
}

void App::CheckCommandLineParms() {
    CommandLine::Answer(Arguments);
}
