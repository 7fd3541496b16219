#include "runtime/App.h"
#include "framework/core/Guard.h"
#include "kit/KitGlobals.h"
#include "runtime/CarrierAnswer.h"
#include "runtime/CarrierScan.h"
#include "runtime/CommandLine.h"
#include "runtime/RuntimeLife.h"
#include "runtime/ShutdownWindow.h"
#include "runtime/startup/UnwinderAhead.h"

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
    // The life's timers start here; the window is made and hidden before the loop runs,
    // so that it never opens the display.
    RuntimeLife& life = RuntimeLife::Shared();
    ShutdownWindow::Shared()->HideIt();
    life.Reset();
    life.AllowScans([] { CarrierScan().Run(); });
    CheckCommandLineParms();
    // After the command-line answer, before the first scan reads the carriers.
    OpenUnwinderAhead();
    CheckClipboardOrControlFile();
    life.SetClosingQuits(true);
}

// Apple events never arrive on this desktop; the handler answers them as other desktops
// deliver them, should the framework ever pass one on.
bool App::Event_HandleAppleEvent(const fw::Text& eventClass, const fw::Text& eventID,
                                 const fw::Text& directParameter, fw::Text& replyText) {
    if (!eventClass.EqualsIgnoreCase("TVRT") || !eventID.EqualsIgnoreCase("TCKT")) return false;
    const fw::Text request = directParameter.ConvertEncoding(fw::Encoding::MacRoman);
    if (request == fw::Text("PING")) {
        CarrierAnswer::RequestArrived();
        replyText = "PONG";
        return false;
    }
    CarrierAnswer::Carry(request, [&replyText](const fw::Text& reply) { replyText = reply; });
    return false;
}

void App::CheckClipboardOrControlFile() {
    RuntimeLife::Shared().ScanCarriers();
}

void App::CheckCommandLineParms() {
    CommandLine::Answer(Arguments);
}
